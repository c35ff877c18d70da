// Hostile pictures and place lists through the real paths, each case on the main thread as the
// application meets it: a 522 KB-class SVGZ head image from the device server, 13 SVGZ map tiles
// and a 64-pixel PNG whose header claims 60,000 x 60,000 through the web-image loader's decoder,
// and the search screen asking the geocoder over HTTP on 127.0.0.1 (a reply at the geocoder's byte
// limit read and listed, a 25,000-place reply over it refused unread); latest-data pushes that each save a watch's home-school configuration into a preferences
// file holding a megabyte of other values (2,000 that change it, 50,000 that do not); second-family
// list replies of 10,000 items read and shown as their screens show them, and a story-guide reply
// of 20,000 guide types and 20,000 albums grouped and shown by the guide screen, and the largest
// guide reply the limits let through, from a story host on 127.0.0.1 through the guide action, its
// service and the story channel to the grouped guide. 2,000 notices pushed
// while the notice list is open (in the application's look, on a page of earlier notices), then 2,000 stored read to their end by "更多"; a megabyte-long
// second-family message and contact name repainted in their rows; a story page from 127.0.0.1
// that alerts 2,000 times as it loads, on the web engine (its memory added held to 20 MiB). The story player
// against the simulator's audio host: a 1 GiB story with and without its length, and a host
// answering 500 for ten minutes of virtual time (its requests counted). Prints
// each case's peak resident memory (the process's high-water mark, reset before the case) and
// its longest main-thread block, against the goal: at most 300 MiB and 100 ms, and each pushed
// notice at most 5 ms; the notice cases fail unless all 2,000 are listed.
#include "BenchNotice.h"
#include "BenchVerdict.h"
#include "AudioStoryDownload.h"
#include "BTBaseService.h"
#include "BTDataManager.h"
#include "BTGVMatchPlayer.h"
#include "BTGetGuideListAction.h"
#include "BTHelper.h"
#include "BTMachineGuideViewController.h"
#include "BTMachineWebviewController.h"
#include "BTMatchAudioCacheFile.h"
#include "BTSettingKeys.h"
#include "BTUserDefaults.h"
#include "BenchWorld.h"
#include "KPCrypt.h"
#include "KPGzip.h"
#include "KPTeaKeyGenerator.h"
#include "DevServerCertificates.h"
#include "DevServerDeployment.h"
#include "DevServerStoryContent.h"
#include "QZ_Clock.h"
#include "QZ_CorePorts.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_DesktopNotifications.h"
#include "QZ_Geocoder.h"
#include "QZ_GlobalData.h"
#include "QZ_HttpMapTileSource.h"
#include "QZ_KeyWindow.h"
#include "QZ_MapSearchViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_NominatimGeocoder.h"
#include "QZ_NominatimQuery.h"
#include "QZ_Notifier.h"
#include "QZ_Preferences.h"
#include "QZ_PushMsgViewController.h"
#include "QZ_RX27ContactTableViewCell.h"
#include "QZ_RX27HabitOps.h"
#include "QZ_RX27HabitTableViewCell.h"
#include "QZ_RX27MessageOps.h"
#include "QZ_RX27MsgTableViewCell.h"
#include "QZ_RX27PlanOps.h"
#include "QZ_RX27RecordTableViewCell.h"
#include "QZ_RX27RelationOps.h"
#include "QZ_RX27UsageOps.h"
#include "QZ_OnDemandStreamAudio.h"
#include "QZ_RecordingNotifier.h"
#include "QZ_RecordingPcmOutput.h"
#include "QZ_RecycledRowList.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SocketTLD.h"
#include "QZ_SocketWearerAvatar.h"
#include "QZ_StoryScreens.h"
#include "QZ_WebViewFactory.h"
#include "QZ_WidgetNotifier.h"
#include "UniPacket.h"

#include <QApplication>
#include <QBuffer>
#include <QDBusConnection>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>

