/*
 * Plays what happens to the simulated watches: steps along a route, fence crossings, battery and
 * strap reports, SIM and membership changes, and going offline. Timers and direct calls change the
 * record in the shared DevServerWorld first, then push the result to the connections of the
 * guardians concerned. Position changes meet in reportFrom(), which also judges the fence, while
 * reports without movement go through reportNow(). A separate path runs through the server's
 * interceptor, which answers for an offline watch. The world should hold its watches before
 * construction, because timers are made for those present at that moment.
 */
#include "DevServerWorldEvents.h"

#include "DevServer.h"
#include "DevServerAccountWords.h"
#include "DevServerLatestDataWords.h"
#include "DevServerMemberNotices.h"
#include "DevServerPeoplePlaces.h"
#include "DevServerReport.h"
#include "DevServerWire.h"
#include "QZ_Clock.h"
#include "QZ_Timer.h"

#include <algorithm>

namespace {
constexpr qint64 kDefaultPeriodMs = 60 * 1000;

// Ray casting over [latitude, longitude] vertices, the order the fence object carries them in.
bool inside(const QVariantList &polygon, double lat, double lon)
{
    bool in = false;
    // j trails i and starts at the last vertex, so the closing edge is tested without repeating
    // the first vertex. An empty polygon makes no pass and counts as outside.
    for (qsizetype i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const QVariantList a = polygon.at(i).toList();
        const QVariantList b = polygon.at(j).toList();
        const double aLat = a.value(0).toDouble(), aLon = a.value(1).toDouble();
        const double bLat = b.value(0).toDouble(), bLon = b.value(1).toDouble();
        // The first test also guards the division: it holds only when the two longitudes differ.
        // For the square (0,0), (0,10), (10,10), (10,0) and the point (5,5), two edges span
        // longitude 5; they cross it at latitudes 0 and 10, only 5 < 10 holds, and the single flip
        // means inside. At latitude 12 neither holds, so the point is outside.
        if ((aLon > lon) != (bLon > lon) && lat < (bLat - aLat) * (lon - aLon) / (bLon - aLon) + aLat)
            in = !in;
    }
    return in;
}

QVariantList fencePolygon(const QVariantMap &fence)
{
    // Only the first geometry is used. A missing key at any level ends in an empty list, which
    // reportFrom() treats as no fence.
    return fence.value(QStringLiteral("geometries")).toList().value(0).toMap().value(QStringLiteral("coordinates")).toList();
}

// Words whose request must reach the watch itself: a watch command, the code it shows, a locate
// order, and every change of its settings.
bool reachesTheWatch(const QString &word)
{
    return word == QLatin1String("CMD") || word == QLatin1String("G_TRACKER_VALIDATION_CODE")
           || word == QLatin1String("SET_LOCATE_ACTION") || word.startsWith(QLatin1String("S_"))
           || word.startsWith(QLatin1String("M_"));
}
} // namespace

DevServerWorldEvents::DevServerWorldEvents(DevServer &server, DevServerAccountWords &accounts,
                                           DevServerLatestDataWords &latestData)
    : QObject(&server)
    , mServer(server)
    , mAccounts(accounts)
    , mLatestData(latestData)
{
    mServer.setInterceptor([this](const DevServerFrame &frame) {
        const QByteArray answer = offlineAnswer(frame.word(), frame.payload);
        return answer.isEmpty() ? QByteArrayList{} : QByteArrayList{answer};
    });
    restartTimers();
}

DevServerWorldEvents::~DevServerWorldEvents()
{
    // The interceptor captures this, so it has to leave the server before the object is gone.
    mServer.setInterceptor({});
}

void DevServerWorldEvents::setEnabled(Event event, bool on)
{
    if (on)
        mOff.remove(int(event));
    else
        mOff.insert(int(event));
    // Only Moving owns timers; the other two switches are read at the moment of a report and need
    // no restart.
    if (event == Event::Moving)
        restartTimers();
}

void DevServerWorldEvents::setPeriodMs(qint64 periodMs)
{
    // A negative period becomes 0, which hands the choice back to the routes.
    mPeriodMs = qMax<qint64>(0, periodMs);
    restartTimers();
}

qint64 DevServerWorldEvents::periodOf(const QString &imei) const
{
    if (mPeriodMs > 0)
        return mPeriodMs;
    const qint64 seconds = mServer.world().description(imei).value("route").toMap().value("periodSeconds").toLongLong();
    // A route with "periodSeconds" 30 gives 30000 ms; a missing, zero or negative value gives the
    // default minute.
    return seconds > 0 ? seconds * 1000 : kDefaultPeriodMs;
}

