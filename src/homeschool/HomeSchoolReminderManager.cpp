/*
 * Turns a watch's location records into a daily list of arrival events and tells the guardian of
 * new ones. Records enter trakerLocationUpdate, which finds the watch's configuration and log, has
 * HomeSchoolReminderJudge rate place and time, extends the log and stores it. Configurations come
 * from the preferences or from the server's reply to a query, and go back to the server as two
 * marks. Both lists live in memory and are written out whole after a change; configurations are
 * keyed by account, logs are not. Looking up or editing one configuration calls followAccount
 * first, so that a change of account is noticed before the list is used.
 */
#include "HomeSchoolReminderManager.h"

#include "HomeSchoolReminderJudge.h"
#include "QZ_GlobalData.h"
#include "QZ_HomeSchoolDates.h"
#include "QZ_HomeSchoolNotices.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_Preferences.h"
#include "QZ_ReplyRouter.h"
#include "QZ_SessionNotices.h"
#include "QZ_SharedInstance.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketLocMark.h"
#include "QZ_SocketWatchDo.h"
#include "QZ_WatchCacheEvents.h"

#include <QDebug>
#include <QPointer>
#include <QTimeZone>

#include <algorithm>
#include <utility>

namespace {
using ReminderManagerInstance = QZ_SharedInstance<HomeSchoolReminderManager>;
using Judge = HomeSchoolReminderJudge;

const QString kLogArray = QStringLiteral("logArray");
const QString kLogType = QStringLiteral("logType");
const QString kTime = QStringLiteral("time");
const QString kTimeStamp = QStringLiteral("timeStamp");
const QString kNotice = QStringLiteral("notice");
const QString kReachSchool = QStringLiteral("reachSchoolTime");
const QString kLeaveSchool = QStringLiteral("leaveSchoolTime");
const QString kReachHome = QStringLiteral("reachHomeTime");
// 60000 ms, handed to showBusy. The server's reply, a dropped link and the destructor hide the
// indicator without waiting for it.
constexpr qint64 kBusyMsecs = 60 * 1000;

// Logs are stamped and later checked through this one function, so the two texts can be compared
// directly.
QString today()
{
    return QZ_HomeSchoolDates::dateToStr(QZ_HomeSchoolDates::now(), QZ_HomeSchoolDates::kDay);
}

QVariantList listOf(const QList<QVariantMap> &records)
{
    QVariantList list;
    for (const QVariantMap &record : records)
        list.append(record);
    return list;
}

// The alert's sentence for an event: a whole sentence per event, not the log's word after the name,
// so that each language words and cases it its own way ("到校" alone is also a ruler caption).
QString eventSentence(int type, const QString &name)
{
    switch (type) {
    case Judge::Late:
        return QZ_Localizable::text("%1 迟到").arg(name);
    case Judge::ReachedSchool:
        return QZ_Localizable::text("%1 到校").arg(name);
    case Judge::NotHome:
        return QZ_Localizable::text("%1 没有到家").arg(name);
    case Judge::ReachedHome:
        return QZ_Localizable::text("%1 到家").arg(name);
    default:
        return {};
    }
}

// Entries that are not maps are dropped, and a setting that was never written gives an empty list.
QList<QVariantMap> recordsOf(const QVariantList &list)
{
    QList<QVariantMap> records;
    for (const QVariant &item : list)
        if (item.typeId() == QMetaType::QVariantMap)
            records.append(item.toMap());
    return records;
}

// A mark's time of day: 4 characters "HHmm", 6 "HHmmss"; an invalid date for anything else.
QDateTime markTime(const QVariant &value)
{
    const QString text = value.toString();
    if (text.size() != 4 && text.size() != 6) {
        qWarning() << "网络数据时间格式不对" << text;
        return {};
    }
    // The fixed day only carries the time: "0730" is read as "200001010730" and "073015" as
    // "20000101073015". Only the time of day of the result has a meaning.
    const QDateTime read = QZ_HomeSchoolDates::strToDate(QStringLiteral("20000101") + text,
                                                         text.size() == 4 ? QZ_HomeSchoolDates::kMinute
                                                                          : QZ_HomeSchoolDates::kStamp);
    if (!read.isValid())
        qWarning() << "网络数据时间格式不对" << text;
    return read;
}

// Writes seconds even when the mark came without them: a time read from "0730" goes back as
// "073000".
QString timeOfDay(const QVariant &date)
{
    return QZ_HomeSchoolDates::dateToStr(date.toDateTime(), "HHmmss");
}

// A home or school mark the configuration can be made from: a notice whose times read, and a
// last change that reads as a day.
bool isUsableMark(const QVariantMap &mark, int type)
{
    if (mark.value(QStringLiteral("locationType")).toInt() != type || mark.value(kNotice).typeId() != QMetaType::QVariantMap)
        return false;
    if (!QZ_HomeSchoolDates::strToDate(mark.value(QStringLiteral("lastUpdateTime")).toString(), QZ_HomeSchoolDates::kDay)
             .isValid())
        return false;
    const QVariantMap notice = mark.value(kNotice).toMap();
    if (!markTime(notice.value(QStringLiteral("inTime"))).isValid())
        return false;
    // Only a school mark needs an outTime. A home has a single time, and serverMarks itself sends
    // an empty outTime for it.
    return type == 1 || markTime(notice.value(QStringLiteral("outTime"))).isValid();
}

// The newest usable mark of the type; the later of two on the same day.
std::optional<QVariantMap> newestMark(const QVariantList &marks, int type)
{
    std::optional<QVariantMap> chosen;
    QDateTime chosenDay;
    for (const QVariant &item : marks) {
        const QVariantMap mark = item.toMap();
        if (!isUsableMark(mark, type))
            continue;
        const QDateTime day =
            QZ_HomeSchoolDates::strToDate(mark.value(QStringLiteral("lastUpdateTime")).toString(), QZ_HomeSchoolDates::kDay);
        // With >= the later entry wins a tie: of marks changed on 20240301, 20240305 and 20240305
        // the third is chosen. The first usable mark is taken whatever its day, as nothing is
        // chosen yet.
        if (!chosen || day >= chosenDay) {
            chosen = mark;
            chosenDay = day;
        }
    }
    return chosen;
}

QVariantMap placeOfMark(const QVariantMap &mark)
{
    QVariantMap place{{QStringLiteral("lat"), mark.value(QStringLiteral("lat")).toDouble()},
                      {QStringLiteral("lon"), mark.value(QStringLiteral("lon")).toDouble()},
                      {QZ_SocketKeys::kAddress, mark.value(QZ_SocketKeys::kAddress).toString()}};
    // The key is left out when the mark has none, because hasServerId tests for the key and not
    // for its value; an empty id put in here would count as a server id.
    if (mark.contains(QZ_SocketKeys::kId))
        place.insert(QZ_SocketKeys::kId, mark.value(QZ_SocketKeys::kId));
    return place;
}

// The way back from placeOfMark. A place keeps no name of its own, so its address fills both the
// name and the address of the mark.
QVariantMap markOfPlace(const QVariantMap &place, int type, const QVariantMap &notice, const QVariant &wearerId)
{
    const QString address = place.value(QZ_SocketKeys::kAddress).toString();
    QVariantMap mark{{kNotice, notice},
                     {QStringLiteral("wearerId"), wearerId},
                     {QStringLiteral("name"), address},
                     {QZ_SocketKeys::kAddress, address},
                     {QStringLiteral("locationType"), type},
                     {QStringLiteral("lat"), place.value(QStringLiteral("lat"))},
                     {QStringLiteral("lon"), place.value(QStringLiteral("lon"))},
                     {QStringLiteral("coordinateType"), 4}};
    if (place.contains(QZ_SocketKeys::kId))
        mark.insert(QZ_SocketKeys::kId, place.value(QZ_SocketKeys::kId));
    return mark;
}

// A configuration without the place gives an empty map here, and so false.
bool hasServerId(const QVariantMap &config, const QString &placeKey)
{
    return config.value(placeKey).toMap().contains(QZ_SocketKeys::kId);
}
} // namespace