namespace {
constexpr double kGoalMiB = 300;
constexpr double kGoalMsecs = 100;
// A pushed notice shares the main thread with everything else the socket brings.
constexpr double kGoalPushMsecs = 5;
// What a page's alert flood may add to the application's own process.
constexpr double kGoalFloodGrowthMiB = 20;

quint32 crc32Of(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray gzipOf(const QByteArray &data)
{
    const QByteArray zlib = qCompress(data, 9);
    QByteArray gzip = QByteArray::fromHex("1f8b0800000000000003") + zlib.mid(6, zlib.size() - 10);
    QByteArray trailer(8, '\0');
    qToLittleEndian<quint32>(crc32Of(data), trailer.data());
    qToLittleEndian<quint32>(quint32(data.size()), trailer.data() + 4);
    return gzip + trailer;
}

// A drawing of a huge canvas that compresses about a thousandfold.
QByteArray svgzBomb(qsizetype inflatedBytes)
{
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60000\" height=\"60000\"><!--";
    svg += QByteArray(inflatedBytes, ' ');
    svg += "--><rect width=\"60000\" height=\"60000\" fill=\"red\"/></svg>";
    return gzipOf(svg);
}

QByteArray pngClaiming60000()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QByteArray header(8, '\0');
    qToBigEndian<quint32>(60000, header.data());
    qToBigEndian<quint32>(60000, header.data() + 4);
    bytes.replace(16, 8, header);
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(crc32Of(bytes.mid(12, 17)), crc.data());
    bytes.replace(29, 4, crc);
    return bytes;
}

// A geocoder reply of places, as many as count or as fit in maxBytes.
QByteArray placesReply(int count, qint64 maxBytes = std::numeric_limits<qint64>::max())
{
    QByteArray reply = "[";
    for (int i = 0; i < count; ++i) {
        const QByteArray place = QByteArray(i ? "," : "") + R"({"lat":"22.55","lon":"114.05","name":"place )"
                                 + QByteArray::number(i) + R"(","display_name":"place, Futian, Shenzhen","osm_type":"node","osm_id":)"
                                 + QByteArray::number(i + 1) + R"(,"address":{"city":"Shenzhen"}})";
        if (reply.size() + place.size() + 1 > maxBytes)
            break;
        reply += place;
    }
    return reply + "]";
}

// How many places a reply holds.
int placesIn(const QByteArray &reply)
{
    return int(reply.count("\"osm_id\""));
}

// A memory figure of the process's status ("VmHWM:", "VmRSS:") in MiB; -1 when it cannot be read.
double statusMiB(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toDouble() / 1024;
    return -1;
}

