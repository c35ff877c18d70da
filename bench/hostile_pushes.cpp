// Hostile pushes from the device server to the application, logged in as the demo world's guardian
// over TLS on 127.0.0.1: the simulator runs on a thread of its own (its encrypting and sending are
// not the application's), the application as the phone runs it, with its own notifier and alerts.
//   head images: 30 replies of a 65 KB PNG of 4,096 x 4,096 pixels for wearer ids the account does
//     not have (910001 ... 910030): the process's memory may grow at most 50 MiB at its peak, and
//     nothing may be written to the portrait folder or kept; then the same picture for each of the
//     account's own wearers: the main thread's longest block at most 100 ms;
//   floods: 20,000 fence alarms and 50,000 latest-data pushes whose battery crosses the low-battery
//     thresholds, for one of the account's watches: the main thread's longest block at most 1 s.
// The main thread's longest block is the longest gap between the ticks of a 1 ms timer on it, with
// the thread's own processor time within that gap and, for comparison, the longest handling of a
// single event. Each flood ends with a member notice, which the application reads after
// everything before it.
#include "BenchVerdict.h"
#include "DevServer.h"
#include "DevServerCertificates.h"
#include "DevServerClient.h"
#include "DevServerDeployment.h"
#include "DevServerLatestDataWords.h"
#include "DevServerSimulation.h"
#include "DevServerWorld.h"
#include "DevServerWorldEvents.h"
#include "QZLib.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_MemorySecretStore.h"
#include "QZ_NotificationCenter.h"
#include "QZ_Paths.h"
#include "QZ_PhoneApplication.h"
#include "QZ_Preferences.h"
#include "QZ_ScriptedCurrentWifi.h"
#include "QZ_SecretStore.h"
#include "QZ_SocketObject.h"
#include "QZ_SocketSession.h"
#include "QZ_SocketTLD.h"
#include "QZ_SocketWearerAvatar.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <numeric>

namespace {
constexpr double kGrowthGoalMiB = 50;
constexpr double kHeadBlockGoalMsecs = 100;
constexpr double kFloodBlockGoalMsecs = 1000;
constexpr int kForeignHeads = 30;
constexpr int kFenceAlarms = 20000;
constexpr int kBatteryReports = 50000;
// Longer than any case takes on a busy machine; a case still running then is reported unfinished.
constexpr qint64 kCaseDeadlineMsecs = 300000;
const QString kGuardian = QStringLiteral("13800000000");
const QString kPassword = QStringLiteral("demo1234");

double statusMiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toDouble() / 1024;
    return -1;
}

// The peak becomes the memory held now.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The simulator of the demo world on a thread of its own; what it is asked to do runs there.
class SimulatorThread {
public:
    SimulatorThread()
    {
        mAnchor.moveToThread(&mThread);
        mThread.start();
        run([this] {
            mServer = std::make_unique<DevServer>();
            mServer->setRecording(false);
            mServer->world() = DevServerWorld::demo();
            mSimulation = std::make_unique<DevServerSimulation>(*mServer);
            // The watches stay where they are: only the bench's pushes reach the application.
            mSimulation->events().setEnabled(DevServerWorldEvents::Event::Moving, false);
            mServer->listen();
        });
    }
    ~SimulatorThread()
    {
        run([this] {
            mSimulation.reset();
            mServer.reset();
        });
        mThread.quit();
        mThread.wait();
    }
    // Runs on the simulator's thread and waits for it.
    void run(const std::function<void()> &work) { QMetaObject::invokeMethod(&mAnchor, work, Qt::BlockingQueuedConnection); }
    // Runs on the simulator's thread while the caller goes on.
    void post(std::function<void()> work) { QMetaObject::invokeMethod(&mAnchor, std::move(work), Qt::QueuedConnection); }
    DevServer &server() { return *mServer; }
    DevServerSimulation &simulation() { return *mSimulation; }

private:
    QThread mThread;
    QObject mAnchor; // lives on the thread: what runs there runs through it
    std::unique_ptr<DevServer> mServer;
    std::unique_ptr<DevServerSimulation> mSimulation;
};