HomeSchoolReminderManager *HomeSchoolReminderManager::shareManager()
{
    // The constructor is private, so the instance is made in a lambda written inside this member,
    // which may call it.
    return ReminderManagerInstance::get([] { return new HomeSchoolReminderManager; });
}

void HomeSchoolReminderManager::destroyShareManager()
{
    ReminderManagerInstance::destroy();
}

HomeSchoolReminderManager::HomeSchoolReminderManager()
{
    QZ_Preferences &preferences = QZ_Preferences::standard();
    // Loads configurations only if an account is already logged in; otherwise the first lookup
    // after the login does it. The logs do not depend on an account and are read here once.
    followAccount();
    mLogs = recordsOf(preferences.value(QString::fromLatin1(kLogKey)).toList());
    // The next guardian must neither read nor store this one's configurations.
    QZ_AppEvent<QZ_LoggedOut>::subscribe(this, [this](const QZ_LoggedOut &) {
        mConfigs.clear();
        mConfigsUid.reset();
    });
    // Both reply words share one handler, which tells them apart by the command.
    QZ_ReplyRouter &router = QZ_ReplyRouter::shared();
    for (const QZ_ReplyWord word : {QZ_SocketLocMark::kQueryWord, QZ_SocketLocMark::kUpdateWord})
        router.subscribe(this, word, [this](const QZ_ReplyEvent &reply) { handleReply(reply); });
    // Once the link has dropped, the reply that would hide the indicator may not come.
    QZ_AppEvent<QZ_LinkDropped>::subscribe(this, [this](const QZ_LinkDropped &) { hideBusy(); });
}