double peakMiB()
{
    return statusMiB("VmHWM:");
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// A watch's home-school configuration as one push saves it: its places and periods, and the
// push's serial where the push changed something.
QVariantList homeSchoolConfig(int serial)
{
    QVariantList config;
    for (int place = 0; place < 20; ++place)
        config << QVariantMap{{"id", place}, {"name", QStringLiteral("place %1").arg(place)}, {"lat", 22.55}, {"lon", 114.05},
                              {"lastUpdateTime", serial}};
    return config;
}

// A second-family reply whose list under key holds the item 10,000 times.
QJsonObject floodedReply(const QString &key, const QJsonObject &item)
{
    QJsonArray list;
    for (int i = 0; i < 10000; ++i)
        list.append(item);
    const QJsonObject reply{{"error", 0}, {"msg", ""}, {key, list}};
    return QJsonDocument::fromJson(QJsonDocument(reply).toJson(QJsonDocument::Compact)).object();
}

// A guide reply of as many guide types as albums, each album of its own type.
SGetCustomGuideInfoResp floodedGuide(int albums)
{
    SGetCustomGuideInfoResp reply;
    QList<SGuideAlbum> list;
    for (int id = 1; id <= albums; ++id) {
        SGuideTypeInfo type;
        type.uID = quint32(id);
        type.strTypeText = QStringLiteral("type %1").arg(id);
        reply.vecGuideInfo.append(type);
        SGuideAlbum album;
        album.uID = quint32(id);
        album.strName = QStringLiteral("album %1").arg(id);
        album.eGuideType = quint32(albums + 1 - id);
        list.append(album);
    }
    reply.vecSGuideAlbum = list;
    return reply;
}

// The largest guide reply the limits let through, as it comes over the wire (compressed, then
// encrypted): as many bare albums as fit in the inflated bound and the reply's byte limit.
QByteArray largestGuideWire(const QByteArray &key, qsizetype *albums)
{
    const auto packetOf = [](int count) {
        SGetCustomGuideInfoResp reply;
        SGuideTypeInfo type;
        type.uID = 1;
        type.strTypeText = QStringLiteral("type");
        reply.vecGuideInfo.append(type);
        QList<SGuideAlbum> list;
        list.reserve(count);
        for (int id = 1; id <= count; ++id) {
            SGuideAlbum album;
            album.uID = quint32(id);
            album.strName = QStringLiteral("album %1").arg(id);
            album.eGuideType = 1;
            list.append(album);
        }
        reply.vecSGuideAlbum = list;
        UniPacket packet;
        packet.setSFuncName(QStringLiteral("getCustomGuideList"));
        packet.putObjectAttrValue(QStringLiteral("resp"), reply);
        packet.mutableAttributes().setIntInAttributesWithName(0, QString());
        return *packet.toData();
    };
    const qsizetype sample = packetOf(10000).size();
    int count = int(double(KPGzip::kMaxInflatedBytes) / double(sample) * 10000 * 0.98);
    QByteArray plain = packetOf(count);
    QByteArray wire = KPCrypt::encrypt(*KPGzip::compress(plain), key);
    while (plain.size() > KPGzip::kMaxInflatedBytes || wire.size() > QZ_HttpJob::kDefaultMaxReplyBytes) {
        count -= count / 50;
        plain = packetOf(count);
        wire = KPCrypt::encrypt(*KPGzip::compress(plain), key);
    }
    *albums = count;
    return wire;
}

// The steps of one case, each a main-thread block of its own (the event loop runs between them).
struct Case {
    const char *name;
    std::vector<std::function<void()>> steps;
};

bool run(const Case &measured, double *longestBlock = nullptr)
{
    resetPeak();
    double longest = 0;
    for (const auto &step : measured.steps) {
        QElapsedTimer timer;
        timer.start();
        step();
        QCoreApplication::sendPostedEvents();
        longest = std::max(longest, timer.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
    }
    const double peak = peakMiB();
    const bool met = peak <= kGoalMiB && longest <= kGoalMsecs;
    std::printf("%-52s %10.1f MiB %10.2f ms  %s\n", measured.name, peak, longest, met ? "met" : "NOT met");
    if (longestBlock)
        *longestBlock = longest;
    return met;
}

// Runs the event loop until done, each pass of it a main-thread block; prints the case as run() does.
bool runLoop(const char *name, const std::function<void()> &begin, const std::function<bool()> &done)
{
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    begin();
    double longest = timer.nsecsElapsed() / 1e6;
    while (!done()) {
        timer.restart();
        QCoreApplication::processEvents();
        longest = std::max(longest, timer.nsecsElapsed() / 1e6);
    }
    const double peak = peakMiB();
    const bool met = peak <= kGoalMiB && longest <= kGoalMsecs;
    std::printf("%-52s %10.1f MiB %10.2f ms  %s\n", name, peak, longest, met ? "met" : "NOT met");
    return met;
}

// Decodes as the application does; the sound goes nowhere.
class SilentStreamAudio : public QZ_StreamAudioBackend {
public:
    std::unique_ptr<QZ_Mp3StreamDecoder> createDecoder() override { return QZ_OnDemandStreamAudio::instance().createDecoder(); }
    std::unique_ptr<QZ_PcmStreamOutput> createOutput() override { return std::make_unique<QZ_RecordingPcmOutput>(); }
};

// The story player against hostile answers of the simulator's audio host.
bool runStreamCases(const QTemporaryDir &dir)
{
    DevServerStoryContent content;
    const QString ca = dir.filePath(QStringLiteral("ca.pem"));
    const QString deployment = dir.filePath(QStringLiteral("story-deployment.json"));
    const QJsonObject base = DevServerDeployment::readBase(QStringLiteral(QZ_SHIPPED_DEPLOYMENT));
    if (!content.start() || !DevServerCertificates::shared().writeCaFile(ca)
        || !DevServerDeployment::write(deployment, DevServerDeployment::make(base, QStringLiteral("127.0.0.1:9"), ca, {}, {}))
        || !QZ_DeploymentConfig::shared().loadFile(deployment)) {
        std::printf("stream: the simulator's audio host does not start\n");
        return false;
    }
    const QString url = QStringLiteral("https://127.0.0.1:%1%2audio/7-high.mp3").arg(content.port()).arg(DevServerStoryContent::kGuideFolder);
    SilentStreamAudio backend;
    std::unique_ptr<BTGVMatchPlayer> player;
    auto play = [&](const QString &fault) {
        content.executeAudio({fault});
        QDir(BTMatchAudioCacheFile::cacheFolder()).removeRecursively();
        player = std::make_unique<BTGVMatchPlayer>(nullptr, nullptr, &backend);
        player->setAudioWith({url, 7, BTNetAudioData::MatchAudio});
    };
    auto refused = [&] { return player->errorCode() != 0; };
    // A process's first story loads the TLS library and the decoder, as any story would: that is
    // paid by an ordinary story first, outside the hostile cases.
    play(QString());
    while (player->tempAudioData().isEmpty() || player->isDownloading())
        QCoreApplication::processEvents();
    player.reset();
    bool met = true;
    met &= runLoop("stream: a 1 GiB story, its length announced", [&] { play(QStringLiteral("huge")); }, refused);
    player.reset();
    met &= runLoop("stream: a 1 GiB story, no length", [&] { play(QStringLiteral("huge-unannounced")); }, refused);
    std::printf("  bytes held at the refusal: %lld (bound %lld)\n", qint64(player->tempAudioData().size()),
                AudioStoryDownload::kMaxStoryBytes);
    player.reset();
    // Ten minutes of virtual time, a second at a time, each once the request under way has ended.
    qint64 virtualMsecs = 0;
    const qsizetype requestsBefore = content.audioRanges().size();
    met &= runLoop("stream: a host answering 500 for 10 minutes", [&] { play(QStringLiteral("500")); }, [&] {
        if (player->isDownloading())
            return false;
        if (virtualMsecs >= 10 * 60 * 1000)
            return true;
        QZ_Timing::advance(1000);
        virtualMsecs += 1000;
        return false;
    });
    std::printf("  requests in 10 minutes: %lld\n", qint64(content.audioRanges().size() - requestsBefore));
    player.reset();
    QZ_DeploymentConfig::shared().loadFile(QStringLiteral(QZ_SHIPPED_DEPLOYMENT));
    return met;
}

// A geocoder or story service on 127.0.0.1, on a thread of its own so that its sending is not
// counted as the application's: every request is answered with one body and the same headers, its
// length announced.
class OneBodyHost : public QTcpServer {
public:
    QByteArray body;
    QByteArray headers;

    OneBodyHost()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->peek(socket->bytesAvailable()).contains("\r\n\r\n"))
                        return;
                    socket->readAll();
                    socket->write("HTTP/1.1 200 OK\r\n" + headers + "Connection: close\r\nContent-Length: "
                                  + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
            }
        });
    }
};

