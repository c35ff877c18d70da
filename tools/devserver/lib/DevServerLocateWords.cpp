/*
 * Simulates a watch that locates on request, either once after a delay or repeatedly while
 * connections keep asking. A locate command is acknowledged at once and its report follows from a
 * one-shot timer; a locate action starts one repeating timer per watch, whose ticks walk it round
 * a square. Both paths end in freshReport(), which writes the moved report into the world and then
 * builds the push from it. The hashes of askers, timers, homes and steps are keyed by imei and
 * cleared together when the last asker leaves.
 */
#include "DevServerLocateWords.h"

#include "DevServer.h"
#include "DevServerLatestDataWords.h"
#include "DevServerReport.h"
#include "DevServerSettingsWords.h"
#include "DevServerWorldEvents.h"
#include "QZ_Clock.h"
#include "QZ_Timer.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
// The watch walks a small square from where it stood when first asked.
constexpr int kSquare[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// Numbers and texts are both accepted, so "locate":1 and "locate":"1" read the same.
QString textOf(const QJsonValue &value)
{
    return value.isDouble() ? QString::number(qint64(value.toDouble())) : value.toString();
}
} // namespace

DevServerLocateWords::DevServerLocateWords(DevServer &server, DevServerSettingsWords &settings,
                                           DevServerLatestDataWords &latestData, DevServerWorldEvents &events)
    : QObject(&server), mServer(server), mSettings(settings), mLatestData(latestData), mEvents(events)
{
    server.on(QStringLiteral("CMD"), [this](const DevServerFrame &frame) { return watchCommand(frame); });
    server.on(QStringLiteral("SET_LOCATE_ACTION"), [this](const DevServerFrame &frame) { return locateAction(frame); });
}

QByteArrayList DevServerLocateWords::watchCommand(const DevServerFrame &frame)
{
    // CMD&<id>&<imei>&vq*cxwz*<imei>*
    const QString imei = frame.field(2);
    // "vq*cxwz*123*" splits into "vq", "cxwz", "123" and "", so the command is item 1. value()
    // gives "" when there are too few items, which sends the frame on to the settings words.
    const QStringList items = frame.field(3, true).split(QLatin1Char('*'));
    if (items.value(1) != QLatin1String("cxwz") || mServer.world().latestData(imei).isEmpty())
        return mSettings.watchCommand(frame);
    const int connection = frame.connectionId;
    auto *located = new QZ_Timer(this);
    located->setSingleShot(true);
    // The timer fires after this call has returned, so the imei and connection are captured by
    // value and not through the frame. Whether the watch is offline is asked only then, since it
    // may have gone offline after the acknowledgement.
    connect(located, &QZ_Timer::timeout, this, [this, located, imei, connection] {
        located->deleteLater();
        if (!mEvents.isOffline(imei))
            mServer.pushTo(connection, freshReport(imei, mSteps.value(imei)));
    });
    located->start(kLocateAnswerMs);
    return {"ACM&0&" + frame.field(1).toUtf8() + "&" + imei.toUtf8() + "&cxwz"};
}

QByteArrayList DevServerLocateWords::locateAction(const DevServerFrame &frame)
{
    const QJsonObject para = QJsonDocument::fromJson(frame.field(2, true).toUtf8()).object();
    const QString imei = textOf(para.value(QStringLiteral("imei")));
    if (mServer.world().latestData(imei).isEmpty())
        return {};
    // Any value other than "1", a missing one included, counts as a stop.
    if (textOf(para.value(QStringLiteral("locate"))) != QLatin1String("1")) {
        QSet<int> &asking = mAsking[imei];
        asking.remove(frame.connectionId);
        // The operator[] above may have just created an empty set. It has to be removed, because
        // isLocating() only tests whether the key exists. take() gives null when no timer runs,
        // and deleting null does nothing.
        if (asking.isEmpty()) {
            mAsking.remove(imei);
            delete mTimers.take(imei);
            mHomes.remove(imei);
            mSteps.remove(imei);
        }
        return {};
    }
    mAsking[imei].insert(frame.connectionId);
    // A second connection joins the running walk without restarting its timer. The period is read
    // only here, so a changed period takes effect with the next walk.
    if (!mTimers.contains(imei)) {
        auto *timer = new QZ_Timer(this);
        connect(timer, &QZ_Timer::timeout, this, [this, imei] { tick(imei); });
        timer->start(mPeriodMs);
        mTimers.insert(imei, timer);
    }
    return {freshReport(imei, mSteps.value(imei))};
}

QByteArray DevServerLocateWords::freshReport(const QString &imei, int step)
{
    DevServerWorld &world = mServer.world();
    const QVariantMap report = world.latestData(imei);
    // The home is kept because the world's report is overwritten at each step; measuring from the
    // latest report would make the offsets add up and the watch drift away.
    if (!mHomes.contains(imei))
        mHomes.insert(imei, {DevServerReport::latitude(report), DevServerReport::longitude(report)});
    const QPointF home = mHomes.value(imei);
    // Steps wrap round the four corners: step 5 gives corner 1, {1, 0}, which is 0.0003 degrees of
    // latitude, about 33 metres, north of home.
    const int *corner = kSquare[step % 4];
    world.setLatestData(imei, DevServerReport::moved(report, home.x() + corner[0] * kStepDegrees,
                                                     home.y() + corner[1] * kStepDegrees, QZ_Clock::now()));
    return mLatestData.latestDataPush(imei);
}

void DevServerLocateWords::tick(const QString &imei)
{
    // The timer keeps running while the watch is offline but the step stands still, so the walk
    // resumes at the next corner.
    if (mEvents.isOffline(imei))
        return;
    const int step = mSteps.value(imei) + 1;
    mSteps.insert(imei, step);
    const QByteArray push = freshReport(imei, step);
    for (int connection : mAsking.value(imei))
        mServer.pushTo(connection, push);
}