HomeSchoolReminderManager::~HomeSchoolReminderManager()
{
    // The indicator is shown by the notifier under an id held here, so it has to be hidden before
    // that id is lost.
    hideBusy();
}

// Brings mConfigs in line with the account now logged in. It is const because lookups call it too,
// hence the mutable members. While the account stays the same it costs one comparison and does not
// read the preferences.
void HomeSchoolReminderManager::followAccount() const
{
    const QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    // Between a logout and the next login no one's configurations are in reach.
    if (!data->mLoginSuccess) {
        mConfigs.clear();
        mConfigsUid.reset();
        return;
    }
    const QString uid = data->mLoginUidStr;
    // An unset uid equals no string, not even an empty one, so the first call after a logout and a
    // new login loads the list. A switch from one uid straight to another is caught here as well.
    if (mConfigsUid == uid)
        return;
    mConfigs = recordsOf(QZ_Preferences::standard().value(configKey()).toList());
    mConfigsUid = uid;
}

// For the uid "42" the key is "homeSchoolReminderConfig42", which keeps the lists of several
// accounts on one phone apart.
QString HomeSchoolReminderManager::configKey() const
{
    return QString::fromLatin1(kConfigKey) + QZ_GlobalData::shareQZData()->mLoginUidStr;
}

void HomeSchoolReminderManager::storeConfigs() const
{
    // Logged out, the list in memory is empty: storing it would wipe the last guardian's.
    if (!mConfigsUid)
        return;
    // The key is built from the account logged in now, not from mConfigsUid. Callers therefore
    // make the two agree first, through followAccount or by setting mConfigsUid themselves.
    QZ_Preferences::standard().setValue(configKey(), listOf(mConfigs));
}

void HomeSchoolReminderManager::storeLogs() const
{
    QZ_Preferences::standard().setValue(QString::fromLatin1(kLogKey), listOf(mLogs));
}

// ---- configurations ----