// A OneBodyHost listening on 127.0.0.1 on a thread of its own, as a peer is not the application;
// closed and its thread ended when it goes.
class HostOnThread {
public:
    HostOnThread()
    {
        mHost.moveToThread(&mThread);
        mThread.start();
        QMetaObject::invokeMethod(&mHost, [this] { mHost.listen(QHostAddress::LocalHost); mPort = mHost.serverPort(); },
                                  Qt::BlockingQueuedConnection);
    }
    ~HostOnThread()
    {
        QMetaObject::invokeMethod(&mHost, [this] { mHost.close(); mHost.moveToThread(QCoreApplication::instance()->thread()); },
                                  Qt::BlockingQueuedConnection);
        mThread.quit();
        mThread.wait();
    }
    HostOnThread(const HostOnThread &) = delete;
    HostOnThread &operator=(const HostOnThread &) = delete;

    quint16 port() const { return mPort; } // 0 when it does not listen
    // What every later request is answered with.
    void serve(const QByteArray &body, const QByteArray &headers = "Content-Type: application/json\r\n")
    {
        QMetaObject::invokeMethod(&mHost, [&] { mHost.body = body; mHost.headers = headers; }, Qt::BlockingQueuedConnection);
    }

private:
    QThread mThread;
    OneBodyHost mHost;
    quint16 mPort = 0;
};

// The application's geocoder over HTTP, telling when the search screen has shown an answer.
class ShownGeocoder : public QZ_NominatimGeocoder {
public:
    std::function<void()> shown;
    int answers = 0;
    bool lastOk = false;

    void inputTips(const QString &text, QObject *context, Suggestions answer) override
    {
        QZ_NominatimGeocoder::inputTips(text, context, counted(std::move(answer)));
    }
    void autocomplete(const QString &text, QObject *context, Suggestions answer) override
    {
        QZ_NominatimGeocoder::autocomplete(text, context, counted(std::move(answer)));
    }

private:
    Suggestions counted(Suggestions answer)
    {
        return [this, answer = std::move(answer)](bool ok, const QList<QZ_PlaceSuggestion> &suggestions, const QString &error) {
            answer(ok, suggestions, error);
            shown();
            ++answers;
            lastOk = ok;
        };
    }
};

// The search screen asking the geocoder over HTTP, as the application does: a reply at the
// geocoder's byte limit read and listed, and a 25,000-place reply over it refused unread.
bool runPlaceCases(const QTemporaryDir &dir, QWidget &window)
{
    HostOnThread host;
    const quint16 port = host.port();
    QJsonObject deployment = DevServerDeployment::readBase(QStringLiteral(QZ_SHIPPED_DEPLOYMENT));
    deployment.insert(QStringLiteral("geocoder"), QStringLiteral("http://127.0.0.1:%1/").arg(port));
    const QString file = dir.filePath(QStringLiteral("geocoder-deployment.json"));
    bool met = port != 0 && DevServerDeployment::write(file, deployment) && QZ_DeploymentConfig::shared().loadFile(file);
    if (!met)
        std::printf("place list: the geocoder host does not start\n");
    ShownGeocoder geocoder;
    QZ_Geocoder::install(&geocoder);
    QZ_NavigationController *navigation = nullptr;
    QZ_MapSearchViewController *search = nullptr;
    geocoder.shown = [&] { search->repaint(); };
    auto ask = [&](const QByteArray &reply, const QString &text) {
        host.serve(reply);
        const int answersBefore = geocoder.answers;
        return std::make_pair([&, text] {
            if (!search) {
                search = new QZ_MapSearchViewController;
                navigation = new QZ_NavigationController(search, &window);
                navigation->resize(window.size());
                navigation->show();
            }
            search->searchField()->setText(text);
            search->textFieldEditChanged();
        }, [&, answersBefore] { return geocoder.answers > answersBefore; });
    };
    const QByteArray atLimit = placesReply(25000, QZ_NominatimQuery::kMaxReplyBytes);
    const auto [askAtLimit, shownAtLimit] = ask(atLimit, QStringLiteral("place"));
    const QByteArray atLimitName = QStringLiteral("place list: %1 places at the %2 KB limit, listed")
                                       .arg(placesIn(atLimit)).arg(QZ_NominatimQuery::kMaxReplyBytes / 1024).toUtf8();
    met &= runLoop(atLimitName.constData(), askAtLimit, shownAtLimit);
    std::printf("  places listed: %lld\n", qint64(search->searchList().size()));
    met &= geocoder.lastOk && search->searchList().size() == QZ_NominatimQuery::kMaxPlaces;
    const QByteArray flood = placesReply(25000);
    const auto [askFlood, shownFlood] = ask(flood, QStringLiteral("places"));
    const QByteArray floodName = QStringLiteral("place list: 25,000 places (%1 KB), refused").arg(flood.size() / 1024).toUtf8();
    met &= runLoop(floodName.constData(), askFlood, shownFlood);
    std::printf("  the geocoder's answer: %s\n", geocoder.lastOk ? "places (NOT refused)" : "refused");
    met &= !geocoder.lastOk;
    delete navigation;
    QZ_Geocoder::install(nullptr);
    QZ_DeploymentConfig::shared().loadFile(QStringLiteral(QZ_SHIPPED_DEPLOYMENT));
    return met;
}