double threadCpuMsecs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The main thread's longest block: the longest gap between two ticks of a 1 ms timer.
class BlockMonitor {
public:
    BlockMonitor()
    {
        mTicks.setTimerType(Qt::PreciseTimer);
        mTicks.setInterval(1);
        QObject::connect(&mTicks, &QTimer::timeout, [this] {
            const double gap = mSince.nsecsElapsed() / 1e6;
            const double cpu = threadCpuMsecs();
            if (gap > mLongest) {
                mLongest = gap;
                mLongestCpu = cpu - mCpuAt;
            }
            mSince.restart();
            mCpuAt = cpu;
        });
    }
    void start()
    {
        mLongest = 0;
        mLongestCpu = 0;
        mCpuAt = threadCpuMsecs();
        mSince.start();
        mTicks.start();
    }
    double stop()
    {
        mTicks.stop();
        return std::max(mLongest, mSince.nsecsElapsed() / 1e6);
    }
    // The main thread's own processor time within the longest gap: near the gap when the thread
    // worked through it, far below when it waited for the processor.
    double longestGapCpu() const { return mLongestCpu; }

private:
    QTimer mTicks;
    QElapsedTimer mSince;
    double mLongest = 0;
    double mLongestCpu = 0;
    double mCpuAt = 0;
};

// The application whose every event's handling is timed: the longest single handling of an event
// delivered by the loop (events sent inside it count as part of it).
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    double longestEventMsecs = 0;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (mDepth > 0)
            return QApplication::notify(receiver, event);
        ++mDepth;
        QElapsedTimer timer;
        timer.start();
        const bool handled = QApplication::notify(receiver, event);
        longestEventMsecs = std::max(longestEventMsecs, timer.nsecsElapsed() / 1e6);
        --mDepth;
        return handled;
    }

private:
    int mDepth = 0;
};