std::optional<QVariantMap> HomeSchoolReminderManager::getConfigDicByImei(const QString &imei) const
{
    // The result is a copy: a change to it counts only once it is passed to
    // updateHomeSchoolReminderConfig.
    followAccount();
    for (const QVariantMap &config : mConfigs)
        if (config.value(QZ_SocketKeys::kImei).toString() == imei)
            return config;
    return std::nullopt;
}

void HomeSchoolReminderManager::updateHomeSchoolReminderConfig(const QVariantMap &config)
{
    followAccount();
    const QString imei = config.value(QZ_SocketKeys::kImei).toString();
    const auto held = std::find_if(mConfigs.begin(), mConfigs.end(),
                                   [&imei](const QVariantMap &c) { return c.value(QZ_SocketKeys::kImei).toString() == imei; });
    // The held map is replaced, not merged, so a key missing from the new configuration is gone
    // afterwards. The imei is what keeps one entry per watch.
    if (held != mConfigs.end())
        *held = config;
    else
        mConfigs.append(config);
    storeConfigs();
}

void HomeSchoolReminderManager::removeLocalConfigDicByImei(const QString &imei)
{
    followAccount();
    mConfigs.removeIf([&imei](const QVariantMap &c) { return c.value(QZ_SocketKeys::kImei).toString() == imei; });
    storeConfigs();
}

QVariantList HomeSchoolReminderManager::getHomeSchoolReminderConfig() const
{
    // Reads what is stored and not mConfigs, so entries that recordsOf would drop are still in the
    // result.
    return QZ_Preferences::standard().value(configKey()).toList();
}

void HomeSchoolReminderManager::setHomeSchoolReminderConfig(const QVariantList &configs)
{
    mConfigs = recordsOf(configs);
    // Marks the new list as belonging to the current account. With the uid left unset,
    // storeConfigs would return without writing.
    mConfigsUid = QZ_GlobalData::shareQZData()->mLoginUidStr;
    storeConfigs();
}

// ---- the device server ----

void HomeSchoolReminderManager::socketCallQueryHSMinder(const QVariant &wearerId)
{
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    // Asks for home (1) and school (2) in one request, since updateLocalConfigData needs both. The
    // answer arrives in handleReply under kQueryWord.
    QZ_SocketLocMark::packageQueryLocMark(
        {{QStringLiteral("wearerId"), wearerId}, {QStringLiteral("locationTypes"), QVariantList{1, 2}}});
}

QVariantList HomeSchoolReminderManager::serverMarks(const QVariantMap &config)
{
    // The wearer id comes from the current device and not from the configuration's imei, so the
    // configuration passed in has to be that of the current watch.
    const QVariant wearerId = QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(QZ_SocketKeys::kWearID);
    const QVariant onoff = config.value(QStringLiteral("onoff")).toBool();
    const QVariant frequency = config.value(QStringLiteral("frequency"));
    // Switch and frequency go out the same in both notices; on the way back
    // netConfigDataToLocalConfigDataNetSchoolData takes them from the home mark.
    const QVariantMap homeNotice{{QStringLiteral("enabled"), onoff},
                                 {QStringLiteral("noticeTrigger"), frequency},
                                 {QStringLiteral("inTime"), timeOfDay(config.value(kReachHome))},
                                 {QStringLiteral("outTime"), QStringLiteral("")}};
    const QVariantMap schoolNotice{{QStringLiteral("enabled"), onoff},
                                   {QStringLiteral("noticeTrigger"), frequency},
                                   {QStringLiteral("inTime"), timeOfDay(config.value(kReachSchool))},
                                   {QStringLiteral("outTime"), timeOfDay(config.value(kLeaveSchool))}};
    return {markOfPlace(config.value(QZ_SocketKeys::kHomePostion).toMap(), 1, homeNotice, wearerId),
            markOfPlace(config.value(QZ_SocketKeys::kSchoolPosition).toMap(), 2, schoolNotice, wearerId)};
}

