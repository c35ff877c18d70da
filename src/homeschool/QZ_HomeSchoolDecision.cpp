#include "QZ_HomeSchoolDecision.h"

#include "QZ_GeoArea.h"
#include "QZ_HomeSchoolDates.h"
#include "QZ_HomeSchoolText.h"
#include "QZ_Localizable.h"
#include "QZ_NewHomeSchoolConfigModel.h"
#include "QZ_SocketKeys.h"

#include <array>

namespace {
constexpr double kDefaultRadiusMeters = 200;

bool in(int value, int from, int to)
{
    return value >= from && value <= to;
}

// An arrival at the home, named in the text. An event of the server's log comes without the home
// it names, and a home named plain "家" is no place called Home either: both read as just "home",
// which English words apart ("arrived home").
QString arrivedAt(const char *format, const HomeShoolEventInfo &event)
{
    const QString name = QZ_NewHomeSchoolConfigModel::safeGetDicStr(event.info, QStringLiteral("name"));
    if (name.isEmpty() || name == QStringLiteral("家"))
        return qzFillFormat(QZ_Localizable::text(format, "plain home"), {QZ_Localizable::text("家")});
    return qzFillFormat(QZ_Localizable::text(format), {name});
}

QString both(const char *first, const char *second)
{
    return qzFillFormat(QZ_Localizable::text("%@并且%@"), {QZ_Localizable::text(first), QZ_Localizable::text(second)});
}
} // namespace

int QZ_HomeSchoolDecision::periodStatus(const QZ_NewHomeSchoolConfigModel &config, const QDateTime &time)
{
    // A configuration with a bound that does not read has no part of the day at all.
    const std::optional<QZ_HomeSchoolPeriodBounds::Bounds> &bounds = config.periodBounds.of(config.homeSchoolTimeInfo);
    if (!time.isValid() || !bounds)
        return kNoPeriod;
    // The bounds fall on the time's own day, in the phone's time zone.
    const QTime ofDay = time.toLocalTime().time();
    for (int status = 0; status < int(bounds->size()); ++status)
        if (ofDay <= (*bounds)[size_t(status)])
            return status;
    return 5;
}

QZ_HomeSchoolDecision::PositionResult QZ_HomeSchoolDecision::positionStatus(const QZ_NewHomeSchoolConfigModel &config,
                                                                            const QVariantMap &record)
{
    const double radius = config.deviation == 0 ? kDefaultRadiusMeters : config.deviation;
    const QVariantMap loc = record.value(QZ_SocketKeys::kLoc).toMap();
    const QPointF here(loc.value(QStringLiteral("lat")).toDouble(), loc.value(QStringLiteral("lon")).toDouble());
    const auto placePoint = [](const QVariantMap &place) {
        return QPointF(place.value(QStringLiteral("latitude")).toDouble(), place.value(QStringLiteral("longitude")).toDouble());
    };
    const double school = QZ_GeoArea::distanceMeters(placePoint(config.schoolPostion), here);

    // The networks the watch saw: inside "loc", or beside it as the cache keeps them.
    QVariantList wifis = loc.value(QStringLiteral("wifis")).toList();
    if (wifis.isEmpty())
        wifis = record.value(QStringLiteral("wifis")).toList();
    QStringList seen;
    for (const QVariant &wifi : wifis)
        seen << QZ_NewHomeSchoolConfigModel::safeGetDicStr(wifi.toMap(), QStringLiteral("mac")).toLower();

    std::optional<QVariantMap> best;
    double bestDistance = 0;
    for (const QVariantMap &home : config.homePostionArray) {
        const QString mac =
            QZ_NewHomeSchoolConfigModel::safeGetDicStr(home, QStringLiteral("mac")).remove(QLatin1Char(':')).toLower();
        if (!mac.isEmpty() && seen.contains(mac)) {
            best = home;
            bestDistance = 0;
            continue;
        }
        const double distance = QZ_GeoArea::distanceMeters(placePoint(home), here);
        if (distance < radius && (!best || distance < bestDistance)) {
            best = home;
            bestDistance = distance;
        }
    }

    PositionResult result;
    if (best && school < radius)
        result.status = bestDistance < school ? AtHome : AtSchool;
    else if (best)
        result.status = AtHome;
    else
        result.status = school < radius ? AtSchool : Elsewhere;
    if (result.status == AtHome)
        result.home = best;
    return result;
}

