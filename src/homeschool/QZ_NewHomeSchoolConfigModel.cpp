/*
 * Turns one wearer's configuration between three forms: the server's reply item, the members the
 * rest of the program reads, and the map kept in the preferences. Reading a reply also settles
 * duplicates: one record wins each single slot, and the losers wait in the two invalid arrays
 * until the caller collects them to be deleted on the server. The remaining methods edit homes,
 * the school and periods by id and keep the event list, whose last entry is taken as the latest
 * one. Nothing here saves; that is left to the caller.
 */
#include "QZ_NewHomeSchoolConfigModel.h"

#include "QZ_HomeSchoolDates.h"
#include "QZ_HomeSchoolLog.h"
#include "QZ_SocketKeys.h"

#include <QDebug>
#include <QTimeZone>

#include <cmath>

namespace {
const QString kType = QStringLiteral("type");
const QString kLastUpdate = QStringLiteral("lastUpdateTime");

// Latest "lastUpdateTime" holds the slot, ties go to the later record; losers are pending deletes.
// A holder without a time gives way without becoming one.
void compete(std::optional<QVariantMap> &holder, const QVariantMap &candidate, QList<QVariantMap> &losers)
{
    // With holder time "5", a candidate at "3" is queued as the loser, while another "5" takes the
    // slot and queues the holder. Times are compared as text, which follows the clock as long as
    // the stamps share one fixed-width format.
    if (!holder) {
        holder = candidate;
        return;
    }
    const QString held = QZ_NewHomeSchoolConfigModel::safeGetDicStr(*holder, kLastUpdate);
    if (!held.isEmpty()) {
        if (held > QZ_NewHomeSchoolConfigModel::safeGetDicStr(candidate, kLastUpdate)) {
            losers.append(candidate);
            return;
        }
        losers.append(*holder);
    }
    holder = candidate;
}

// The first eight characters of a time text are its day, so a full stamp and a bare day text
// compare equal when they mean the same day.
QString dayOf(const QString &text)
{
    return text.left(8);
}
} // namespace

// Ids, types and times pass through here before they are compared, so an id sent as the number 12
// matches one held as the text "12". The readable flag is only ever lowered, so the caller must
// set it to true first and can then share it over several calls.
QString QZ_NewHomeSchoolConfigModel::safeGetDicStr(const QVariantMap &record, const QString &key, bool *readable)
{
    const auto found = record.constFind(key);
    if (found == record.constEnd() || found->isNull())
        return {};
    const QVariant &value = *found;
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // JSON gives every number as a double; whole ones are ids and counters. Only those that
        // fit an integer exactly are taken as one (a peer may send any number).
        constexpr double kExactIntegers = 9007199254740992.0; // 2^53
        // 12.0 becomes "12", while 12.5 fails the trunc test and becomes "12.5" below. The finite
        // and range tests must stand before the cast, because converting a double that qint64
        // cannot hold is undefined.
        if (std::isfinite(number) && std::abs(number) <= kExactIntegers && number == std::trunc(number))
            return QString::number(qint64(number));
        return QString::number(number, 'g', 15);
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toString();
    default:
        qCWarning(lcHomeSchool) << "safeGetDicStr:::NSException:::" << key << "is no text";
        if (readable)
            *readable = false;
        return {};
    }
}

bool QZ_NewHomeSchoolConfigModel::isTrueText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    const QChar first = trimmed.at(0);
    if (first == QLatin1Char('Y') || first == QLatin1Char('y') || first == QLatin1Char('T') || first == QLatin1Char('t'))
        return true;
    // Digits: true when any before the first non-digit is not zero ("01" is true, "0" false).
    for (const QChar c : trimmed) {
        if (!c.isDigit())
            break;
        if (c != QLatin1Char('0'))
            return true;
    }
    return false;
}