bool HomeSchoolReminderManager::socketCallUpdateJXTXSwitch(const QVariantMap &config)
{
    // One id is enough to go on, and then both marks are sent, the one without an id simply
    // lacking that key.
    if (!hasServerId(config, QZ_SocketKeys::kHomePostion) && !hasServerId(config, QZ_SocketKeys::kSchoolPosition))
        return false;
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return false;
    if (!QZ_SocketLocMark::packageUpdateLocMarkHsUpdateState(serverMarks(config), 1))
        return false;
    // mBusyId holds one id only. An indicator still up from an earlier change has to go first, or
    // its id would be overwritten and it could no longer be hidden from here. Showing the new one
    // after the send means that a refused request leaves none behind.
    hideBusy();
    mBusyId = QZ_Notifier::instance().showBusy(QString(), kBusyMsecs);
    return true;
}

void HomeSchoolReminderManager::socketCallLoc(const QVariantMap &device)
{
    QZ_SocketWatchDo::packageWatchDo_Loc(device.value(QZ_SocketKeys::kImei).toString());
}

void HomeSchoolReminderManager::hideBusy()
{
    // Zero means that no indicator is up. The exchange clears the id before the notifier is
    // called, so a repeated call does nothing.
    if (mBusyId != 0)
        QZ_Notifier::instance().hideBusy(std::exchange(mBusyId, 0));
}

void HomeSchoolReminderManager::handleReply(const QZ_ReplyEvent &reply)
{
    const QVariantMap para = reply.para();
    const bool accepted = reply.succeeded();
    if (reply.cmd() == QZ_SocketLocMark::kQueryWord) {
        const QVariantList marks = para.value(QStringLiteral("locationMarks")).toList();
        // A failed or empty answer leaves the stored configuration as it is instead of clearing
        // it.
        if (accepted && !marks.isEmpty())
            updateLocalConfigData(marks);
        return;
    }
    // Updates sent with another id come back under the same word; they must neither hide this
    // indicator nor be published as a switch change.
    if (reply.id().toInt() != QZ_SocketLocMark::kUpdateHomeId)
        return;
    hideBusy();
    // A refused change still hides the indicator and is published with accepted false, so
    // listeners hear of both outcomes; only an accepted one also asks the watch for its location.
    if (accepted)
        socketCallLoc(QZ_GlobalData::shareQZData()->mCurDeviceInfo());
    QZ_AppEvent<QZ_ArrivalMarkUpdated>::publish({QZ_ArrivalMarkUpdated::Request::Switch, accepted});
}

void HomeSchoolReminderManager::updateLocalConfigData(const QVariantList &marks)
{
    const std::optional<QVariantMap> home = newestMark(marks, 1);
    const std::optional<QVariantMap> school = newestMark(marks, 2);
    // A configuration needs both places. If only a home mark is usable, nothing is built and the
    // one already held stays.
    if (!home || !school)
        return;
    if (const std::optional<QVariantMap> config = netConfigDataToLocalConfigDataNetSchoolData(*home, *school))
        updateHomeSchoolReminderConfig(*config);
}