// The largest guide reply from a story host on 127.0.0.1, as the guide screen asks for it: its
// action runs the guide service, whose reply comes through the story channel and is decrypted,
// inflated and read before the action groups it. Every pass of the event loop from the request to
// the grouped guide is a main-thread block.
bool runLargestGuideCase(const QTemporaryDir &dir)
{
    HostOnThread host;
    const quint16 port = host.port();
    QJsonObject deployment = DevServerDeployment::readBase(QStringLiteral(QZ_SHIPPED_DEPLOYMENT));
    QJsonObject hosts = deployment.value(QStringLiteral("hosts")).toObject();
    hosts.insert(BTBaseService::kRole, QStringLiteral("127.0.0.1:%1").arg(port));
    deployment.insert(QStringLiteral("hosts"), hosts);
    QJsonObject schemes = deployment.value(QStringLiteral("httpSchemes")).toObject();
    schemes.insert(BTBaseService::kRole, QStringLiteral("http"));
    deployment.insert(QStringLiteral("httpSchemes"), schemes);
    const QString file = dir.filePath(QStringLiteral("story-host-deployment.json"));
    bool met = port != 0 && DevServerDeployment::write(file, deployment) && QZ_DeploymentConfig::shared().loadFile(file);
    const QByteArray key = KPTeaKeyGenerator::teaKeyOfStat();
    met &= key.size() == KPCrypt::kKeyBytes;
    if (!met)
        std::printf("guide: the story host does not start\n");
    qsizetype albums = 0;
    const QByteArray wire = largestGuideWire(key, &albums);
    std::printf("largest guide: %lld albums, %lld bytes on the wire\n", qint64(albums), qint64(wire.size()));
    host.serve(wire, "QQ-S-Encrypt: zzpfat0\r\nQQ-S-ZIP: gzip\r\n");
    BTDataManager::shareInstance().setGuideList(nullptr);
    BTBaseActionDelegate screen;
    std::optional<qsizetype> albumsShown;
    screen.onActionWithData = [&](BTBaseAction *, const BTActionData &data) {
        qsizetype shown = 0;
        for (const BTGuideGroup &group : std::get<std::shared_ptr<BTGuideListInfo>>(data)->result())
            shown += group.size();
        albumsShown = shown;
    };
    screen.onActionWithError = [&](BTBaseAction *, const BTServiceError &) { albumsShown = -1; };
    BTGetGuideListAction action(0, 0);
    action.setActionDelegate(&screen);
    met &= runLoop("guide: the largest reply the limits let through, read", [&] { action.start(); },
                   [&] { return albumsShown.has_value(); });
    std::printf("  albums grouped: %lld\n", qint64(*albumsShown));
    met &= *albumsShown > 0;
    QZ_DeploymentConfig::shared().loadFile(QStringLiteral(QZ_SHIPPED_DEPLOYMENT));
    return met;
}
// Runs the event loop until done or the wait is over, each pass a main-thread block: false when the
// wait ended it.
bool passUntil(const std::function<bool()> &done, double *longest = nullptr)
{
    constexpr qint64 kWaitMsecs = 300000;
    QElapsedTimer wait;
    wait.start();
    QElapsedTimer pass;
    while (!done()) {
        if (wait.elapsed() > kWaitMsecs)
            return false;
        pass.restart();
        QCoreApplication::processEvents();
        if (longest)
            *longest = std::max(*longest, pass.nsecsElapsed() / 1e6);
    }
    return true;
}