std::optional<QZ_HomeSchoolDecision::Outcome> QZ_HomeSchoolDecision::decide(int period, int position, int last)
{
    const bool home = position == AtHome;
    const bool elsewhere = position == Elsewhere;
    const bool school = position == AtSchool;
    switch (period) {
    case 0:
        if (home && (last == 0 || last == 2))
            return Outcome{1, 0, false};
        if (elsewhere && in(last, 0, 1))
            return Outcome{2, 0, false};
        if (school && in(last, 0, 2))
            return Outcome{4, 0, false};
        break;
    case 1:
        if ((home || elsewhere) && in(last, 0, 2))
            return Outcome{3, 0, false};
        if ((home || elsewhere) && last == 4)
            return Outcome{5, 0, false};
        if (school && in(last, 0, 3))
            return Outcome{4, 0, false};
        if (school && last == 5)
            return Outcome{4, 1, false};
        break;
    case 2:
        if (home && in(last, 0, 6))
            return Outcome{7, 0, true};
        if (home && last == 8)
            return Outcome{7, 2, true};
        if (elsewhere && (in(last, 0, 3) || last == 7))
            return Outcome{8, 0, false};
        if (elsewhere && in(last, 4, 5))
            return Outcome{6, 0, false};
        if (school && in(last, 0, 3))
            return Outcome{10, 6, false};
        if (school && in(last, 5, 6))
            return Outcome{4, 6, false};
        if (school && in(last, 7, 8))
            return Outcome{10, 0, false};
        break;
    case 3:
        if ((home || elsewhere) && in(last, 0, 3))
            return Outcome{9, 6, false};
        if (home && in(last, 4, 8))
            return Outcome{9, 0, false};
        if (elsewhere && in(last, 4, 6))
            return Outcome{9, 3, false};
        if (elsewhere && in(last, 7, 8))
            return Outcome{9, 0, false};
        if ((home || elsewhere) && last == 10)
            return Outcome{11, 0, false};
        if (school && (in(last, 0, 3) || in(last, 7, 9)))
            return Outcome{10, 0, false};
        if (school && in(last, 4, 6))
            return Outcome{10, 4, false};
        if (school && last == 11)
            return Outcome{10, 5, false};
        break;
    case 4:
        if (home && in(last, 0, 12))
            return Outcome{14, 0, true};
        if (elsewhere && in(last, 0, 11))
            return Outcome{12, 0, false};
        if (school && (in(last, 0, 9) || in(last, 11, 12)))
            return Outcome{10, 6, false};
        break;
    case 5:
        if (home && in(last, 0, 13))
            return Outcome{14, 0, true};
        if ((elsewhere || school) && in(last, 0, 12))
            return Outcome{13, 0, false};
        break;
    default:
        break;
    }
    return std::nullopt;
}

std::optional<HomeShoolEventInfo> QZ_HomeSchoolDecision::statusControlTable(const QZ_NewHomeSchoolConfigModel &config,
                                                                            int positionStatus, int periodStatus,
                                                                            const QDateTime &timeStamp,
                                                                            const std::optional<QVariantMap> &inHomeInfo)
{
    const QString stamp = QZ_HomeSchoolDates::dateToStr(timeStamp, QZ_HomeSchoolDates::kStamp);
    const std::optional<HomeShoolEventInfo> last = config.getLastEvent(stamp);
    const std::optional<Outcome> outcome = decide(periodStatus, positionStatus, last ? last->eventCode : 0);
    if (!outcome)
        return std::nullopt;
    HomeShoolEventInfo event;
    event.eventCode = outcome->code;
    event.eventSubCode = outcome->subCode;
    event.time = stamp;
    if (outcome->withHome && inHomeInfo)
        event.info = *inHomeInfo;
    return event;
}

QString QZ_HomeSchoolDecision::remindInfo(const HomeShoolEventInfo &event, const QZ_NewHomeSchoolConfigModel &config)
{
    const int code = event.eventCode;
    const int sub = event.eventSubCode;
    if (!config.noonReminderSwitch && (code == 7 || code == 9 || code == 10))
        return {};
    if (code == 3 && sub == 0)
        return QZ_Localizable::text("早上仍未到校，请您关注");
    if (code == 4 && sub == 0)
        return QZ_Localizable::text("早上已到达学校");
    if (code == 7 && sub == 0)
        return !event.content.isEmpty() ? event.content : arrivedAt("中午已到达%@", event);
    if (code == 9 && sub == 0)
        return QZ_Localizable::text("下午仍未到校，请您关注");
    if (code == 9 && sub == 3)
        return both("中午没有回家", "下午仍未到校，请您关注");
    if (code == 10 && sub == 0)
        return QZ_Localizable::text("下午已到达学校");
    if (code == 10 && sub == 4)
        return both("中午没有回家", "下午已到达学校");
    if (code == 13 && sub == 0)
        return QZ_Localizable::text("晚上仍未到家，请您关注");
    if (code == 14 && sub == 0)
        return !event.content.isEmpty() ? event.content : arrivedAt("晚上已到达%@", event);
    return {};
}