std::optional<QVariantMap> HomeSchoolReminderManager::netConfigDataToLocalConfigDataNetSchoolData(
    const QVariantMap &home, const QVariantMap &school) const
{
    // The home mark's wearer decides which watch the configuration is for. Without an imei it
    // could not be found again, so none is made.
    const QString imei = wearerIdToImei(home.value(QStringLiteral("wearerId")).toString());
    if (imei.isEmpty())
        return std::nullopt;
    const QVariantMap homeNotice = home.value(kNotice).toMap();
    const QVariantMap schoolNotice = school.value(kNotice).toMap();
    const QDateTime reachHome = markTime(homeNotice.value(QStringLiteral("inTime")));
    const QDateTime reachSchool = markTime(schoolNotice.value(QStringLiteral("inTime")));
    const QDateTime leaveSchool = markTime(schoolNotice.value(QStringLiteral("outTime")));
    // Marks chosen by newestMark have passed this test already, but the method is public and may
    // be handed others.
    if (!reachHome.isValid() || !reachSchool.isValid() || !leaveSchool.isValid())
        return std::nullopt;
    // These keys are the whole configuration: updateHomeSchoolReminderConfig puts it in place of
    // the old map, so a new field has to be added here to survive a server query.
    return QVariantMap{{QZ_SocketKeys::kImei, imei},
                       {QStringLiteral("deviation"), homeNotice.value(QStringLiteral("deviation"))},
                       {QStringLiteral("frequency"), homeNotice.value(QStringLiteral("noticeTrigger")).toString()},
                       {QStringLiteral("onoff"), homeNotice.value(QStringLiteral("enabled")).toBool()},
                       {kReachHome, reachHome},
                       {kReachSchool, reachSchool},
                       {kLeaveSchool, leaveSchool},
                       {QZ_SocketKeys::kHomePostion, placeOfMark(home)},
                       {QZ_SocketKeys::kSchoolPosition, placeOfMark(school)}};
}

QString HomeSchoolReminderManager::wearerIdToImei(const QVariant &wearerId) const
{
    return QZ_GlobalData::shareQZData()->wearIdToImei(wearerId);
}

// ---- judging ----

void HomeSchoolReminderManager::trakerLocationUpdate(const QVariantList &records)
{
    for (const QVariant &entry : records) {
        const QVariantMap record = entry.toMap();
        QString imei = record.value(QZ_SocketKeys::kImei).toString();
        // A record that names no watch is taken to be from the current device.
        if (imei.isEmpty())
            imei = QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(QZ_SocketKeys::kImei).toString();
        const std::optional<QVariantMap> config = getConfigDicByImei(imei);
        // This lookup also deletes a log of another day or of a watch without a configuration, so
        // that happens even when the record is skipped below.
        const std::optional<QVariantMap> log = getHomeSchoolReminderLogByImei(imei);
        const QDateTime now = QZ_HomeSchoolDates::now();
        // The weekday test uses the present moment, whereas the period further down is judged by
        // the record's own time.
        if (!config || !config->value(QStringLiteral("onoff")).toBool() || !isInfrequencyDate(*config, now))
            continue;
        // A record without a position is no evidence of where the child is.
        const QVariantMap loc = record.value(QZ_SocketKeys::kLoc).toMap();
        if (!loc.contains(QStringLiteral("lat")) || !loc.contains(QStringLiteral("lon")))
            continue;
        const int position = getTrakerPostionStatusLocation(imei, loc.value(QStringLiteral("lat")).toDouble(),
                                                            loc.value(QStringLiteral("lon")).toDouble());
        // The record has a two-digit year: "240305073000" becomes "20240305073000". A time that
        // cannot be read is replaced by the present, so the position still counts.
        QDateTime time =
            QZ_HomeSchoolDates::strToDate(QStringLiteral("20") + record.value(kTime).toString(), QZ_HomeSchoolDates::kStamp);
        if (!time.isValid())
            time = now;
        const int period = getTracerTimePeriodStatusTime(imei, time);
        // Stored for each record that gets this far, even without a new event, because the
        // position status may have changed. Listeners are thus told once per record, not once per
        // event.
        updateHomeSchoolReminderlog(handleLogdataPeriodStatusOriginalLogImeiTime(position, period, log, imei, time));
    }
}

int HomeSchoolReminderManager::getTrakerPostionStatusLocation(const QString &imei, double lat, double lon) const
{
    const std::optional<QVariantMap> config = getConfigDicByImei(imei);
    // Without a configuration the judge gets a null pointer. Otherwise it points into the local
    // copy, which is valid only during this call.
    return Judge::positionStatus(config ? &*config : nullptr, lat, lon);
}