// Runs the event loop until done or the deadline; false at the deadline.
bool runUntil(const std::function<bool()> &done)
{
    QElapsedTimer deadline;
    deadline.start();
    while (!done()) {
        if (deadline.elapsed() > kCaseDeadlineMsecs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// The words the application has read, counted as its host hears them.
class ReadWords {
public:
    explicit ReadWords(QObject *context)
    {
        QZ_NotificationCenter::defaultCenter()->addObserver(context, QString::fromLatin1(QZ_SocketObject::kSocketReadData),
                                                            [this](const QZ_Notification &notification) {
                                                                ++mCounts[notification.userInfo.value(QStringLiteral("cmd")).toString()];
                                                            });
    }
    int count(const QString &word) const { return mCounts.value(word); }

private:
    QHash<QString, int> mCounts;
};

// A picture of 4,096 x 4,096 pixels that compresses to about 65 KB.
QByteArray hugeFlatPng()
{
    QImage image(QZ_SocketWearerAvatar::kMaxAvatarSide, QZ_SocketWearerAvatar::kMaxAvatarSide, QImage::Format_ARGB32);
    image.fill(QColor(40, 120, 200, 255));
    QPainter(&image).fillRect(0, 0, 64, 64, Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 0);
    return bytes;
}

QByteArray headImageReply(const QString &wearerId, const QByteArray &png)
{
    return "R_G_WEARER_AVATAR&0&" + wearerId.toUtf8() + "_20261201080000000&{}&" + png;
}

// A notice the application lists and posts: read, it tells that every push before it was read.
QByteArray sentinelNotice(int serial, const QString &imei)
{
    return DevServerLatestDataWords::memberNoticePush({{"id", QStringLiteral("bench-%1").arg(serial)},
                                                       {"imei", imei},
                                                       {"functionName", QStringLiteral("安全区域")},
                                                       {"content", QStringLiteral("bench %1").arg(serial)},
                                                       {"operationTime", QStringLiteral("%1").arg(1765700000000LL + serial)},
                                                       {"type", 3}});
}

// The foreign wearers' ids.
QStringList foreignIds()
{
    QStringList ids;
    for (int id = 910001; id < 910001 + kForeignHeads; ++id)
        ids << QString::number(id);
    return ids;
}

// The files of the folder whose names carry one of the ids.
int filesNaming(const QString &folder, const QStringList &ids)
{
    int count = 0;
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        count += std::any_of(ids.cbegin(), ids.cend(), [&name](const QString &id) { return name.contains(id); });
    return count;
}

// On the simulator's thread: the payloads, then the sentinel, a share at a time whenever what the
// connections have not taken of their output has fallen under a quarter of the simulator's bound,
// so the flood comes as fast as the application reads and the simulator never cuts it off as a peer
// that does not read.
void sendAsRead(DevServer &server, const QByteArrayList &payloads, const QByteArray &sentinel)
{
    constexpr qsizetype kShare = 1000;
    constexpr qint64 kLowWater = DevServerClient::kMaxUnsent / 4;
    auto *pacer = new QTimer;
    pacer->setInterval(1);
    auto next = std::make_shared<qsizetype>(0);
    QObject::connect(pacer, &QTimer::timeout, pacer, [&server, payloads, sentinel, pacer, next] {
        const QList<int> connections = server.connectionIds();
        const qint64 unsent = std::accumulate(connections.cbegin(), connections.cend(), qint64(0),
                                              [&server](qint64 sum, int id) { return sum + server.unsentBytes(id); });
        if (unsent > kLowWater)
            return;
        for (const qsizetype end = std::min(*next + kShare, payloads.size()); *next < end; ++*next)
            server.push(payloads.at(*next));
        if (*next < payloads.size())
            return;
        server.push(sentinel);
        pacer->deleteLater();
    });
    pacer->start();
}

struct Flood {
    double longestMsecs = 0;
    double longestGapCpuMsecs = 0;
    double longestEventMsecs = 0;
    bool finished = false;
};

// Sends the payloads from the simulator, then the sentinel, and runs the application's loop until
// it has read the sentinel and what follows is done.
Flood flood(SimulatorThread &simulator, const ReadWords &words, const QByteArrayList &payloads, const QString &imei,
            const std::function<bool()> &followed = [] { return true; })
{
    static int serial = 0;
    const QByteArray sentinel = sentinelNotice(++serial, imei);
    const int noticesBefore = words.count(QZ_SocketTLD::kNoticePushWord.toString());
    BlockMonitor monitor;
    monitor.start();
    auto *timedApp = static_cast<TimedApplication *>(QCoreApplication::instance());
    timedApp->longestEventMsecs = 0;
    simulator.post([&simulator, payloads, sentinel] { sendAsRead(simulator.server(), payloads, sentinel); });
    Flood result;
    result.finished = runUntil([&] { return words.count(QZ_SocketTLD::kNoticePushWord.toString()) > noticesBefore; })
                      && runUntil(followed);
    result.longestMsecs = monitor.stop();
    result.longestGapCpuMsecs = monitor.longestGapCpu();
    result.longestEventMsecs = timedApp->longestEventMsecs;
    return result;
}

void printFloodDetail(const Flood &flood)
{
    std::printf("  the main thread's time within that gap: %.2f ms; the longest single event's handling: %.2f ms%s\n",
                flood.longestGapCpuMsecs, flood.longestEventMsecs, flood.finished ? "" : " (NOT read to its end)");
}

// The watch's report as a latest-data push, its battery (status positions 12 to 14) set.
QByteArray batteryReport(QVariantMap report, int percent)
{
    QString status = report.value(QStringLiteral("st")).toString().leftJustified(16, QLatin1Char('0'));
    status.replace(12, 3, QStringLiteral("%1").arg(percent, 3, 10, QLatin1Char('0')));
    report.insert(QStringLiteral("st"), status);
    const QJsonObject push{{QStringLiteral("data"), QJsonArray{QJsonObject::fromVariantMap(report)}}};
    return "TLD&" + QJsonDocument(push).toJson(QJsonDocument::Compact);
}
} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QTemporaryDir dir;
    QZ_Preferences::useFile(dir.filePath(QStringLiteral("preferences.ini")));
    QZ_Paths::setDocumentsFolder(dir.filePath(QStringLiteral("Documents")));
    QZ_Localizable::useLanguage(QStringLiteral("zh"));

    SimulatorThread simulator;
    const QString ca = dir.filePath(QStringLiteral("ca.pem"));
    const QString deployment = dir.filePath(QStringLiteral("deployment.json"));
    QString hostPort;
    DevServerWorld::Account account;
    QVariantList wearers;
    simulator.run([&] {
        hostPort = simulator.server().hostPort();
        account = *simulator.server().world().account(kGuardian);
        wearers = simulator.server().world().wearersOf(account.userId);
    });
    const QJsonObject base = DevServerDeployment::readBase(QStringLiteral(QZ_SHIPPED_DEPLOYMENT));
    if (!DevServerCertificates::shared().writeCaFile(ca)
        || !DevServerDeployment::write(deployment, DevServerDeployment::make(base, hostPort, ca, {}, {}))
        || !QZ_DeploymentConfig::shared().loadFile(deployment) || account.imeis.isEmpty()) {
        std::printf("the simulator does not start\n");
        printVerdict(false, "the application logged in");
        return 1;
    }
    QZ_SystemConfig::resetShared();
    QZ_SystemConfig::shareSystemConfig()->setVersionType(QZ_SystemConfig::kEditionMain);

    // The application with the guardian's saved account, logging in on its own as at every start.
    QZ_MemorySecretStore secrets;
    QZ_SecretStore::setInstance(&secrets);
    QZ_Preferences::standard().setValue(QStringLiteral("qz_loginName"), kGuardian);
    QZ_Preferences::standard().setValue(QStringLiteral("qz_autoLogin"), true);
    QZ_Preferences::standard().setValue(QStringLiteral("qz_loginType"), 1);
    secrets.writeSecret(QStringLiteral("qz_loginPassword"), kPassword, {});
    QZ_ScriptedCurrentWifi wifi;
    QZ_PhoneApplication::StandIns standIns;
    standIns.wifi = &wifi;
    QZ_Timing::setManual(true);
    int result = 1;
    {
        QZ_PhoneApplication phone(standIns);
        QObject observer;
        ReadWords words(&observer);
        phone.launch();
        QZ_Timing::advance(QZLib::kAutoLoginDelayMsecs);
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        bool loggedIn = runUntil([data] { return data->mLoginSuccess; });
        QZ_Timing::advance(QZ_SocketSession::kFollowUpDelayMsecs);
        loggedIn = loggedIn && runUntil([&] { return words.count(QStringLiteral("R_Q_WEARER")) > 0; });
        QZ_Timing::advance(QZ_SocketSession::kFollowUpDelayMsecs);
        loggedIn = loggedIn && runUntil([&] { return words.count(QStringLiteral("R_Q_TLD")) > 0; });
        // What the login started settles before the first case.
        for (int i = 0; i < 20; ++i) {
            QZ_Timing::advance(QZ_SocketSession::kFollowUpDelayMsecs);
            QCoreApplication::processEvents();
        }
        std::printf("logged in as %s with %lld watches: %s\n", qPrintable(kGuardian), qint64(account.imeis.size()),
                    loggedIn ? "yes" : "NO");
        if (!loggedIn) {
            printVerdict(false, "the application logged in");
            return 1;
        }
        const QString imei = account.imeis.first();
        bool met = true;
        std::printf("%-60s %12s %14s\n", "case", "memory", "longest block");

        // Head images of wearers the account does not have.
        const QByteArray png = hugeFlatPng();
        const QString portraits = QZ_Paths::documentsFolder() + QStringLiteral("/qzPortrait/");
        const QStringList strangerIds = foreignIds();
        QByteArrayList foreign;
        for (const QString &id : strangerIds)
            foreign << headImageReply(id, png);
        const double rssBefore = statusMiB("VmRSS:");
        resetPeak();
        const Flood strangers = flood(simulator, words, foreign, imei);
        // The stores' workers have had their chance to write what they were wrongly given.
        QZ_Timing::advance(QZ_SocketSession::kFollowUpDelayMsecs);
        QCoreApplication::processEvents();
        const double growth = statusMiB("VmHWM:") - rssBefore;
        const int written = filesNaming(portraits, strangerIds);
        const auto &keptImages = data->headImageStore().mDevicePortraitImgDic;
        const qsizetype kept = std::count_if(strangerIds.cbegin(), strangerIds.cend(),
                                             [&keptImages](const QString &id) { return keptImages.contains(id); });
        const bool strangersMet = strangers.finished && growth <= kGrowthGoalMiB && written == 0 && kept == 0;
        std::printf("%-60s %8.1f MiB %11.2f ms  %s\n",
                    qPrintable(QStringLiteral("head images: %1 x %2 KB PNG of 4096 x 4096, not the account's")
                                   .arg(kForeignHeads).arg(png.size() / 1024)),
                    growth, strangers.longestMsecs, strangersMet ? "met" : "NOT met");
        std::printf("  files written to the portrait folder: %d, pictures kept: %lld%s\n", written, qint64(kept),
                    strangers.finished ? "" : " (the flood was not read to its end)");
        met &= strangersMet;

        // Head images of the account's own wearers: decoded, scaled, stored and shown.
        QByteArrayList own;
        for (const QVariant &wearer : std::as_const(wearers))
            own << headImageReply(wearer.toMap().value(QStringLiteral("id")).toString(), png);
        const int storedBefore = words.count(QZ_SocketWearerAvatar::kAvatarDownloadWord.toString());
        const Flood ownFlood = flood(simulator, words, own, imei, [&] {
            return words.count(QZ_SocketWearerAvatar::kAvatarDownloadWord.toString()) >= storedBefore + own.size();
        });
        const bool ownMet = ownFlood.finished && ownFlood.longestMsecs <= kHeadBlockGoalMsecs;
        std::printf("%-60s %12s %11.2f ms  %s\n",
                    qPrintable(QStringLiteral("head images: the same for the account's %1 wearers, stored").arg(own.size())), "",
                    ownFlood.longestMsecs, ownMet ? "met" : "NOT met");
        printFloodDetail(ownFlood);
        met &= ownMet;

        // Fence alarms for one of the account's watches.
        QByteArrayList fences;
        fences.reserve(kFenceAlarms);
        for (int i = 0; i < kFenceAlarms; ++i) {
            const QJsonObject alarm{{QStringLiteral("imei"), imei},
                                    {QStringLiteral("content"), QStringLiteral("离开了学校 %1").arg(i)},
                                    {QStringLiteral("occurrenceTime"), QStringLiteral("20261201%1").arg(i % 240000, 6, 10, QLatin1Char('0'))}};
            fences << "P_ALERT_MSG&" + imei.toUtf8() + "&" + QJsonDocument(alarm).toJson(QJsonDocument::Compact);
        }
        const Flood fenceFlood = flood(simulator, words, fences, imei);
        const bool fenceMet = fenceFlood.finished && fenceFlood.longestMsecs <= kFloodBlockGoalMsecs;
        std::printf("%-60s %12s %11.2f ms  %s\n", "floods: 20,000 fence alarms", "", fenceFlood.longestMsecs,
                    fenceMet ? "met" : "NOT met");
        printFloodDetail(fenceFlood);
        met &= fenceMet;

        // Latest-data pushes whose battery falls through both thresholds and back, each one.
        QVariantMap report;
        simulator.run([&] { report = simulator.server().world().latestData(imei); });
        QByteArrayList batteries;
        batteries.reserve(kBatteryReports);
        const QByteArray high = batteryReport(report, 25);
        const QByteArray low = batteryReport(report, 5);
        for (int i = 0; i < kBatteryReports; ++i)
            batteries << (i % 2 ? high : low);
        const Flood batteryFlood = flood(simulator, words, batteries, imei);
        const bool batteryMet = batteryFlood.finished && batteryFlood.longestMsecs <= kFloodBlockGoalMsecs;
        std::printf("%-60s %12s %11.2f ms  %s\n", "floods: 50,000 low-battery reports", "", batteryFlood.longestMsecs,
                    batteryMet ? "met" : "NOT met");
        printFloodDetail(batteryFlood);
        met &= batteryMet;

        printVerdict(met,
                     "foreign head images grow memory <= %.0f MiB, write and keep nothing; own head images block <= %.0f ms; "
                     "floods block <= %.0f ms",
                     kGrowthGoalMiB, kHeadBlockGoalMsecs, kFloodBlockGoalMsecs);
        result = 0;
    }
    QZ_SecretStore::setInstance(nullptr);
    return result;
}