// A mask that is too short counts as off for the days it lacks, and so does every day for an
// invalid date.
bool QZ_NewHomeSchoolConfigModel::isDayOn(const QString &mask, const QDate &date)
{
    if (!date.isValid())
        return false;
    // Qt numbers Monday 1 to Sunday 7, so the remainder moves Sunday to 0 and leaves the others
    // alone. With "0111110", Wednesday reads index 3 and is on, Sunday reads index 0 and is off.
    const int index = date.dayOfWeek() % 7; // Sunday first
    return index < mask.size() && isTrueText(mask.mid(index, 1));
}

// Homes and periods are rebuilt from the item, so what the server no longer lists is not carried
// over. The school and the events keep their held values when the item brings none. The caller
// should collect the invalid arrays afterwards.
void QZ_NewHomeSchoolConfigModel::netConfigDataToModel(const QVariantMap &item)
{
    invalidNetTimeArray.clear();
    homePostionArray.clear();

    std::optional<QVariantMap> school;
    for (const QVariant &entry : item.value(QStringLiteral("locationInfos")).toList()) {
        const QVariantMap place = entry.toMap();
        const QString type = safeGetDicStr(place, kType);
        // Homes may be many and are all kept. The school is a single slot, so its records compete,
        // and a place of another type is queued for deletion.
        if (type == QLatin1String("1"))
            homePostionArray.append(place);
        else if (type == QLatin1String("2"))
            compete(school, place, invalidNetPostionArray);
        else
            invalidNetPostionArray.append(place);
    }
    if (school)
        schoolPostion = *school;

    std::optional<QVariantMap> periods[4];
    for (const QVariant &entry : item.value(QStringLiteral("locationTimes")).toList()) {
        const QVariantMap period = entry.toMap();
        // Types 1 to 4 map to indexes 0 to 3, in the order of periodSlots below: type 1 is the
        // morning, type 4 the noon rest. Text that is no number converts to 0 and is passed over
        // without being queued for deletion.
        const int type = safeGetDicStr(period, kType).toInt();
        if (type >= 1 && type <= 4)
            compete(periods[type - 1], period, invalidNetTimeArray);
    }
    PeriodInfo *periodSlots[4] = {&homeSchoolTimeInfo.morningInSchoolTime, &homeSchoolTimeInfo.afternoonInSchoolTime,
                            &homeSchoolTimeInfo.lastReachHomeTime, &homeSchoolTimeInfo.noonRestTime};
    for (int i = 0; i < 4; ++i)
        periodSlots[i]->fromDicInfo(periods[i].value_or(QVariantMap()));

    // The general switch, the day mask and the noon reminder are all taken from the noon record,
    // so this has to follow the loop that fills the periods.
    const PeriodInfo &noon = homeSchoolTimeInfo.noonRestTime;
    onOroff = isTrueText(noon.enabled);
    weekType = noon.weekType;
    noonReminderSwitch = isTrueText(noon.eachEnabled);

    // This may be the school held from before, when the item had none. Without a deviation text
    // the radius stays as it was.
    const QString schoolDeviation = safeGetDicStr(schoolPostion, QStringLiteral("deviation"));
    if (!schoolDeviation.isEmpty())
        deviation = schoolDeviation.toDouble();

    const QVariantList logs = item.value(QStringLiteral("alertLogs")).toList();
    if (!logs.isEmpty()) {
        // Entries are sorted in one by one, whatever order the server used, and those without a
        // time drop out.
        eventArray.clear();
        for (const QVariant &entry : logs)
            addEventByTime(HomeShoolEventInfo::fromNetData(entry.toMap()));
    }
}

