// Hostile pictures and place lists through the real paths, each case on the main thread as the
// application meets it: a 522 KB-class SVGZ head image from the device server, 13 SVGZ map tiles
// and a 64-pixel PNG whose header claims 60,000 x 60,000 through the web-image loader's decoder,
// and a geocoder reply of 25,000 places read by the query and listed by the search screen. Prints
// and latest-data pushes that each save a watch's home-school configuration into a preferences
// file holding a megabyte of other values (2,000 that change it, 50,000 that do not). Prints
// each case's peak resident memory (the process's high-water mark, reset before the case) and
// its longest main-thread block, against the goal: at most 300 MiB and 100 ms.
#include "BenchWorld.h"
#include "QZ_Geocoder.h"
#include "QZ_HttpMapTileSource.h"
#include "QZ_KeyWindow.h"
#include "QZ_MapSearchViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_NominatimQuery.h"
#include "QZ_Notifier.h"
#include "QZ_Preferences.h"
#include "QZ_RecordingNotifier.h"
#include "QZ_SocketWearerAvatar.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
constexpr double kGoalMiB = 300;
constexpr double kGoalMsecs = 100;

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

QByteArray placesReply(int count)
{
    QByteArray reply = "[";
    for (int i = 0; i < count; ++i)
        reply += QByteArray(i ? "," : "") + R"({"lat":"22.55","lon":"114.05","name":"place )" + QByteArray::number(i)
                 + R"(","display_name":"place, Futian, Shenzhen","osm_type":"node","osm_id":)" + QByteArray::number(i + 1)
                 + R"(,"address":{"city":"Shenzhen"}})";
    return reply + "]";
}

double peakMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return -1;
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

// The steps of one case, each a main-thread block of its own (the event loop runs between them).
struct Case {
    const char *name;
    std::vector<std::function<void()>> steps;
};

bool run(const Case &measured)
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
    return met;
}

// The search screen's geocoder answers every text with the place list of one reply.
class ReplyGeocoder : public QZ_Geocoder {
public:
    QByteArray reply;
    void inputTips(const QString &, QObject *, Suggestions answer) override { answerFromReply(std::move(answer)); }
    void autocomplete(const QString &, QObject *, Suggestions answer) override { answerFromReply(std::move(answer)); }
    void geocode(const QString &, QObject *, Place) override {}
    void reverseGeocode(const QGeoCoordinate &, int, QObject *, Place) override {}
    void lookUpPlace(const QString &, QObject *, Place) override {}
    void searchNearby(const QGeoCoordinate &, int, const QString &, QObject *, Suggestions) override {}

private:
    void answerFromReply(Suggestions answer)
    {
        QZ_NominatimQuery *query = QZ_NominatimQuery::search(QStringLiteral("place"), false);
        query->forceResult(reply);
        QObject::connect(query, &QZ_HttpJob::finished, query, [query, answer = std::move(answer)] {
            QList<QZ_PlaceSuggestion> suggestions;
            for (const QZ_NominatimQuery::Place &place : query->places())
                suggestions.append({place.name, place.displayName, place.coordinate, place.displayName, {}});
            answer(true, suggestions, {});
            query->deleteLater();
        });
        query->start();
    }
};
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
    QWidget window;
    window.resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
    QZ_KeyWindow::setWindow(&window);
    window.show();

    const QByteArray headBomb = svgzBomb(256 * 1024 * 1024);
    const QByteArray tileBomb = svgzBomb(64 * 1024 * 1024);
    const QByteArray claiming = pngClaiming60000();
    ReplyGeocoder geocoder;
    geocoder.reply = placesReply(25000);
    QZ_Geocoder::install(&geocoder);

    std::printf("%-52s %14s %13s\n", "case", "peak memory", "longest block");
    bool met = true;
    met &= run({"head image: SVGZ from the device server", {[&] { QZ_SocketWearerAvatar::decodeHeadImage(headBomb); }}});
    Case tiles{"13 map tiles: SVGZ through the web-image loader", {}};
    for (int i = 0; i < 13; ++i)
        tiles.steps.push_back([&] { QZ_HttpMapTileSource::tileLimits().decode(tileBomb); });
    met &= run(tiles);
    met &= run({"web picture: PNG header claiming 60,000 x 60,000",
                {[&] { QZ_WebImageLimits().decode(claiming); }}});
    QZ_NavigationController *navigation = nullptr;
    QZ_MapSearchViewController *search = nullptr;
    met &= run({"place list: 25,000 places, read and listed",
                {[&] {
                     search = new QZ_MapSearchViewController;
                     navigation = new QZ_NavigationController(search, &window);
                     navigation->resize(window.size());
                     navigation->show();
                 },
                 [&] {
                     search->searchField()->setText(QStringLiteral("place"));
                     search->textFieldEditChanged();
                 },
                 [&] { QCoreApplication::sendPostedEvents(); },
                 [&] { search->repaint(); }}});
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
    std::printf("goal: every case at most %.0f MiB and %.0f ms: %s\n", kGoalMiB, kGoalMsecs, met ? "met" : "NOT met");
    QZ_Geocoder::install(nullptr);
    delete navigation;
    QZ_KeyWindow::setWindow(nullptr);
    return 0;
}