void DevServerWorldEvents::restartTimers()
{
    // Rebuilding starts each watch on a full period again. mRouteIndex is left alone, so a watch
    // goes on from the point it had reached.
    qDeleteAll(mTimers);
    mTimers.clear();
    if (!isEnabled(Event::Moving))
        return;
    for (const QString &imei : mServer.world().imeis()) {
        if (mServer.world().description(imei).value("route").toMap().value("points").toList().isEmpty())
            continue;
        auto *timer = new QZ_Timer(this);
        connect(timer, &QZ_Timer::timeout, this, [this, imei] { step(imei); });
        timer->start(periodOf(imei));
        mTimers.insert(imei, timer);
    }
}

void DevServerWorldEvents::step(const QString &imei)
{
    const QVariantList points = mServer.world().description(imei).value("route").toMap().value("points").toList();
    if (points.isEmpty())
        return;
    // An unseen watch reads as index 0, so the first step goes to the second point. Three points
    // are visited as 1, 2, 0, 1; a route of one point stays at 0.
    const int next = (mRouteIndex.value(imei) + 1) % points.size();
    const QVariantList point = points.at(next).toList();
    if (mServer.world().latestData(imei).isEmpty() || isOffline(imei)) // an offline watch reports nothing
        return;
    // Stored only after the offline check above, so a watch that comes back continues with the
    // next point instead of skipping those its timer passed over meanwhile.
    mRouteIndex.insert(imei, next);
    const int drop = mServer.world().description(imei).value("route").toMap().value("batteryDropPerStep").toInt();
    reportFrom(imei, point.value(0).toDouble(), point.value(1).toDouble(), isEnabled(Event::BatteryFall) ? drop : 0);
}

void DevServerWorldEvents::moveTo(const QString &imei, double lat, double lon)
{
    // The route index is not touched: the next timed step returns the watch to its route. The
    // battery drop is 0 because this is no route step.
    if (!mServer.world().latestData(imei).isEmpty() && !isOffline(imei))
        reportFrom(imei, lat, lon, 0);
}

void DevServerWorldEvents::reportFrom(const QString &imei, double lat, double lon, int batteryDrop)
{
    DevServerWorld &world = mServer.world();
    QVariantMap report = world.latestData(imei);
    // The old position must be read before the report is replaced below; the fence check compares
    // it with the new one.
    const double wasLat = DevServerReport::latitude(report);
    const double wasLon = DevServerReport::longitude(report);
    const QDateTime now = QZ_Clock::now();

    report = DevServerReport::moved(report, lat, lon, now);
    // Clamped at 0: a battery at 3 with a drop of 5 reports 0.
    if (batteryDrop > 0)
        report = DevServerReport::withBattery(report, qMax(0, DevServerReport::battery(report) - batteryDrop));
    // Stored before the push, since latestDataPush() is given the IMEI and not the new report.
    world.setLatestData(imei, report);
    pushToGuardiansOf(imei, mLatestData.latestDataPush(imei));

    const QVariantMap fence = world.description(imei).value("fence").toMap();
    const QVariantList polygon = fencePolygon(fence);
    // Fewer than three vertices enclose no area, so there is nothing to cross.
    if (!isEnabled(Event::FenceAlarm) || polygon.size() < 3)
        return;
    const bool wasIn = inside(polygon, wasLat, wasLon);
    const bool isIn = inside(polygon, lat, lon);
    // Only a change of side alarms. A jump from one side of the fence to the other, both ends
    // outside, stays silent.
    if (wasIn == isIn)
        return;
    const QString name = fence.value("name").toString();
    const QString content = (isIn ? QStringLiteral("进入了") : QStringLiteral("离开了")) + name;
    pushToGuardiansOf(imei, DevServerPeoplePlaces::fenceAlarmPush(imei, content, now.toString(QStringLiteral("yyyyMMddHHmmss"))));
}

void DevServerWorldEvents::pressSos(const QString &imei)
{
    const QVariantMap report = mServer.world().latestData(imei);
    if (report.isEmpty() || isOffline(imei))
        return;
    const QString address = report.value(QStringLiteral("lct")).toMap().value(QStringLiteral("address")).toString();
    pushToGuardiansOf(imei, DevServerLatestDataWords::memberNoticePush(DevServerMemberNotices::sosNoticeAt(
                                imei, QZ_Clock::now(), DevServerReport::latitude(report), DevServerReport::longitude(report), address)));
}

void DevServerWorldEvents::reportNow(const QString &imei, const std::function<QVariantMap(QVariantMap)> &change)
{
    DevServerWorld &world = mServer.world();
    const QVariantMap report = world.latestData(imei);
    if (report.isEmpty() || isOffline(imei))
        return;
    world.setLatestData(imei, change(report));
    pushToGuardiansOf(imei, mLatestData.latestDataPush(imei));
}