int HomeSchoolReminderManager::getTracerTimePeriodStatusTime(const QString &imei, const QDateTime &time) const
{
    const std::optional<QVariantMap> config = getConfigDicByImei(imei);
    return Judge::periodStatus(config ? &*config : nullptr, time);
}

bool HomeSchoolReminderManager::isInfrequencyDate(const QVariantMap &config, const QDateTime &date)
{
    return Judge::isInFrequency(config, date);
}

bool HomeSchoolReminderManager::islogTypeinLogArray(int type, const QVariantList &logArray)
{
    return Judge::isLogTypeInLogArray(type, logArray);
}

QVariantMap HomeSchoolReminderManager::handleLogdataPeriodStatusOriginalLogImeiTime(
    int positionStatus, int periodStatus, const std::optional<QVariantMap> &originalLog, const QString &imei,
    const QDateTime &time)
{
    // Returns the extended log without storing it, which is left to the caller; a new event is
    // told from here, though. A watch without a log for today starts with an empty list.
    QVariantMap log = originalLog.value_or(QVariantMap{{QZ_SocketKeys::kImei, imei}, {kLogArray, QVariantList()}});
    log.insert(QStringLiteral("postionStatus"), positionStatus);
    const std::optional<int> type = Judge::eventType(positionStatus, periodStatus);
    // No event follows from this place and period, so only the position status changes.
    if (!type)
        return log;
    QVariantList events = log.value(kLogArray).toList();
    if (!events.isEmpty()) {
        const QDateTime last = events.last().toMap().value(kTime).toDateTime();
        const QString lastDay = QZ_HomeSchoolDates::dateToStr(last, QZ_HomeSchoolDates::kDay);
        const QString day = QZ_HomeSchoolDates::dateToStr(time, QZ_HomeSchoolDates::kDay);
        // Days are compared as "yyyyMMdd" text, whose order is that of the calendar. With the last
        // event on 20240305 at 08:05, a record of 08:05 or earlier that day adds nothing, one of
        // 20240306 starts an empty list, and one of 20240304 is ignored.
        if (day == lastDay) {
            if (time <= last)
                return log;
        } else if (day > lastDay) {
            events.clear(); // a new day begins
        } else {
            return log;
        }
    }
    // A type already listed for the day is neither added nor told again, however often the watch
    // reports from the same place.
    if (Judge::isLogTypeInLogArray(*type, events)) {
        log.insert(kLogArray, events);
        return log;
    }
    // Earlier and equal times were turned away above, so appending keeps the list in time order,
    // and the check against the last event relies on that.
    events.append(QVariantMap{{kLogType, *type}, {kTime, time}});
    log.insert(kLogArray, events);
    tell(imei, *type);
    return log;
}

void HomeSchoolReminderManager::tell(const QString &imei, int type)
{
    const QString name = QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(imei).value(QStringLiteral("wearName")).toString();
    // Without a name there is no sentence to show. The event still stays in the log, as the caller
    // stores it in any case.
    if (name.isEmpty())
        return;
    const QString text = eventSentence(type, name);
    if (text.isEmpty())
        return;
    // A local notification neither sets nor checks mAlertShown; the limit of one at a time holds
    // for alerts only.
    if (QZ_GlobalData::shareQZData()->ApplicationState()) {
        QZ_GlobalData::shareQZData()->localNotificationWithAlertAction(text, QString());
        return;
    }
    // One alert of the engine at a time: an event while one is on screen is not shown.
    if (mAlertShown)
        return;
    mAlertShown = true;
    // The alert may be closed after the manager is destroyed. The guarded pointer is null by then,
    // and the callback does nothing.
    QPointer<HomeSchoolReminderManager> self(this);
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), text, {QZ_Localizable::text("确定")},
                                      [self](int) {
                                          if (self)
                                              self->mAlertShown = false;
                                      });
}

// ---- day logs ----