// A story page that alerts 2,000 times as it loads, from a host on 127.0.0.1, in the story module's
// page screen with the application's notifier (its cards on the window). Every pass of the event
// loop from the screen's opening to the page's last word is a main-thread block; the resident
// memory the flood adds to the application's process (the engine's own processes aside) is held to
// its own goal. The engine is started first on a page of its own, as any earlier page would have.
bool runScriptAlertFlood(QWidget &window)
{
    HostOnThread host;
    host.serve("<!DOCTYPE html><html><head><title>flooding</title></head><body><script>"
               "for (var i = 0; i < 2000; ++i) alert('来自页面的提示 ' + i); document.title = 'after-flood';"
               "</script></body></html>",
               "Content-Type: text/html; charset=utf-8\r\n");
    QZ_Notifier &recording = QZ_Notifier::instance();
    QZ_WidgetNotifier notifier(new QZ_DesktopNotifications(QDBusConnection(QString()), &window));
    QZ_Notifier::setInstance(&notifier);
    QZ_StoryScreens::registerScreens();
    auto *navigation = new QZ_NavigationController(new QZ_BaseViewController, &window);
    navigation->resize(window.size());
    navigation->show();
    BTHelper::getInstance()->setSelectedNav(navigation);
    bool met = host.port() != 0;
    if (const std::unique_ptr<QZ_WebView> first = QZ_WebViewFactory::create()) {
        first->loadHtml(QStringLiteral("<title>-</title>"), QUrl(QStringLiteral("http://127.0.0.1/")));
        met &= passUntil([&first] { return first->title() == QLatin1String("-"); });
    } else {
        met = false;
    }
    if (!met)
        std::printf("story page: the web engine or the host does not start\n");

    resetPeak();
    const double before = statusMiB("VmRSS:");
    double longest = 0;
    QElapsedTimer opening;
    opening.start();
    auto *screen = qobject_cast<BTMachineWebviewController *>(QZ_ScreenFactoryTable::shared().createNamedScreen(
        QStringLiteral("BTMachineWebviewController"),
        {{QStringLiteral("url"), QStringLiteral("http://127.0.0.1:%1/flood.html").arg(host.port())},
         {QStringLiteral("title"), QStringLiteral("vaz")}}));
    if (screen)
        navigation->pushViewController(screen);
    longest = opening.nsecsElapsed() / 1e6;
    QZ_WebView *view = screen ? screen->theWebView()->webView() : nullptr;
    met &= view && passUntil([view] { return view->title() == QLatin1String("after-flood"); }, &longest);
    const double growth = peakMiB() - before;
    const int cards = int(window.findChildren<QZ_CustomTitleAlertView *>().size());
    const bool caseMet = met && growth <= kGoalFloodGrowthMiB && longest <= kGoalMsecs;
    std::printf("%-52s %10.1f MiB %10.2f ms  %s\n", "story page: 2,000 script alerts (memory added)", growth, longest,
                caseMet ? "met" : "NOT met");
    std::printf("  alert cards shown: %d, alerts waiting: %lld (bound %d)\n", cards,
                qint64(notifier.alerts().waiting().size()), QZ_AlertQueue::kPlainAlertBound);
    met = caseMet && cards == 1 && notifier.alerts().waiting().size() <= QZ_AlertQueue::kPlainAlertBound;
    delete navigation;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QZ_Notifier::setInstance(&recording);
    return met;
}
} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    useBenchWorld(dir);
    useAppLook();
    QZ_CorePorts::install(); // the database's account is the data facade's, as in the application
    QZ_RecordingNotifier notifier;
    QZ_Notifier::setInstance(&notifier);
    QWidget window;
    window.resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
    QZ_KeyWindow::setWindow(&window);
    window.show();

    const QByteArray headBomb = svgzBomb(256 * 1024 * 1024);
    const QByteArray tileBomb = svgzBomb(64 * 1024 * 1024);
    const QByteArray claiming = pngClaiming60000();
    std::printf("%-52s %14s %13s\n", "case", "peak memory", "longest block");
    bool met = true;
    met &= run({"head image: SVGZ from the device server", {[&] { QZ_SocketWearerAvatar::decodeHeadImage(headBomb); }}});
    Case tiles{"13 map tiles: SVGZ through the web-image loader", {}};
    for (int i = 0; i < 13; ++i)
        tiles.steps.push_back([&] { QZ_HttpMapTileSource::tileLimits().decode(tileBomb); });
    met &= run(tiles);
    met &= run({"web picture: PNG header claiming 60,000 x 60,000",
                {[&] { QZ_WebImageLimits().decode(claiming); }}});
    met &= runPlaceCases(dir, window);
    QZ_Preferences &preferences = QZ_Preferences::standard();
    for (int i = 0; i < 200; ++i)
        preferences.setValue(QStringLiteral("history%1").arg(i), QString(5000, QLatin1Char('x')));
    QZ_Preferences::flush();
    const int writesBefore = QZ_Preferences::fileWrites();
    Case changing{"preferences: 2,000 pushes, each saving a change", {}};
    for (int i = 0; i < 2000; ++i)
        changing.steps.push_back([&preferences, i] { preferences.setValue(QStringLiteral("homeSchoolConfig1"), homeSchoolConfig(i)); });
    met &= run(changing);
    Case unchanged{"preferences: 50,000 pushes, each saving the same", {}};
    const QVariantList same = homeSchoolConfig(-1);
    for (int i = 0; i < 50000; ++i)
        unchanged.steps.push_back([&preferences, &same] { preferences.setValue(QStringLiteral("homeSchoolConfig1"), same); });
    met &= run(unchanged);
    QZ_Preferences::flush();
    std::printf("preferences file written %d times for the 52,000 saves\n", QZ_Preferences::fileWrites() - writesBefore);
    // Each second-family list: the reply read as its request reads it, then its rows shown as the
    // screens show them, by reused cells.
    auto *rows = new QZ_RecycledRowList(&window);
    rows->setGeometry(window.rect());
    rows->show();
    auto listCase = [&](const char *name, auto read, std::function<int()> count, int rowHeight,
                        std::function<QWidget *(QWidget *)> makeCell, std::function<void(QWidget *, int)> fillCell) {
        QZ_RecycledRowList::DataSource source{count, [rowHeight](int) { return rowHeight; }, [](int) { return 0; },
                                              [makeCell](int, QWidget *parent) { return makeCell(parent); }, fillCell};
        return Case{name, {[&, read] { read(); }, [&, source] { rows->setDataSource(source); rows->reloadData(); }, [&] { rows->repaint(); }}};
    };
    std::optional<QZ_RX27QueryDayRecords::Result> records;
    const QJsonObject recordsReply = floodedReply("data", {});
    met &= run(listCase(
        "list: day records, 10,000 in a reply",
        [&] { QString problem; records = QZ_RX27QueryDayRecords::Result::fromJson(recordsReply, &problem); },
        [&] { return int(records->data.size()); }, QZ_RX27MsgTableViewCell::kHeight,
        [](QWidget *parent) { return new QZ_RX27RecordTableViewCell(parent); },
        [&](QWidget *cell, int row) { static_cast<QZ_RX27RecordTableViewCell *>(cell)->showRecord(records->data.at(row)); }));
    std::optional<QZ_RX27QueryRelations::Result> contacts;
    const QJsonObject contactsReply = floodedReply(
        "list", {{"id", 4}, {"relationshipType", 3}, {"relationshipName", "contact"}, {"relationshipMobile", "13900001004"}});
    met &= run(listCase(
        "list: contacts, 10,000 in a reply",
        [&] { QString problem; contacts = QZ_RX27QueryRelations::Result::fromJson(contactsReply, &problem); },
        [&] { return int(contacts->list.value_or(QList<QZ_RX27RelationEntry>()).size()); }, 50,
        [&](QWidget *parent) { return new QZ_RX27ContactTableViewCell(QSize(window.width(), 50), parent); },
        [&](QWidget *cell, int row) {
            const QZ_RX27RelationEntry &entry = contacts->list->at(row);
            static_cast<QZ_RX27ContactTableViewCell *>(cell)->showName(entry.relationshipName, entry.relationshipName, entry.id);
        }));
    std::optional<QZ_RX27QueryPlans::Result> plans;
    const QJsonObject plansReply = floodedReply("data", {{"id", 1}, {"title", "plan"}, {"executionTime", "08:00"}});
    met &= run(listCase(
        "list: plans, 10,000 in a reply", [&] { QString problem; plans = QZ_RX27QueryPlans::Result::fromJson(plansReply, &problem); },
        [&] { return int(plans->data.size()); }, 50,
        [&](QWidget *parent) { return new QZ_RX27ContactTableViewCell(QSize(window.width(), 50), parent); },
        [&](QWidget *cell, int row) {
            const QZ_RX27Plan &plan = plans->data.at(row);
            static_cast<QZ_RX27ContactTableViewCell *>(cell)->showName(plan.title, plan.title, plan.id);
        }));
    std::optional<QZ_RX27QueryMessages::Result> messages;
    const QJsonObject messagesReply = floodedReply("list", {{"id", 1}, {"startTime", 1}, {"message", "message"}});
    met &= run(listCase(
        "list: messages, 10,000 in a reply",
        [&] { QString problem; messages = QZ_RX27QueryMessages::Result::fromJson(messagesReply, &problem); },
        [&] { return int(messages->list.size()); }, QZ_RX27MsgTableViewCell::kHeight,
        [](QWidget *parent) { return new QZ_RX27MsgTableViewCell(parent); },
        [&](QWidget *cell, int row) { static_cast<QZ_RX27MsgTableViewCell *>(cell)->showMessage(messages->list.at(row)); }));
    std::optional<QZ_RX27QueryHabits::Result> habits;
    const QJsonObject habitsReply = floodedReply("data", {{"id", 1}, {"title", "category"}, {"type", 0}});
    met &= run(listCase(
        "list: habit categories, 10,000 in a reply",
        [&] { QString problem; habits = QZ_RX27QueryHabits::Result::fromJson(habitsReply, &problem); },
        [&] { return int(habits->data.size()); }, QZ_RX27HabitTableViewCell::kHeight,
        [](QWidget *parent) { return new QZ_RX27HabitTableViewCell(QString(), parent); },
        [&](QWidget *cell, int row) {
            static_cast<QZ_RX27HabitTableViewCell *>(cell)->mTitleLabel()->setText(habits->data.at(row).title);
        }));
    delete rows;
    // The story guide: the reply grouped as the guide action groups it, then shown by its screen.
    const SGetCustomGuideInfoResp guide = floodedGuide(20000);
    QZ_NavigationController *guideNavigation = nullptr;
    met &= run({"guide: 20,000 types and albums, grouped and shown",
                {[&] {
                     qint64 count = 0;
                     auto list = std::make_shared<BTGuideListInfo>();
                     list->setResult(BTGetGuideListAction::groupAlbums(guide, &count));
                     list->countInNet = count;
                     BTDataManager::shareInstance().setGuideList(std::move(list));
                     BTUserDefaults::setInteger(QZ_Clock::currentMSecsSinceEpoch() / 1000, BTSettingKeys::guideTimeouts);
                 },
                 [&] {
                     guideNavigation = new QZ_NavigationController(new BTMachineGuideViewController, &window);
                     guideNavigation->resize(window.size());
                     guideNavigation->show();
                 },
                 [&] { QCoreApplication::sendPostedEvents(); },
                 [&] { guideNavigation->repaint(); }}});
    delete guideNavigation;
    // The largest guide reply, through the real path from a host on 127.0.0.1.
    met &= runLargestGuideCase(dir);
    // Notices pushed while their list is open, each through the socket's decoder and applier, into
    // the signed-in account's store.
    QZ_GlobalData::shareQZData()->setMLoginUidStr(QStringLiteral("10001"));
    constexpr int kNotices = 2000;
    for (int n = 1; n <= kEarlierBenchNotices; ++n)
        pushBenchNotice(n);
    auto *pushedList = new QZ_PushMsgViewController;
    auto *noticeNavigation = new QZ_NavigationController(pushedList, &window);
    noticeNavigation->resize(window.size());
    noticeNavigation->show();
    Case pushed{"notices: 2,000 pushed while the list is open", {}};
    for (int n = kEarlierBenchNotices + 1; n <= kEarlierBenchNotices + kNotices; ++n)
        pushed.steps.push_back([n] { pushBenchNotice(n); });
    double longestPush = 0;
    met &= run(pushed, &longestPush);
    const qsizetype pushedRows = pushedList->mMsgArr().size();
    std::printf("  rows listed: %lld, the longest push %.2f ms (goal %.0f ms)\n", qint64(pushedRows), longestPush, kGoalPushMsecs);
    met &= pushedRows == kEarlierBenchNotices + kNotices && longestPush <= kGoalPushMsecs;
    delete noticeNavigation;
    QZ_PushMsgViewController *pagedList = nullptr;
    Case paged{"notices: 2,000 stored read to their end", {[&] {
                   pagedList = new QZ_PushMsgViewController;
                   noticeNavigation = new QZ_NavigationController(pagedList, &window);
                   noticeNavigation->resize(window.size());
                   noticeNavigation->show();
               }}};
    for (int page = 0; page <= kNotices / QZ_PushMsgViewController::kPageSize; ++page)
        paged.steps.push_back([&] {
            pagedList->table()->scrollToRow(pagedList->numberOfRows() - 1);
            if (QPushButton *more = pagedList->moreRow())
                more->click();
        });
    met &= run(paged);
    std::printf("  rows read: %lld\n", qint64(pagedList->mMsgArr().size()));
    met &= pagedList->mMsgArr().size() == kNotices;
    delete noticeNavigation;
    // A megabyte of text in a second-family row, repainted as every scroll frame repaints it.
    QZ_RX27Message longMessage;
    longMessage.lastUpdatedTime = QStringLiteral("2026-12-01 08:00:00");
    longMessage.message = QString(1000000, QLatin1Char('x'));
    auto *messageRow = new QZ_RX27MsgTableViewCell(&window);
    messageRow->setGeometry(0, 0, window.width(), QZ_RX27MsgTableViewCell::kHeight);
    messageRow->showMessage(longMessage);
    messageRow->show();
    auto *contactRow = new QZ_RX27ContactTableViewCell(QSize(window.width(), 50), &window);
    contactRow->move(0, QZ_RX27MsgTableViewCell::kHeight);
    contactRow->showName(longMessage.message, longMessage.message, {});
    contactRow->show();
    QCoreApplication::processEvents();
    met &= run({"rx27: a 1 MB message and name, the window repainted", {[&] { window.repaint(); }}});
    delete messageRow;
    delete contactRow;
    met &= runScriptAlertFlood(window);
    met &= runStreamCases(dir);
    printVerdict(met, "every case at most %.0f MiB and %.0f ms, a pushed notice %.0f ms, a page's alert flood %.0f MiB more",
                kGoalMiB, kGoalMsecs, kGoalPushMsecs, kGoalFloodGrowthMiB);
    QZ_KeyWindow::setWindow(nullptr);
    return 0;
}