void DevServerWorldEvents::reportBattery(const QString &imei, int percent)
{
    reportNow(imei, [percent](QVariantMap report) { return DevServerReport::withBattery(std::move(report), percent); });
}

void DevServerWorldEvents::reportStrap(const QString &imei, bool takenOff)
{
    reportNow(imei, [takenOff](QVariantMap report) { return DevServerReport::withStrapTakenOff(std::move(report), takenOff); });
}

void DevServerWorldEvents::changeSim(const QString &imei, const QString &number)
{
    QVariantMap wearer = mServer.world().wearer(imei);
    if (wearer.isEmpty())
        return;
    wearer.insert(QStringLiteral("mobile"), number);
    mServer.world().setWearer(wearer);
    pushToGuardiansOf(imei, "TRACKER_CHANGED_SIM&" + DevServerWire::json(QVariantMap{{"imei", imei}, {"sim", number}}));
}

bool DevServerWorldEvents::removeMember(const QString &loginName, const QString &imei)
{
    auto account = mServer.world().account(loginName);
    if (!account || !account->imeis.contains(imei))
        return false;
    // Edits the copy that account() returned; updateAccount() writes it back. memberOf is cleared
    // as well, so that it keeps naming only bound watches.
    account->imeis.removeAll(imei);
    account->memberOf.removeAll(imei);
    mServer.world().updateAccount(*account);
    // The server's text names the watch "null"; the phone puts the watch's name there.
    pushMembership(loginName, 1, imei, QStringLiteral("您已被管理员移出null"));
    return true;
}

bool DevServerWorldEvents::makeAdministrator(const QString &loginName, const QString &imei)
{
    auto account = mServer.world().account(loginName);
    if (!account || !account->imeis.contains(imei))
        return false;
    // Being bound without standing in memberOf is what makes an administrator in wearersOf().
    // Other guardians of the watch keep the role they had.
    account->memberOf.removeAll(imei);
    mServer.world().updateAccount(*account);
    pushMembership(loginName, 2, imei, QStringLiteral("您已成为null的管理员"));
    return true;
}

void DevServerWorldEvents::pushMembership(const QString &loginName, int action, const QString &imei, const QString &desc)
{
    const QByteArray payload = "P_WADC&" + DevServerWire::json(QVariantMap{{"action", action}, {"imei", imei}, {"desc", desc}});
    // Looked up by login name and not by binding: after removeMember() the guardian is no longer
    // bound, and pushToGuardiansOf() would pass over the one who must hear it.
    for (int connection : mAccounts.connectionsOf(loginName))
        mServer.pushTo(connection, payload);
}

void DevServerWorldEvents::pushToGuardiansOf(const QString &imei, const QByteArray &payload)
{
    for (const DevServerWorld::Account &account : mServer.world().accounts())
        if (account.imeis.contains(imei))
            for (int connection : mAccounts.connectionsOf(account.loginName))
                mServer.pushTo(connection, payload);
}

void DevServerWorldEvents::setOffline(const QString &imei, bool offline)
{
    if (offline)
        mOffline.insert(imei);
    else
        mOffline.remove(imei);
    QVariantMap product = mServer.world().product(imei);
    // A watch without product data stays without; inserting "online" alone would leave a record
    // holding nothing else.
    if (!product.isEmpty()) {
        product.insert(QStringLiteral("online"), offline ? 0 : 1);
        mServer.world().setProduct(imei, product);
    }
}

QByteArray DevServerWorldEvents::offlineAnswer(const QString &word, const QByteArray &payload) const
{
    if (mOffline.isEmpty() || !reachesTheWatch(word))
        return {};
    const QString text = QString::fromUtf8(payload);
    // The IMEI is searched for anywhere in the payload, so no knowledge of each word's field
    // layout is needed.
    const auto named = std::find_if(mOffline.cbegin(), mOffline.cend(),
                                    [&text](const QString &imei) { return text.contains(imei); });
    if (named == mOffline.cend())
        return {};
    // The field after the first "&" is echoed back. "CMD&17&..." is answered "ACM&2&17&<imei>",
    // and a word S_X with the same field "R_S_X&W001&17&" plus the text. Without an "&" the echo
    // is empty.
    const QString echo = text.section(QLatin1Char('&'), 1, 1);
    if (word == QLatin1String("CMD"))
        return DevServerWire::reply(QStringLiteral("ACM"), QStringLiteral("2"), echo, named->toUtf8());
    return DevServerWire::reply(QStringLiteral("R_") + word, QStringLiteral("W001"), echo,
                                QStringLiteral("该手表不在线").toUtf8());
}
