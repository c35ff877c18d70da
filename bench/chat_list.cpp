// The chat list kept up to date: with a history of 100, 1,000 and 5,000 stored messages on the
// open chat screen, one update is a watch's new text arriving (announcement, segment, end frame,
// stored, noticed) and one status change of a message in flight (the phone's text confirmed:
// acceptance and receipt, stored, noticed), each through the real exchange and the real screen,
// offscreen. And opening the chat, which reads the newest page and builds the rows in sight. Prints
// the medians per history (and the slowest update's own time, less the waits for a CPU other
// programs caused, for information) and whether the goals hold:
// an update (both notices) costs at most 1 ms, an opening at most 50 ms, and neither grows with
// the history (5,000 messages at most 1.5 times 100, or 0.2 ms more for an update and 5 ms more
// for an opening).
#include "BenchTiming.h"
#include "BenchVerdict.h"
#include "BenchWorld.h"
#include "QZ_ChatMessageTable.h"
#include "QZ_CorePorts.h"
#include "QZ_FMDBEngine.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_LuvetraVoiceMode.h"
#include "QZ_MemorySecretStore.h"
#include "QZ_NavigationController.h"
#include "QZ_Notifier.h"
#include "QZ_RecordingAudioPlayer.h"
#include "QZ_RecordingNotifier.h"
#include "QZ_SecretStore.h"
#include "QZ_VoiceManagerment.h"
#include "QZ_VoiceViewController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
const QString kImei = QStringLiteral("860000000000011");
constexpr int kRounds = 21;
constexpr int kOpenings = 9;
constexpr double kGoalMsecs = 1.0;
constexpr double kOpeningGoalMsecs = 50;

QString timeText(int second)
{
    return QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(second).toString(QStringLiteral("yyyyMMddHHmmss"));
}

// A history of the watch's and the guardian's texts, one a second.
void storeHistory(int count)
{
    QZ_FMDBEngine *db = QZ_FMDBEngine::shareQZFMDBEngine();
    db->deleteLuvetraVoiceWithDeviceImei(kImei);
    for (int i = 0; i < count; ++i) {
        QZ_LuvetraVoiceMode voice;
        voice.mUserId = QStringLiteral("10001");
        voice.mImei = kImei;
        voice.mWearId = QStringLiteral("7001");
        voice.mVoiceId = QStringLiteral("h%1").arg(i);
        voice.mSourceType = QStringLiteral("TX");
        voice.mVoiceTime = timeText(i);
        voice.mIsRecieved = i % 2 == 0;
        voice.mIsPlayed = true;
        voice.mVoiceState = voice.mIsRecieved ? QZ_LuvetraVoiceMode::State::Received : QZ_LuvetraVoiceMode::State::Sent;
        voice.mSource = QStringLiteral("T");
        voice.mVoiceWavPath = QStringLiteral("{\"txtType\":1,\"content\":\"message %1\"}").arg(i);
        voice.mVoiceAmrPath = voice.mVoiceWavPath;
        db->insertLuvetraVoiceTable(voice);
    }
}

struct Figures {
    double openMsecs = 0;
    double updateMsecs = 0;
    double slowestUpdateMsecs = 0;
};

