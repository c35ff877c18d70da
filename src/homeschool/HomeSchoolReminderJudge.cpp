/*
 * Judges a watch's position and a time against a configuration record. positionStatus and
 * periodStatus each reduce their input to a small code, eventType looks the pair up in a table,
 * and isLogTypeInLogArray tells whether the day's log has already got that far. Times are compared
 * in the system time zone.
 */
#include "HomeSchoolReminderJudge.h"

#include "QZ_GeoArea.h"
#include "QZ_SocketKeys.h"

#include <QPointF>
#include <QTimeZone>

#include <array>

namespace {
std::optional<QPointF> placeOf(const QVariantMap &config, const QString &key)
{
    // Only a nested map counts as a place. A coordinate missing inside it reads as 0.
    const QVariant place = config.value(key);
    if (place.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap record = place.toMap();
    return QPointF(record.value(QStringLiteral("lat")).toDouble(), record.value(QStringLiteral("lon")).toDouble());
}

// The configured time of day, to the minute, on the given day.
QDateTime onDay(const QVariantMap &config, const QString &key, const QDate &day)
{
    const QDateTime configured = config.value(key).toDateTime();
    if (!configured.isValid())
        return {};
    // Only the clock time is used, in the system zone; the configured date and seconds are
    // dropped, so 08:00:45 counts as 08:00:00.
    const QTime time = configured.toTimeZone(QTimeZone::systemTimeZone()).time();
    return QDateTime(day, QTime(time.hour(), time.minute()), QTimeZone::systemTimeZone());
}
} // namespace

int HomeSchoolReminderJudge::positionStatus(const QVariantMap *config, double lat, double lon)
{
    if (!config)
        return Undetermined;
    const std::optional<QPointF> home = placeOf(*config, QZ_SocketKeys::kHomePostion);
    const std::optional<QPointF> school = placeOf(*config, QZ_SocketKeys::kSchoolPosition);
    if (!home || !school)
        return Undetermined;
    const double deviation = config->value(QStringLiteral("deviation")).toDouble();
    // A deviation that is missing, not a number or below 1 falls back to 100 metres.
    const double radius = deviation >= 1 ? deviation : kDefaultRadiusMeters;
    const QPointF at(lat, lon);
    const double toHome = QZ_GeoArea::distanceMeters(at, *home);
    const double toSchool = QZ_GeoArea::distanceMeters(at, *school);
    // Only the nearer place is tested, and a tie goes to school. With a radius of 100, 80 m from
    // home and 60 m from school is AtSchool; exactly 100 m is already outside.
    if (toHome < toSchool)
        return toHome < radius ? AtHome : Elsewhere;
    return toSchool < radius ? AtSchool : Elsewhere;
}

int HomeSchoolReminderJudge::periodStatus(const QVariantMap *config, const QDateTime &time)
{
    if (!config || !time.isValid())
        return NoPeriod;
    const QDateTime local = time.toTimeZone(QTimeZone::systemTimeZone());
    const QDateTime schoolStart = onDay(*config, QStringLiteral("reachSchoolTime"), local.date());
    const QDateTime schoolEnd = onDay(*config, QStringLiteral("leaveSchoolTime"), local.date());
    const QDateTime homeTime = onDay(*config, QStringLiteral("reachHomeTime"), local.date());
    if (!schoolStart.isValid() || !schoolEnd.isValid() || !homeTime.isValid())
        return NoPeriod;
    // Each limit belongs to the period before it: with school starting at 08:00, 08:00:00 is
    // BeforeSchool and 08:00:01 is SchoolHours.
    if (local <= schoolStart)
        return BeforeSchool;
    if (local <= schoolEnd)
        return SchoolHours;
    return local <= homeTime ? AfterSchool : AfterHomeTime;
}

bool HomeSchoolReminderJudge::isInFrequency(const QVariantMap &config, const QDateTime &date)
{
    if (!date.isValid())
        return false;
    const int index = date.toTimeZone(QTimeZone::systemTimeZone()).date().dayOfWeek() - 1; // Monday 0
    const QString frequency = config.value(QStringLiteral("frequency")).toString();
    // A text too short to reach the weekday means no reminder. In "1111100" Saturday has index 5,
    // a "0", so it is off.
    if (frequency.size() <= index)
        return false;
    const QChar day = frequency.at(index).toUpper();
    return (day >= u'1' && day <= u'9') || day == u'Y' || day == u'T';
}

std::optional<int> HomeSchoolReminderJudge::eventType(int position, int period)
{
    // Rows: period 0 to 3; columns: at home, elsewhere, at school; -1 for none.
    static constexpr std::array<std::array<int, 3>, 4> table{{{NotAtSchoolYet, NotAtSchoolYet, ReachedSchool},
                                                              {Late, Late, ReachedSchool},
                                                              {ReachedHome, OnTheWay, -1},
                                                              {ReachedHome, NotHome, NotHome}}};
    // Keeps the table index in range and also turns away Undetermined and NoPeriod.
    if (period < BeforeSchool || period > AfterHomeTime || position < AtHome || position > AtSchool)
        return std::nullopt;
    // AtSchool is 4 and AtHome 2, so at school during SchoolHours reads row 1, column 2:
    // ReachedSchool.
    const int type = table[size_t(period)][size_t(position - AtHome)];
    return type < 0 ? std::nullopt : std::optional<int>(type);
}

bool HomeSchoolReminderJudge::isLogTypeInLogArray(int type, const QVariantList &logArray)
{
    // With a 2 logged, types 0 to 2 count as present and 3 does not.
    for (const QVariant &event : logArray)
        if (event.toMap().value(QStringLiteral("logType")).toInt() >= type)
            return true;
    return false;
}
