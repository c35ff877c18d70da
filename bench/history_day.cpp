// One day's history track: the R_Q_LOCATION reply of 1,440 and of 5,000 points (one in twenty not
// fixed) decoded, filtered and drawn as dots on the history screen's map (then painted once),
// against QJsonDocument::fromJson of the same reply bytes. Prints both times per day and the ratio
// screen / fromJson (lower is better) of the medians of several alternating rounds.
#include "BenchVerdict.h"
#include "BenchTiming.h"
#include "QZ_HistoryLocationViewController.h"
#include "QZ_KeyWindow.h"
#include "QZ_MapView.h"
#include "QZ_SocketHistoryLoc.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr int kRounds = 7;
constexpr qint64 kRoundNanos = 300'000'000;
// This has to stay one of the sizes main loops over: the verdict takes its ratio from that pass,
// and goalRatio would otherwise keep its initial 0.
constexpr int kGoalPoints = 5000;
constexpr double kGoalRatio = 4;

// Points spread evenly over today from midnight. The offset is whole-second int arithmetic: 1,440
// points lie 60 s apart, while point 4,999 of 5,000 falls at 86,382 s, 23:59:42. The product i *
// 86400 would overflow an int beyond i = 24,855.
QString replyOf(int points)
{
    QString list;
    const QDateTime start(QDate::currentDate(), QTime(0, 0));
    for (int i = 0; i < points; ++i) {
        // Points 7, 27, 47 and so on get 0/0 coordinates, which makes 72 of 1,440 and 250 of
        // 5,000.
        const bool fixed = i % 20 != 7;
        // The cycles of 97 and 89 share no factor, so a latitude and longitude pair would repeat
        // only after 8,633 points and no two fixed points of a day coincide.
        const double lat = fixed ? 22.53 + (i % 97) * 0.0002 : 0;
        const double lon = fixed ? 114.05 + (i % 89) * 0.0002 : 0;
        if (i > 0)
            list += QLatin1Char(',');
        list += QStringLiteral("{\"time\":\"%1\",\"locateType\":%2,\"lat\":%3,\"lon\":%4}")
                    .arg(start.addSecs(i * 86400 / points).toString(QStringLiteral("yyMMddHHmmss")))
                    .arg(i % 3)
                    .arg(lat, 0, 'f', 6)
                    .arg(lon, 0, 'f', 6);
    }
    return QStringLiteral("R_Q_LOCATION&0&20261214000000000&{\"list\":[") + list + QStringLiteral("]}");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
    QZ_KeyWindow::setWindow(&window);
    QZ_HistoryLocationViewController screen;
    screen.resize(window.size());
    screen.loadViewIfNeeded();
    QImage target(screen.size(), QImage::Format_ARGB32_Premultiplied);

    double goalRatio = 0;
    for (int points : {1440, 5000}) {
        const QString payload = replyOf(points);
        // Everything from the fourth field on is the JSON. It is cut out and converted to UTF-8
        // here, outside the timing, whereas the screen's side starts from the whole reply string.
        const QByteArray body = payload.section(QLatin1Char('&'), 3).toUtf8();
        std::vector<double> screenTimes;
        std::vector<double> jsonTimes;
        for (int round = 0; round < kRounds; ++round) {
            jsonTimes.push_back(nanosPerRun(kRoundNanos, [&] {
                const QJsonDocument document = QJsonDocument::fromJson(body);
                // A failed parse would return early and look fast, so it ends the run instead of
                // being timed.
                if (document.object().isEmpty())
                    std::abort();
            }));
            screenTimes.push_back(nanosPerRun(kRoundNanos, [&] {
                const QVariantMap para = QZ_SocketHistoryLoc::decodeHistoryLoc(payload).record.value(QStringLiteral("para")).toMap();
                screen.showDayPoints(para.value(QStringLiteral("locs")).toList());
                // Rendering into an image paints within the call, so the painting falls inside the
                // measured time without the window being shown.
                screen.mapView()->render(&target);
            }));
        }
        const double ours = median(screenTimes);
        const double json = median(jsonTimes);
        std::printf("day of %d points: decode, filter and draw %.3f ms, QJsonDocument::fromJson %.3f ms, ratio %.2f (%lld drawn)\n",
                    points, ours / 1e6, json / 1e6, ours / json, qlonglong(screen.mAllPointsArr().size()));
        // The 1,440-point day is printed for information and does not enter the verdict.
        if (points == kGoalPoints)
            goalRatio = ours / json;
    }
    printVerdict(goalRatio <= kGoalRatio, "at %d points, decode, filter and draw / fromJson <= %.0f (%.2f)", kGoalPoints,
                 kGoalRatio, goalRatio);
    return 0;
}