// The two arrays of pending deletes are not part of the stored form, so they must be collected
// before the object is dropped.
QVariantMap QZ_NewHomeSchoolConfigModel::modelDataToStoreData() const
{
    QVariantList homes;
    for (const QVariantMap &home : homePostionArray)
        homes.append(home);
    QVariantList events;
    for (const HomeShoolEventInfo &event : eventArray)
        events.append(event.toDicInfo());
    return {{QZ_SocketKeys::kWearID, wearID},
            {QZ_SocketKeys::kImei, imei},
            {QStringLiteral("homePostionArray"), homes},
            {QStringLiteral("schoolPostion"), schoolPostion},
            {QStringLiteral("deviation"), deviation},
            {QStringLiteral("onOroff"), onOroff},
            {QStringLiteral("noonReminderSwitch"), noonReminderSwitch},
            {QStringLiteral("homeSchoolTimeInfo"), homeSchoolTimeInfo.toDicInfo()},
            {QStringLiteral("eventDicArray"), events},
            {QStringLiteral("weekType"), weekType}};
}

QZ_NewHomeSchoolConfigModel QZ_NewHomeSchoolConfigModel::storeDataToModelData(const QVariantMap &stored)
{
    QZ_NewHomeSchoolConfigModel config;
    config.wearID = stored.value(QZ_SocketKeys::kWearID).toString();
    config.imei = stored.value(QZ_SocketKeys::kImei).toString();
    for (const QVariant &home : stored.value(QStringLiteral("homePostionArray")).toList())
        config.homePostionArray.append(home.toMap());
    config.schoolPostion = stored.value(QStringLiteral("schoolPostion")).toMap();
    config.deviation = stored.value(QStringLiteral("deviation")).toDouble();
    config.onOroff = stored.value(QStringLiteral("onOroff")).toBool();
    // A stored map without this key reads as switched on, the same default as a new object has,
    // while a missing onOroff reads as off.
    config.noonReminderSwitch = stored.value(QStringLiteral("noonReminderSwitch"), true).toBool();
    config.homeSchoolTimeInfo.fromDicInfo(stored.value(QStringLiteral("homeSchoolTimeInfo")).toMap());
    config.weekType = stored.value(QStringLiteral("weekType")).toString();
    if (config.weekType.isEmpty())
        config.weekType = config.homeSchoolTimeInfo.noonRestTime.weekType;
    // Events are taken in their stored order without sorting, so the list is only as well ordered
    // as it was when saved.
    for (const QVariant &event : stored.value(QStringLiteral("eventDicArray")).toList())
        config.eventArray.append(HomeShoolEventInfo::fromDicInfo(event.toMap()));
    return config;
}

// The exchange empties the member while returning its content, so the same record is not handed
// out for deletion twice.
QList<QVariantMap> QZ_NewHomeSchoolConfigModel::getAllInvalidPostionInfo()
{
    return std::exchange(invalidNetPostionArray, {});
}

QList<QVariantMap> QZ_NewHomeSchoolConfigModel::getAllInvalidTimesInfo()
{
    return std::exchange(invalidNetTimeArray, {});
}

void QZ_NewHomeSchoolConfigModel::addHomePostion(const QVariantMap &home)
{
    homePostionArray.prepend(home);
}

// The changed home moves to the front of the list, where a new one would also go. An id that no
// home has changes nothing.
void QZ_NewHomeSchoolConfigModel::updateHomePostion(const QVariantMap &home)
{
    const QString id = safeGetDicStr(home, QZ_SocketKeys::kId);
    for (qsizetype i = 0; i < homePostionArray.size(); ++i) {
        if (safeGetDicStr(homePostionArray.at(i), QZ_SocketKeys::kId) == id) {
            homePostionArray.removeAt(i);
            homePostionArray.prepend(home);
            return;
        }
    }
}

// The school is tried first and ends the search. The id must not be empty, since a missing school
// also reads as an empty id; the manager's reply handlers check that beforehand.
void QZ_NewHomeSchoolConfigModel::delPostionByID(const QString &id)
{
    if (safeGetDicStr(schoolPostion, QZ_SocketKeys::kId) == id) {
        schoolPostion.clear();
        return;
    }
    for (qsizetype i = 0; i < homePostionArray.size(); ++i) {
        if (safeGetDicStr(homePostionArray.at(i), QZ_SocketKeys::kId) == id) {
            homePostionArray.removeAt(i);
            return;
        }
    }
}

