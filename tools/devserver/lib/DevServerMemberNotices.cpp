/*
 * Makes up a watch's recent notices from a fixed weekly pattern of events and pushes them to a
 * phone shortly after its login answer goes out. frameLogged spots that answer in the server's log
 * signal, waits, finds the account on the connection and sends what noticesOf returns for its
 * first watch. No notice is stored: they follow from the watch, the date and the clock, so the
 * same event has the same id at a later login.
 */
#include "DevServerMemberNotices.h"

#include "DevServer.h"
#include "DevServerAccountWords.h"
#include "DevServerLatestDataWords.h"
#include "QZ_Clock.h"
#include "QZ_Timing.h"

namespace {
// The slot must stay below 10 and differ between events that can share a day, because noticeOf
// makes it the last digit of the id.
struct NoticeEvent {
    int slot; // part of the id: one event of a kind a day
    QTime at;
    const char *functionName;
    const char *content;
    const char *address; // empty: not placed
    double latitude;
    double longitude;
};
const char kNoticeSchool[] = "深圳市福田区福中三路";
// Kept in time order, since noticesOf reads a day's events from the back to get the newest first.
const NoticeEvent kSchoolDayNotices[] = {
    {1, QTime(7, 48), "到校提醒", "小明已到达学校", kNoticeSchool, 22.5431, 114.0580},
    {2, QTime(16, 36), "离校提醒", "小明已离开学校", kNoticeSchool, 22.5431, 114.0580},
    {3, QTime(16, 41), "安全区域", "小明离开了安全区域", "深圳市福田区福中路", 22.5447, 114.0561}};
const NoticeEvent kLowBattery = {4, QTime(20, 18), "低电提醒", "手表电量低于20%", "", 0, 0};
const NoticeEvent kWeekendSos = {5, QTime(15, 6), "SOS求救", "手表发出了SOS求救", "深圳市福田区莲花山公园", 22.5537, 114.0573};

QVariantMap placedNotice(const QString &imei, const QVariant &id, const QDateTime &at, const NoticeEvent &event,
                         const QString &address, double latitude, double longitude)
{
    // A notice without an address is sent with position 0, 0, whatever coordinates came in.
    const bool placed = !address.isEmpty();
    return {{QStringLiteral("id"), id},
            {QStringLiteral("imei"), imei},
            {QStringLiteral("type"), 1},
            {QStringLiteral("functionName"), QString::fromUtf8(event.functionName)},
            {QStringLiteral("title"), QString::fromUtf8(event.functionName)},
            {QStringLiteral("content"), QString::fromUtf8(event.content)},
            {QStringLiteral("address"), address},
            {QStringLiteral("latitude"), placed ? latitude : 0.0},
            {QStringLiteral("longitude"), placed ? longitude : 0.0},
            // Milliseconds as the server writes them.
            {QStringLiteral("operationTime"), QString::number(at.toMSecsSinceEpoch())}};
}

QVariantMap noticeOf(const QString &imei, const QDate &day, const NoticeEvent &event)
{
    // On 1 January 2026, Julian day 2461042, the low battery event in slot 4 gets 61042 * 10 + 4 =
    // 610424. The modulo keeps the id well within an int.
    return placedNotice(imei, int(day.toJulianDay() % 100000) * 10 + event.slot, QDateTime(day, event.at), event,
                        QString::fromUtf8(event.address), event.latitude, event.longitude);
}
} // namespace

DevServerMemberNotices::DevServerMemberNotices(DevServer &server, DevServerAccountWords &accounts)
    : QObject(&server), mServer(server), mAccounts(accounts)
{
    connect(&server, &DevServer::frameLogged, this, &DevServerMemberNotices::frameLogged);
}

QList<QVariantMap> DevServerMemberNotices::noticesOf(const QString &imei, const QDateTime &now)
{
    // Walked back from today, newest first, then handed over oldest first as the watch sent them.
    QList<QVariantMap> newestFirst;
    // A full week holds 19 or 20 events: fifteen on school days, one SOS and three or four flat
    // batteries. So 35 notices reach back into a second week, and the walk ends because each week
    // adds some.
    for (QDate day = now.date(); newestFirst.size() < kNoticeCount; day = day.addDays(-1)) {
        QList<const NoticeEvent *> events;
        if (day.dayOfWeek() <= Qt::Friday) {
            for (const NoticeEvent &event : kSchoolDayNotices)
                events << &event;
        } else if (day.dayOfWeek() == Qt::Saturday) {
            events << &kWeekendSos;
        }
        // The watch runs flat every other evening.
        if (day.toJulianDay() % 2 == 0)
            events << &kLowBattery;
        // The count is checked again here because the limit can fall in the middle of a day. An
        // event set for exactly now or later today is left out.
        for (auto it = events.crbegin(); it != events.crend() && newestFirst.size() < kNoticeCount; ++it)
            if (QDateTime(day, (*it)->at) < now)
                newestFirst << noticeOf(imei, day, **it);
    }
    return {newestFirst.crbegin(), newestFirst.crend()};
}

QVariantMap DevServerMemberNotices::sosNoticeAt(const QString &imei, const QDateTime &at, double latitude,
                                                double longitude, const QString &address)
{
    // Minutes since the epoch lie far above the day-and-kind ids of the week's notices.
    return placedNotice(imei, at.toSecsSinceEpoch() / 60, at, kWeekendSos, address, latitude, longitude);
}

void DevServerMemberNotices::frameLogged(int connectionId, bool incoming, const QByteArray &payload)
{
    if (incoming || !payload.startsWith("ARE&0&"))
        return;
    // The account is looked up after the delay, so what counts is who holds the connection then,
    // not at login.
    QZ_Timing::singleShot(kDelayMs, this, [this, connectionId] {
        for (const DevServerWorld::Account &account : mServer.world().accounts()) {
            // An account without a watch is passed over; the first match that has one gets the
            // notices and ends the search.
            if (!mAccounts.connectionsOf(account.loginName).contains(connectionId) || account.imeis.isEmpty())
                continue;
            for (const QVariantMap &notice : noticesOf(account.imeis.first(), QZ_Clock::now()))
                mServer.pushTo(connectionId, DevServerLatestDataWords::memberNoticePush(notice));
            return;
        }
    });
}