Figures measure(int history, QWidget *window, QZ_RecordingNotifier &notifier)
{
    storeHistory(history);
    QZ_VoiceManagerment *exchange = QZ_VoiceManagerment::shareInstance();
    const QVariantMap device = QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(kImei);
    Figures figures;
    std::vector<double> openings;
    QPointer<QZ_NavigationController> navigation;
    QZ_VoiceViewController *chat = nullptr;
    for (int opening = 0; opening < kOpenings; ++opening) {
        delete navigation.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QElapsedTimer timer;
        timer.start();
        chat = new QZ_VoiceViewController;
        chat->setMDeviceDic(device);
        navigation = new QZ_NavigationController(chat);
        navigation->presentIn(window);
        openings.push_back(timer.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
    }
    figures.openMsecs = median(openings);
    // The newest page is listed, the newest message last.
    const int opened = chat->tableView()->numberOfRows();
    if (opened != std::min(history, int(QZ_ChatMessageTable::kPageRows))
        || chat->tableView()->messageAt(opened - 1).mVoiceId != QStringLiteral("h%1").arg(history - 1)) {
        std::fprintf(stderr, "the chat lists %d rows of %d, not the newest\n", opened, history);
        std::exit(1);
    }

    std::vector<double> updates;
    double slowest = 0;
    const QByteArray record = "{\"txtType\":1,\"content\":\"hi\"}";
    for (int round = 0; round < kRounds; ++round) {
        const QString incoming = QStringLiteral("w%1").arg(round);
        const QString outgoing = QStringLiteral("p%1").arg(round);
        exchange->sendText(kImei, QStringLiteral("on its way"), outgoing);
        chat->tableView()->showInFlight(); // as the bar does when it hands a message over
        QCoreApplication::processEvents();
        const QString announcement = QStringLiteral("RAU&T%1&%2&%3&1&1&PO&0&{\"t\":\"%4\"}")
                                         .arg(kImei, incoming)
                                         .arg(record.size())
                                         .arg(timeText(history + round));
        const QByteArray segment = "SAU&" + incoming.toUtf8() + "&0&" + record;

        const qint64 waitedBefore = runQueueWaitNanos();
        QElapsedTimer timer;
        timer.start();
        exchange->parseRAU(announcement);
        exchange->parseSAU(segment);
        exchange->parseSAE(QStringLiteral("SAE&") + incoming);
        exchange->parseARA(QStringLiteral("ARA&0&") + outgoing);
        exchange->parseASA(QStringLiteral("ASA&0&") + outgoing);
        const qint64 wall = timer.nsecsElapsed();
        updates.push_back(wall / 1e6);
        slowest = std::max(slowest, (wall - (runQueueWaitNanos() - waitedBefore)) / 1e6);

        const int expected = opened + 2 * (round + 1);
        if (chat->tableView()->numberOfRows() != expected) {
            std::fprintf(stderr, "the chat lists %d rows, not %d\n", chat->tableView()->numberOfRows(), expected);
            std::exit(1);
        }
        notifier.clear();
        QCoreApplication::processEvents();
    }
    figures.updateMsecs = median(updates);
    figures.slowestUpdateMsecs = slowest;
    delete navigation.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return figures;
}
} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    useBenchWorld(dir);
    QZ_RecordingNotifier notifier;
    QZ_Notifier::setInstance(&notifier);
    QZ_MemorySecretStore secrets;
    secrets.setAvailable(true);
    QZ_SecretStore::setInstance(&secrets);
    QZ_RecordingAudioPlayer audio;
    QZ_AudioPlayer::setInstance(&audio);

    QZ_CorePorts::install();
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    data->setMLoginUidStr(QStringLiteral("10001"));
    data->saveNewDeviceArray({QVariantMap{{"imei", kImei}, {"wearID", 7001}, {"wearName", QStringLiteral("小明")},
                                          {"productId", "p3708"}, {"sVer", "SV10"}}});
    data->setMCurDeviceInfo(data->getOneDeviceInfoByImei(kImei));
    // The exchange answers into nothing: no device server in this run.
    QZ_VoiceManagerment::shareInstance()->setLink({[] { return true; }, [](const QString &) {}, [](const QByteArray &) {}});
    QWidget window;
    window.resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
    QZ_KeyWindow::setWindow(&window);
    window.show();

    std::printf("%9s %28s %30s %12s %8s\n", "history", "opening (rows in sight)", "update (new + status change)", "slowest",
                "ratio");
    std::vector<Figures> all;
    for (int history : {100, 1000, 5000}) {
        const Figures figures = measure(history, &window, notifier);
        all.push_back(figures);
        std::printf("%9d %25.2f ms %27.3f ms %9.3f ms %8.4f\n", history, figures.openMsecs, figures.updateMsecs,
                    figures.slowestUpdateMsecs, figures.updateMsecs / figures.openMsecs);
    }
    const auto flat = [](double small, double large, double slack) { return large <= std::max(small * 1.5, small + slack); };
    const double worst = std::max({all[0].updateMsecs, all[1].updateMsecs, all[2].updateMsecs});
    const double worstOpening = std::max({all[0].openMsecs, all[1].openMsecs, all[2].openMsecs});
    const bool met = worst <= kGoalMsecs && flat(all[0].updateMsecs, all[2].updateMsecs, 0.2)
                     && worstOpening <= kOpeningGoalMsecs && flat(all[0].openMsecs, all[2].openMsecs, 5);
    printVerdict(met,
                 "an update <= %.1f ms (worst %.3f ms) and an opening <= %.0f ms (worst %.2f ms), neither growing with "
                 "the history (5,000: %.3f / %.2f ms, 100: %.3f / %.2f ms)",
                 kGoalMsecs, worst, kOpeningGoalMsecs, worstOpening, all[2].updateMsecs, all[2].openMsecs,
                 all[0].updateMsecs, all[0].openMsecs);
    QZ_KeyWindow::setWindow(nullptr);
    return 0;
}