void QZ_NewHomeSchoolConfigModel::delTimePeriodByID(const QString &id)
{
    HomeShoolTimeInfo &periods = homeSchoolTimeInfo;
    for (PeriodInfo *period : {&periods.morningInSchoolTime, &periods.afternoonInSchoolTime, &periods.lastReachHomeTime,
                               &periods.noonRestTime}) {
        if (period->timeId != id)
            continue;
        *period = PeriodInfo();
        // The mask and the general switch are read from the noon period in a server item, so they
        // are cleared along with it. Deleting another period leaves them alone.
        if (period == &periods.noonRestTime) {
            weekType.clear();
            onOroff = false;
        }
        return;
    }
}

void QZ_NewHomeSchoolConfigModel::addEventByTime(const HomeShoolEventInfo &event)
{
    if (event.time.isEmpty())
        return;
    for (qsizetype i = 0; i < eventArray.size(); ++i) {
        // The new event goes before the first one that is not earlier. Into times 1, 3, 3 a new 3
        // is put at index 1, ahead of its equals.
        if (eventArray.at(i).time >= event.time) {
            eventArray.insert(i, event);
            return;
        }
    }
    eventArray.append(event);
}

// Held events with the same times give way, one for each new event. The removal ends before the
// append, so two new events that share a time both stay.
void QZ_NewHomeSchoolConfigModel::addEvente(const QList<HomeShoolEventInfo> &events)
{
    for (const HomeShoolEventInfo &event : events)
        removeSamePostionEvent(event);
    eventArray.append(events);
}

// Events are matched by their time text, not by place, and the first match alone is removed.
void QZ_NewHomeSchoolConfigModel::removeSamePostionEvent(const HomeShoolEventInfo &event)
{
    for (qsizetype i = 0; i < eventArray.size(); ++i) {
        if (eventArray.at(i).time == event.time) {
            eventArray.removeAt(i);
            return;
        }
    }
}

std::optional<HomeShoolEventInfo> QZ_NewHomeSchoolConfigModel::getLastEvent(const QString &timeOrDay) const
{
    if (eventArray.isEmpty() || timeOrDay.size() < 8)
        return std::nullopt;
    // Looking at the last element is enough because the list ascends. If it belongs to another
    // day, the answer is none.
    if (dayOf(eventArray.last().time) != dayOf(timeOrDay))
        return std::nullopt;
    return eventArray.last();
}

void QZ_NewHomeSchoolConfigModel::clrEventbyDay(const QString &timeOrDay)
{
    const QString day = dayOf(timeOrDay);
    eventArray.removeIf([&day](const HomeShoolEventInfo &event) { return dayOf(event.time) == day; });
}

bool QZ_NewHomeSchoolConfigModel::checkTheEventArray()
{
    const QDateTime today = QZ_HomeSchoolDates::now();
    // 604800 seconds are seven days, counted back from today's midnight. An event whose day text
    // cannot be read is kept, because there is no age to judge it by.
    const QDateTime cutOff = QDateTime(today.date(), QTime(0, 0), today.timeZone()).addSecs(-604800);
    const qsizetype before = eventArray.size();
    eventArray.removeIf([&cutOff](const HomeShoolEventInfo &event) {
        const QDateTime day = QZ_HomeSchoolDates::strToDate(dayOf(event.time), QZ_HomeSchoolDates::kDay);
        return day.isValid() && day < cutOff;
    });
    return eventArray.size() != before;
}

void QZ_NewHomeSchoolConfigModel::synchronousServerLog(const QVariantList &entries)
{
    eventArray.clear();
    for (const QVariant &entry : entries)
        eventArray.append(HomeShoolEventInfo::fromNetData(entry.toMap()));
}