void HomeSchoolReminderManager::updateHomeSchoolReminderlog(const QVariantMap &log)
{
    const QString imei = log.value(QZ_SocketKeys::kImei).toString();
    const auto held = std::find_if(mLogs.begin(), mLogs.end(),
                                   [&imei](const QVariantMap &l) { return l.value(QZ_SocketKeys::kImei).toString() == imei; });
    // Removed and appended again, which keeps one log per watch and puts the one stored last at
    // the end.
    if (held != mLogs.end())
        mLogs.erase(held);
    QVariantMap stored = log;
    // The stamp is the day of storing, not that of the last event, and
    // getHomeSchoolReminderLogByImei goes by it to decide whether the log is still current.
    stored.insert(kTimeStamp, today());
    mLogs.append(stored);
    storeLogs();
    // Published after the store, so a listener that reads the log at once finds the new one.
    QZ_AppEvent<QZ_ArrivalMarkLogStored>::publish({});
}

std::optional<QVariantMap> HomeSchoolReminderManager::getHomeSchoolReminderLogByImei(const QString &imei)
{
    const auto held = std::find_if(mLogs.begin(), mLogs.end(),
                                   [&imei](const QVariantMap &l) { return l.value(QZ_SocketKeys::kImei).toString() == imei; });
    if (held == mLogs.end())
        return std::nullopt;
    // A log stamped 20240305 and read on 20240306 fails this test, as does one whose configuration
    // was removed. The configuration lookup does not touch mLogs, so the iterator stays valid for
    // the erase below.
    if (getConfigDicByImei(imei) && held->value(kTimeStamp).toString() == today())
        return *held;
    mLogs.erase(held);
    storeLogs();
    return std::nullopt;
}

void HomeSchoolReminderManager::resetHomeSchoolReminderlog(const QString &imei)
{
    // Unlike updateHomeSchoolReminderlog, this publishes nothing, so a screen showing the log has
    // to refresh itself.
    mLogs.removeIf([&imei](const QVariantMap &l) { return l.value(QZ_SocketKeys::kImei).toString() == imei; });
    storeLogs();
}

QVariantList HomeSchoolReminderManager::getHomeSchoolReminderLog() const
{
    return QZ_Preferences::standard().value(QString::fromLatin1(kLogKey)).toList();
}

void HomeSchoolReminderManager::setHomeSchoolReminderLog(const QVariantList &logs)
{
    // Stamps are kept as given, so a log bearing another day's stamp is dropped at its next
    // lookup.
    mLogs = recordsOf(logs);
    storeLogs();
}

QVariantList HomeSchoolReminderManager::getDisplayLogByImei(const QString &imei)
{
    QVariantList shown;
    const std::optional<QVariantMap> log = getHomeSchoolReminderLogByImei(imei);
    if (!log)
        return shown;
    for (const QVariant &item : log->value(kLogArray).toList()) {
        const QVariantMap event = item.toMap();
        const QString info = logInfoBylogType(event.value(kLogType).toInt());
        // Types without a text come back as a null string and are left out, though they stay in
        // the log.
        if (info.isNull())
            continue;
        // Seconds are cut off for display: an event at 07:50:12 shows as 07:50.
        shown.append(QVariantMap{
            {QStringLiteral("loginfo"), info},
            {kTime, QZ_HomeSchoolDates::dateToStr(event.value(kTime).toDateTime(), "yyyy-MM-dd HH:mm")}});
    }
    return shown;
}

// Covers the same types as eventSentence. A type added to only one of the two would be told but
// not listed, or listed but not told.
QString HomeSchoolReminderManager::logInfoBylogType(int type)
{
    switch (type) {
    case Judge::Late:
        return QZ_Localizable::text("迟到");
    case Judge::ReachedSchool:
        return QZ_Localizable::text("到校");
    case Judge::NotHome:
        return QZ_Localizable::text("没有到家");
    case Judge::ReachedHome:
        return QZ_Localizable::text("到家");
    default:
        return {};
    }
}
