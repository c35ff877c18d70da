/*
 * Runs the home-school reminders for the logged-in account: it holds one configuration per wearer,
 * sends changes to the server and applies them once the reply arrives. A request is first kept in
 * a pending list; its reply is matched by order number or id, and the pending record then goes
 * into the configuration, which is saved. Position reports pass through a local engine that
 * derives arrival events, but only after a query has succeeded and the server has not claimed that
 * work. Most entry points call followAccount first, so the held data belongs to the current user.
 */
#include "QZ_NewHomeSchoolManager.h"

#include "QZ_ApplicationState.h"
#include "QZ_GlobalData.h"
#include "QZ_HomeSchoolDates.h"
#include "QZ_HomeSchoolDecision.h"
#include "QZ_HomeSchoolEventsListener.h"
#include "QZ_HomeSchoolLog.h"
#include "QZ_HomeSchoolReplyItems.h"
#include "QZ_HomeSchoolText.h"
#include "QZ_LatestReportListeners.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_Preferences.h"
#include "QZ_ReplyRouter.h"
#include "QZ_SessionNotices.h"
#include "QZ_SharedInstance.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketLocMark.h"
#include "QZ_SocketSession.h"
#include "QZ_SocketWatchDo.h"
#include "QZ_WatchCacheEvents.h"

#include <QDebug>

namespace {
using ManagerInstance = QZ_SharedInstance<QZ_NewHomeSchoolManager>;
using Model = QZ_NewHomeSchoolConfigModel;
using AnsweredRequest = QZ_HomeSchoolAnswer::Request;

const QString kData = QStringLiteral("data");
const QString kOrder = QStringLiteral("order");
const QString kWearerId = QStringLiteral("wearerId");
const QString kManagerType = QStringLiteral("type");

// Replies and pending records are compared through this one conversion, so an id that is a number
// on one side and text on the other still matches.
QString text(const QVariantMap &record, const QString &key)
{
    return Model::safeGetDicStr(record, key);
}

// Each account has its own key, so switching users neither mixes nor overwrites their
// configurations.
QString storeKey(const QString &uid)
{
    return QStringLiteral("homeSchoolConfig") + uid;
}

QVariantList asVariantList(const QList<QVariantMap> &records)
{
    QVariantList list;
    for (const QVariantMap &record : records)
        list.append(record);
    return list;
}

// A period's record with the keys a request carries.
QList<QVariantMap> periodRecords(const HomeShoolTimeInfo &periods)
{
    return {periods.morningInSchoolTime.toDicInfo(), periods.afternoonInSchoolTime.toDicInfo(),
            periods.lastReachHomeTime.toDicInfo(), periods.noonRestTime.toDicInfo()};
}

// Deletes go out only with a wearer, a watch and an id.
QList<QVariantMap> deletable(const QList<QVariantMap> &records)
{
    QList<QVariantMap> kept;
    for (const QVariantMap &record : records)
        if (!text(record, kWearerId).isEmpty() && !text(record, QZ_SocketKeys::kImei).isEmpty() && !text(record, QZ_SocketKeys::kId).isEmpty())
            kept.append(record);
    return kept;
}
} // namespace

QZ_NewHomeSchoolManager *QZ_NewHomeSchoolManager::shareManager()
{
    return ManagerInstance::get([] { return new QZ_NewHomeSchoolManager; });
}

void QZ_NewHomeSchoolManager::destroyShareManager()
{
    // shareManager would create a manager just to destroy it, so existence is checked first.
    if (!ManagerInstance::exists())
        return;
    QZ_NewHomeSchoolManager *manager = shareManager();
    // The session and the reminders hold plain pointers to the manager, so these are taken back
    // before it is destroyed. The reminders are cleared only if they still point to this one.
    if (QZ_HomeSchoolReminders::installed() == manager)
        QZ_HomeSchoolReminders::install(nullptr);
    QZ_SocketSession::setHomeSchoolQuery(nullptr);
    ManagerInstance::destroy();
}

void QZ_NewHomeSchoolManager::install()
{
    QZ_NewHomeSchoolManager *manager = shareManager();
    QZ_SocketSession::setHomeSchoolQuery(manager);
    QZ_HomeSchoolReminders::install(manager);
    // The listener is registered by address. Being static, it is made once and outlives this call.
    static QZ_HomeSchoolEventsListener positions;
    QZ_LatestReportListeners::shared().add(QZ_LatestReportStage::HomeSchoolEvents, &positions);
}

QZ_NewHomeSchoolManager::QZ_NewHomeSchoolManager()
{
    // The subscriptions stand before the stored configurations are loaded by followAccount.
    hearServer();
    hearWatchCache();
    followAccount();
}

QZ_NewHomeSchoolManager::~QZ_NewHomeSchoolManager() = default;

void QZ_NewHomeSchoolManager::hearServer()
{
    QZ_ReplyRouter &router = QZ_ReplyRouter::shared();
    using Words = QZ_SocketLocMark;
    for (const QZ_ReplyWord word : {Words::kQueryLocationDataWord, Words::kCreateLocationInfoWord, Words::kUpdateLocationInfoWord,
                                    Words::kDeleteLocationInfoWord, Words::kCreateLocationTimesWord, Words::kUpdateLocationTimesWord,
                                    Words::kDeleteLocationTimesWord, Words::kHomeSchoolPushWord})
        router.subscribe(this, word, [this](const QZ_ReplyEvent &reply) { handleReply(reply); });
    // Replies to what was sent on a lost link never come.
    QZ_AppEvent<QZ_LinkDropped>::subscribe(this, [this](const QZ_LinkDropped &) {
        // At zero, periodCounterStep ignores further period replies, and with the lists empty no
        // reply can find a request to apply.
        mTimeRequestCount = 0;
        mWillHandlePostion.clear();
        mWillHandleTime.clear();
    });
}

void QZ_NewHomeSchoolManager::hearWatchCache()
{
    QZ_AppEvent<QZ_WatchRemoved>::subscribe(this, [this](const QZ_WatchRemoved &removed) {
        removeUsrConfigByWearID(removed.wearerKey);
    });
    QZ_AppEvent<QZ_LoggedOut>::subscribe(this, [this](const QZ_LoggedOut &) {
        // Nothing is written here, so the stored configurations survive a logout. With the uid
        // emptied as well, the same user logging in again counts as a change of account and is
        // loaded afresh.
        forgetAccount();
        mAccountUid.clear();
    });
}

void QZ_NewHomeSchoolManager::answer(QZ_HomeSchoolAnswer::Request request, bool done, const QString &status)
{
    QZ_AppEvent<QZ_HomeSchoolAnswer>::publish({request, done, status});
}

void QZ_NewHomeSchoolManager::tellChildEvent(const QString &wearerId)
{
    QZ_AppEvent<QZ_HomeSchoolChildEvent>::publish({wearerId});
}

// ---- account and store ----

void QZ_NewHomeSchoolManager::followAccount()
{
    // Cheap when the user is unchanged, so it can stand at the head of other methods. On a change
    // the old user's data goes before the new is loaded, because loading adds to mConfigs.
    // References to configurations do not survive such a change.
    const QString uid = QZ_GlobalData::shareQZData()->mLoginUidStr;
    if (uid == mAccountUid)
        return;
    forgetAccount();
    mAccountUid = uid;
    loadConfigFromLocal();
}

void QZ_NewHomeSchoolManager::forgetAccount()
{
    mConfigs.clear();
    mWillHandlePostion.clear();
    mWillHandleTime.clear();
    mTimeRequestCount = 0;
    mInHomeInfo.reset();
    resetHomeSchoolManagerStatus();
}

void QZ_NewHomeSchoolManager::resetHomeSchoolManagerStatus()
{
    // Status 0 and server mode on each stop the local engine. It starts again only when a query's
    // reply sets the status to 1 and leaves the mode off.
    mManagerStatus = 0;
    mServerManagerMode = true;
}

void QZ_NewHomeSchoolManager::saveConfigToLocal()
{
    // Without an account there is no key to store under, so what is held stays in memory.
    if (mAccountUid.isEmpty())
        return;
    QVariantList stored;
    for (const auto &config : mConfigs)
        stored.append(config->modelDataToStoreData());
    // An empty list is written too, so that a removed last configuration stays removed.
    QZ_Preferences::standard().setValue(storeKey(mAccountUid), stored);
}

void QZ_NewHomeSchoolManager::loadConfigFromLocal()
{
    if (mAccountUid.isEmpty())
        return;
    for (const QVariant &stored : QZ_Preferences::standard().value(storeKey(mAccountUid)).toList()) {
        Model config = Model::storeDataToModelData(stored.toMap());
        // Should two stored entries name the same wearer, the later one replaces the earlier.
        std::erase_if(mConfigs, [&config](const auto &held) { return held->wearID == config.wearID; });
        append(std::move(config));
    }
}

// ---- configurations ----

QZ_NewHomeSchoolConfigModel &QZ_NewHomeSchoolManager::append(QZ_NewHomeSchoolConfigModel config)
{
    // Each configuration has its own allocation, so a reference to one stays good while the vector
    // grows. It ends when that configuration is removed or the account changes.
    mConfigs.push_back(std::make_unique<Model>(std::move(config)));
    return *mConfigs.back();
}

// A wearer not yet known gets an empty configuration, so a lookup through here can add an entry.
// Use findConfigByWearId where that is not wanted. The new entry is not stored until something
// saves.
QZ_NewHomeSchoolConfigModel &QZ_NewHomeSchoolManager::getConfigDicByWearId(const QString &wearId)
{
    followAccount();
    for (const auto &config : mConfigs)
        if (config->wearID == wearId)
            return *config;
    Model config;
    config.wearID = wearId;
    config.imei = QZ_GlobalData::shareQZData()->wearIdToImei(wearId);
    return append(std::move(config));
}

// A configuration made here has no wearer id yet, so getConfigDicByWearId will not find it.
QZ_NewHomeSchoolConfigModel &QZ_NewHomeSchoolManager::getConfigDicByImei(const QString &imei)
{
    followAccount();
    for (const auto &config : mConfigs)
        if (config->imei == imei)
            return *config;
    Model config;
    config.imei = imei;
    return append(std::move(config));
}

const QZ_NewHomeSchoolConfigModel *QZ_NewHomeSchoolManager::findConfigByWearId(const QString &wearId) const
{
    for (const auto &config : mConfigs)
        if (config->wearID == wearId)
            return config.get();
    return nullptr;
}

// The caller gets copies, so changes made to them do not reach the manager.
QList<QZ_NewHomeSchoolConfigModel> QZ_NewHomeSchoolManager::homeSchoolConfigArray() const
{
    QList<Model> configs;
    for (const auto &config : mConfigs)
        configs.append(*config);
    return configs;
}

// The save runs even when no configuration matched, and it rewrites the account's whole list.
void QZ_NewHomeSchoolManager::removeUsrConfigByWearID(const QString &wearId)
{
    const auto found = std::find_if(mConfigs.begin(), mConfigs.end(),
                                    [&wearId](const auto &config) { return config->wearID == wearId; });
    if (found != mConfigs.end())
        mConfigs.erase(found);
    saveConfigToLocal();
}

void QZ_NewHomeSchoolManager::removeUsrConfigByimei(const QString &imei)
{
    const auto found =
        std::find_if(mConfigs.begin(), mConfigs.end(), [&imei](const auto &config) { return config->imei == imei; });
    if (found != mConfigs.end())
        mConfigs.erase(found);
    saveConfigToLocal();
}

// A wearer without a configuration counts as switched off.
bool QZ_NewHomeSchoolManager::getHomeSchoolConfigSwitchByWearID(const QString &wearId) const
{
    const Model *config = findConfigByWearId(wearId);
    return config && config->onOroff;
}

bool QZ_NewHomeSchoolManager::getHomeSchoolConfigSwitchByimei(const QString &imei) const
{
    for (const auto &config : mConfigs)
        if (config->imei == imei)
            return config->onOroff;
    return false;
}

// Today's events are dropped and earlier days stay. Since getLastEvent looks at today, the child's
// status starts from nothing again.
void QZ_NewHomeSchoolManager::resetHomeShoolManagerOf(QZ_NewHomeSchoolConfigModel &config)
{
    config.clrEventbyDay(QZ_HomeSchoolDates::nowStamp());
    saveConfigToLocal();
}

// ---- requests ----

QString QZ_NewHomeSchoolManager::nextOrder()
{
    // The server has not yet given a new record its id, so this number is what links a create
    // reply to its request. Places and periods draw from the same counter.
    return QString::number(++mOrder);
}

// The engine's state is reset before sending, so reports that arrive before the reply are not
// judged by old settings. If either argument is empty, the request goes out without naming a
// wearer.
void QZ_NewHomeSchoolManager::queryUsrConfig(const QString &wearerId, const QString &imei)
{
    followAccount();
    resetHomeSchoolManagerStatus();
    QVariantMap request;
    if (!wearerId.isEmpty() && !imei.isEmpty())
        request = {{kWearerId, wearerId}, {QZ_SocketKeys::kImei, imei}};
    QZ_SocketLocMark::queryLacationData(request);
}

void QZ_NewHomeSchoolManager::addLocation(const QVariantMap &place, const QString &wearId, const QString &imei,
                                          const QString &homeOrSchool)
{
    if (place.isEmpty() || wearId.isEmpty() || imei.isEmpty())
        return;
    QVariantMap record = place;
    // These keys overwrite any the given place already has, so the arguments decide the wearer,
    // the watch and the type.
    record.insert(kOrder, nextOrder());
    record.insert(kWearerId, wearId);
    record.insert(QZ_SocketKeys::kImei, imei);
    record.insert(kManagerType, homeOrSchool);
    record.insert(QStringLiteral("coordinateType"), 4);
    // The whole record is kept, not just its order number, because placeCreatedOrUpdated stores
    // this copy with the id from the reply. It is queued before sending so that a reply always
    // finds it.
    mWillHandlePostion.append(record);
    QZ_SocketLocMark::createLocationInfo({record});
}

void QZ_NewHomeSchoolManager::updateLocation(const QVariantMap &place, const QString &wearId, const QString &imei,
                                             const QString &homeOrSchool)
{
    if (place.isEmpty() || wearId.isEmpty() || imei.isEmpty())
        return;
    QVariantMap record = place;
    record.insert(kOrder, nextOrder());
    record.insert(kWearerId, wearId);
    record.insert(QZ_SocketKeys::kImei, imei);
    record.insert(kManagerType, homeOrSchool);
    record.insert(QStringLiteral("coordinateType"), 4);
    // The reply to an update is matched by id, so the place must already carry one. The order
    // number is sent too but plays no part in the match.
    mWillHandlePostion.append(record);
    QZ_SocketLocMark::updateLocationInfo({record});
}

void QZ_NewHomeSchoolManager::delLocationWithWearID(const QString &wearId, const QString &imei, const QString &sid)
{
    if (wearId.isEmpty() || imei.isEmpty() || sid.isEmpty())
        return;
    // Three keys are enough here: the id finds the request again, and the wearer says whose
    // configuration to change if the reply does not.
    const QVariantMap record{{kWearerId, wearId}, {QZ_SocketKeys::kImei, imei}, {QZ_SocketKeys::kId, sid}};
    mWillHandlePostion.append(record);
    QZ_SocketLocMark::delLocationInfo({record});
}

void QZ_NewHomeSchoolManager::delLocations(const QList<QVariantMap> &places, bool isNeedHandleResponse)
{
    const QList<QVariantMap> kept = deletable(places);
    if (kept.isEmpty())
        return;
    // Unqueued deletes leave the configuration alone, since their reply finds no request. That
    // suits duplicates left over from a server item, which never entered the configuration.
    if (isNeedHandleResponse)
        mWillHandlePostion.append(kept);
    QZ_SocketLocMark::delLocationInfo(asVariantList(kept));
}

void QZ_NewHomeSchoolManager::savePeriodToServer(const HomeShoolTimeInfo &periods)
{
    QList<QVariantMap> creates;
    QList<QVariantMap> updates;
    for (QVariantMap record : periodRecords(periods)) {
        // A period that has an id exists on the server and is updated; the others are created and
        // need an order number to be recognised by.
        if (!text(record, QZ_SocketKeys::kId).isEmpty()) {
            updates.append(record);
        } else {
            record.insert(kOrder, nextOrder());
            creates.append(record);
        }
    }
    // Requests are counted here, not periods. With two periods new and two known, four records
    // travel in two requests and the count is 2, so the save is answered after the second reply.
    mTimeRequestCount = int(!creates.isEmpty()) + int(!updates.isEmpty());
    mPeriodRefusal.reset();
    mWillHandleTime.append(creates);
    mWillHandleTime.append(updates);
    if (!creates.isEmpty())
        QZ_SocketLocMark::createLocationTimes(asVariantList(creates));
    if (!updates.isEmpty())
        QZ_SocketLocMark::updateLocationTimes(asVariantList(updates));
}

// Sends every period as new, even one that has an id, in a single request, so one reply completes
// the save.
void QZ_NewHomeSchoolManager::addTimePeriod(const HomeShoolTimeInfo &periods)
{
    QList<QVariantMap> creates;
    for (QVariantMap record : periodRecords(periods)) {
        record.insert(kOrder, nextOrder());
        creates.append(record);
    }
    mTimeRequestCount = 1;
    mPeriodRefusal.reset();
    mWillHandleTime.append(creates);
    QZ_SocketLocMark::createLocationTimes(asVariantList(creates));
}

void QZ_NewHomeSchoolManager::updateTimePeriod(const HomeShoolTimeInfo &periods)
{
    QList<QVariantMap> updates;
    for (QVariantMap record : periodRecords(periods)) {
        record.insert(kOrder, nextOrder());
        updates.append(record);
    }
    mTimeRequestCount = 1;
    mPeriodRefusal.reset();
    QZ_SocketLocMark::updateLocationTimes(asVariantList(updates));
}

void QZ_NewHomeSchoolManager::delTimePeriodWithWearID(const QString &wearId, const QString &imei, const QString &sid)
{
    if (wearId.isEmpty() || imei.isEmpty() || sid.isEmpty())
        return;
    const QVariantMap record{{kWearerId, wearId}, {QZ_SocketKeys::kImei, imei}, {QZ_SocketKeys::kId, sid}};
    mWillHandleTime.append(record);
    QZ_SocketLocMark::delLocationTimes({record});
}

// Works as delLocations does, for periods: records without wearer, watch or id are left out, and
// nothing is sent when none remain.
void QZ_NewHomeSchoolManager::delTimePeriods(const QList<QVariantMap> &periods, bool isNeedHandleResponse)
{
    const QList<QVariantMap> kept = deletable(periods);
    if (kept.isEmpty())
        return;
    if (isNeedHandleResponse)
        mWillHandleTime.append(kept);
    QZ_SocketLocMark::delLocationTimes(asVariantList(kept));
}

void QZ_NewHomeSchoolManager::socketCall_Loc(const QString &imei)
{
    if (!imei.isEmpty())
        QZ_SocketWatchDo::packageWatchDo_Loc(imei);
}

std::optional<QVariantMap> QZ_NewHomeSchoolManager::takeRequest(QList<QVariantMap> &pending, const QString &key,
                                                               const QString &value)
{
    // An empty value matches nothing, so a reply without an id or order cannot claim some other
    // request.
    if (value.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < pending.size(); ++i) {
        const QString held = text(pending.at(i), key);
        // The match is removed from the list as it is returned, so a repeated reply is not applied
        // twice.
        if (!held.isEmpty() && held == value)
            return pending.takeAt(i);
    }
    return std::nullopt;
}

// ---- replies ----

void QZ_NewHomeSchoolManager::handleReply(const QZ_ReplyEvent &reply)
{
    followAccount();
    const QString cmd = reply.cmd();
    const QVariantMap para = reply.para();
    const QString status = para.value(QZ_SocketKeys::kStatus).toString();
    const bool success = reply.succeeded();
    const QVariant data = para.value(kData);
    const auto unreadable = [&cmd](const char *handler) {
        qCWarning(lcHomeSchool).noquote() << "qzSocketCmdDelLocationTimes_R:::" + QString::fromLatin1(handler) << "in" << cmd;
    };

    // The query and push words must be dealt with before the tests on the command's text below,
    // which take whatever is neither a create nor a delete for an update.
    if (cmd == QZ_SocketLocMark::kQueryLocationDataWord) {
        if (!success) {
            mManagerStatus = 0;
            answer(AnsweredRequest::LoadConfigurations, success, status);
        } else if (!QZ_HomeSchoolReplyItems::configItemsReadable(data)) {
            unreadable("qzSocketCmdGetLocationData_R");
            mManagerStatus = 0;
            answer(AnsweredRequest::LoadConfigurations, false, QString::fromLatin1(kUnreadable));
        } else {
            synchroConfigInfo(data);
            saveConfigToLocal();
            // The status is set before the watches are asked for their position, since
            // trakerLocationUpdate turns reports away until it is 1. Only watches whose reminders
            // are switched on are asked.
            mManagerStatus = 1;
            for (const auto &config : mConfigs)
                if (config->onOroff)
                    socketCall_Loc(config->imei);
            answer(AnsweredRequest::LoadConfigurations, success, status);
        }
        return;
    }
    if (cmd == QZ_SocketLocMark::kHomeSchoolPushWord) {
        // One log entry comes as an object, more as a list.
        homeSchoolPush(data.typeId() == QMetaType::QVariantMap ? QVariantList{data} : data.toList());
        return;
    }

    // Two facts sort the remaining commands: the ending tells places from periods, and the prefix
    // tells create from delete. Anything else is an update.
    const bool places = cmd.endsWith(QLatin1String("_INFO"));
    const bool created = cmd.startsWith(QLatin1String("R_C_"));
    const bool deleted = cmd.startsWith(QLatin1String("R_D_"));
    // A refusal is not matched to one request: all pending records of its family, places or
    // periods, are dropped.
    if (!success) {
        (places ? mWillHandlePostion : mWillHandleTime).clear();
    }
    // A refused request gets an empty list rather than nothing, so a missing value below means
    // just one thing, a successful reply whose data cannot be read.
    const std::optional<QVariantList> items = success ? QZ_HomeSchoolReplyItems::items(data) : QVariantList();
    if (places) {
        const AnsweredRequest request = created   ? AnsweredRequest::AddPlace
                                        : deleted ? AnsweredRequest::DeletePlace
                                                  : AnsweredRequest::UpdatePlace;
        if (!items) {
            unreadable(created ? "qzSocketCmdCreateLocationInfo_R"
                       : deleted ? "qzSocketCmdDelLocationInfo_R"
                                 : "qzSocketCmdUpdateLocationInfo_R");
            answer(request, false, QString::fromLatin1(kUnreadable));
            return;
        }
        // The configuration is changed before the answer is published, so listeners that read it
        // then see the new state.
        if (success && deleted)
            placesDeleted(*items);
        else if (success)
            placeCreatedOrUpdated(*items, created);
        answer(request, success, status);
        return;
    }
    if (deleted) {
        if (!items) {
            unreadable("NSException");
            answer(AnsweredRequest::DeletePeriods, false, QString::fromLatin1(kUnreadable));
        } else if (success) {
            periodsDeleted(*items);
        }
        return;
    }
    if (!items) {
        unreadable(created ? "qzSocketCmdCreateLocationTimes_R" : "qzSocketCmdUpdateLocationTimes_R");
        // An unreadable reply still counts as a reply. Without this step the counter would never
        // reach zero and the save would stay unanswered.
        periodCounterStep(false, QString::fromLatin1(kUnreadable));
        return;
    }
    if (success)
        periodsCreatedOrUpdated(*items, created);
    periodCounterStep(success, status);
}

// Merges the reply into the held configurations. Wearers it does not mention keep what they have,
// and so does an item with neither places nor periods.
void QZ_NewHomeSchoolManager::synchroConfigInfo(const QVariant &data)
{
    if (data.typeId() != QMetaType::QVariantList)
        return;
    const QVariantList list = data.toList();
    if (!list.isEmpty()) {
        // The first item alone decides the mode for all. Only a non-empty text other than "false"
        // leaves the work to the server; a missing value or a JSON boolean turns the mode off and
        // lets the local engine run.
        const QVariant push = list.first().toMap().value(QStringLiteral("pushNewHomeSchool"));
        mServerManagerMode = push.typeId() == QMetaType::QString && !push.toString().isEmpty()
                             && push.toString() != QLatin1String("false");
    }
    for (const QVariant &entry : list) {
        const QVariantMap item = entry.toMap();
        const QVariantList infos = item.value(QStringLiteral("locationInfos")).toList();
        const QVariantList times = item.value(QStringLiteral("locationTimes")).toList();
        if (infos.isEmpty() && times.isEmpty())
            continue;
        // The wearer and watch are read from the item's first place, or from its first period when
        // it has no places.
        const QVariantMap first = (infos.isEmpty() ? times : infos).first().toMap();
        const QString wearerId = text(first, kWearerId);
        const QString imei = text(first, QZ_SocketKeys::kImei);
        if (wearerId.isEmpty() || imei.isEmpty())
            continue;
        Model &config = getConfigDicByWearId(wearerId);
        if (config.imei.isEmpty())
            config.imei = imei;
        config.netConfigDataToModel(item);
        // Duplicates that lost their slot are deleted on the server at once. Their replies need no
        // handling because the records are not in the configuration.
        delLocations(config.getAllInvalidPostionInfo(), false);
        delTimePeriods(config.getAllInvalidTimesInfo(), false);
    }
}

void QZ_NewHomeSchoolManager::placeCreatedOrUpdated(const QVariantList &items, bool created)
{
    for (const QVariant &entry : items) {
        const QVariantMap item = entry.toMap();
        // A create is found by the order number sent with it, an update by its id. A reply item
        // that matches no pending request is ignored.
        const std::optional<QVariantMap> request =
            takeRequest(mWillHandlePostion, created ? kOrder : QZ_SocketKeys::kId, text(item, created ? kOrder : QZ_SocketKeys::kId));
        if (!request)
            continue;
        // The reply need not repeat the wearer, as the request remembers it.
        QString wearerId = text(item, kWearerId);
        if (wearerId.isEmpty())
            wearerId = text(*request, kWearerId);
        const QString id = text(item, QZ_SocketKeys::kId);
        if (wearerId.isEmpty() || id.isEmpty())
            continue;
        // What was sent is what gets stored. The reply adds the id, without which the place could
        // not be updated or deleted later, and the update time if it gives one.
        QVariantMap record = *request;
        record.insert(QZ_SocketKeys::kId, item.value(QZ_SocketKeys::kId));
        const QString lastUpdate = text(item, QStringLiteral("lastUpdateTime"));
        if (!lastUpdate.isEmpty())
            record.insert(QStringLiteral("lastUpdateTime"), lastUpdate);
        Model &config = getConfigDicByWearId(wearerId);
        const QString type = text(record, kManagerType);
        if (type == QLatin1String("1") && created) {
            config.addHomePostion(record);
        } else if (type == QLatin1String("1")) {
            config.updateHomePostion(record);
            saveConfigToLocal();
        } else if (type == QLatin1String("2")) {
            config.setShoolPostionDic(record);
        }
    }
    saveConfigToLocal();
}

void QZ_NewHomeSchoolManager::placesDeleted(const QVariantList &items)
{
    bool removed = false;
    for (const QVariant &entry : items) {
        const QVariantMap item = entry.toMap();
        const QString id = text(item, QZ_SocketKeys::kId);
        // Only a deletion that was queued changes the configuration, and the store is written once
        // at the end if any did.
        const std::optional<QVariantMap> request = takeRequest(mWillHandlePostion, QZ_SocketKeys::kId, id);
        if (!request)
            continue;
        QString wearerId = text(item, kWearerId);
        if (wearerId.isEmpty())
            wearerId = text(*request, kWearerId);
        if (wearerId.isEmpty() || id.isEmpty())
            continue;
        getConfigDicByWearId(wearerId).delPostionByID(id);
        removed = true;
    }
    if (removed)
        saveConfigToLocal();
}

void QZ_NewHomeSchoolManager::periodsCreatedOrUpdated(const QVariantList &items, bool created)
{
    for (const QVariant &entry : items) {
        const QVariantMap item = entry.toMap();
        // An update reply judges each period by its own result. A value below 1 leaves that period
        // as it was, and so does a missing or non-numeric one, which converts to 0.
        if (!created && text(item, QStringLiteral("result")).toInt() < 1)
            continue;
        const std::optional<QVariantMap> request =
            takeRequest(mWillHandleTime, created ? kOrder : QZ_SocketKeys::kId, text(item, created ? kOrder : QZ_SocketKeys::kId));
        if (!request)
            continue;
        QString wearerId = text(item, kWearerId);
        if (wearerId.isEmpty())
            wearerId = text(*request, kWearerId);
        const QString id = text(item, QZ_SocketKeys::kId);
        if (wearerId.isEmpty() || id.isEmpty())
            continue;
        QVariantMap record = *request;
        record.insert(QZ_SocketKeys::kId, id);
        Model &config = getConfigDicByWearId(wearerId);
        config.homeSchoolTimeInfo.updateFromNetDic(record);
        // Every period carries the same switches; the morning's stand for them all.
        const PeriodInfo &morning = config.homeSchoolTimeInfo.morningInSchoolTime;
        config.onOroff = morning.enabled.toInt() != 0;
        config.weekType = morning.weekType;
        config.noonReminderSwitch = morning.eachEnabled.toInt() != 0;
    }
    saveConfigToLocal();
}

// A deleted period is emptied in its slot by delTimePeriodByID, so the configuration still has all
// four.
void QZ_NewHomeSchoolManager::periodsDeleted(const QVariantList &items)
{
    for (const QVariant &entry : items) {
        const QVariantMap item = entry.toMap();
        const QString id = text(item, QZ_SocketKeys::kId);
        const std::optional<QVariantMap> request = takeRequest(mWillHandleTime, QZ_SocketKeys::kId, id);
        if (!request)
            continue;
        QString wearerId = text(item, kWearerId);
        if (wearerId.isEmpty())
            wearerId = text(*request, kWearerId);
        if (wearerId.isEmpty() || id.isEmpty())
            continue;
        getConfigDicByWearId(wearerId).delTimePeriodByID(id);
        saveConfigToLocal();
    }
}

void QZ_NewHomeSchoolManager::periodCounterStep(bool done, const QString &status)
{
    // At zero no save is waiting, so a late reply must not take the counter below it or publish a
    // second answer.
    if (mTimeRequestCount <= 0)
        return;
    // A save succeeded only when every one of its replies did: the first refusal is its answer.
    if (!mPeriodRefusal && !done)
        mPeriodRefusal = status;
    // With two requests out, a create refused with status "5" leaves 1 and says nothing. The
    // update then succeeds, the count reaches 0, and the save is answered as failed with "5".
    if (--mTimeRequestCount == 0)
        answer(AnsweredRequest::SavePeriods, !mPeriodRefusal, mPeriodRefusal.value_or(status));
}

// Takes events found by the server: each is sorted into its wearer's list by time, listeners are
// told, and the user sees the reminder. An entry that is not a record is skipped.
void QZ_NewHomeSchoolManager::homeSchoolPush(const QVariantList &items)
{
    bool added = false;
    for (const QVariant &entry : items) {
        if (entry.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap item = entry.toMap();
        const HomeShoolEventInfo event = HomeShoolEventInfo::fromNetData(item);
        const QString wearerId = text(item, kWearerId);
        if (!wearerId.isEmpty()) {
            Model &config = getConfigDicByWearId(wearerId);
            config.addEventByTime(event);
            added = true;
            tellChildEvent(config.wearID);
            const QString reminder = QZ_HomeSchoolDecision::remindInfo(event, config);
            // False keeps this reminder from raising a local notification in the background; it
            // shows only as a toast while the application is in front.
            if (!reminder.isEmpty())
                remindInfoToUsr(config.imei, reminder, false);
        }
        // The event's own text is shown even if the item names no wearer.
        if (!event.content.isEmpty())
            QZ_Notifier::showPlainAlert(event.content);
    }
    // Pushed events outlive a restart as the engine's do.
    if (added)
        saveConfigToLocal();
}

// ---- the event engine ----

bool QZ_NewHomeSchoolManager::isInfrequency(const QZ_NewHomeSchoolConfigModel &config, const QDateTime &date) const
{
    // True means that reminders are on for the date's weekday, going by the configuration's mask.
    return Model::isDayOn(config.weekType, date.date());
}

int QZ_NewHomeSchoolManager::getTracerTimePeriodStatus(const QString &wearId, const QDateTime &time) const
{
    const Model *config = findConfigByWearId(wearId);
    // This lookup adds no configuration; an unknown wearer is simply in no period.
    return config ? QZ_HomeSchoolDecision::periodStatus(*config, time) : QZ_HomeSchoolDecision::kNoPeriod;
}

int QZ_NewHomeSchoolManager::getTrakerPostionStatus(const QString &wearId, const QVariantMap &locationInfo)
{
    const QZ_HomeSchoolDecision::PositionResult position =
        QZ_HomeSchoolDecision::positionStatus(getConfigDicByWearId(wearId), locationInfo);
    // The home that the position was matched to is kept for statusControlTable. Each call
    // overwrites it, so it must be used before the next wearer's position is judged.
    mInHomeInfo = position.home;
    return position.status;
}

// Reading the list also prunes it, and saves if that removed anything. The result is a copy, so a
// change to an event must be made in config.eventArray.
QList<HomeShoolEventInfo> QZ_NewHomeSchoolManager::getEventArray(QZ_NewHomeSchoolConfigModel &config)
{
    if (config.checkTheEventArray())
        saveConfigToLocal();
    return config.eventArray;
}

// The status is the code of today's last event. 0 stands for no configuration as well as for no
// event today, so the child starts each day without a status.
int QZ_NewHomeSchoolManager::getChildStatusByWearID(const QString &wearId) const
{
    const Model *config = findConfigByWearId(wearId);
    if (!config)
        return 0;
    const std::optional<HomeShoolEventInfo> last = config->getLastEvent(QZ_HomeSchoolDates::nowStamp());
    return last ? last->eventCode : 0;
}

// The local engine: from each watch's report it takes a time and a position, sorts them into a
// period and a place, and lets statusControlTable decide whether that makes an event. It works
// only while the server does not do this itself and after a query has succeeded.
void QZ_NewHomeSchoolManager::trakerLocationUpdate(const QVariantList &records)
{
    followAccount();
    if (mServerManagerMode || mManagerStatus != 1)
        return;
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    for (const QVariant &entry : records) {
        const QVariantMap record = entry.toMap();
        QString imei = text(record, QZ_SocketKeys::kImei);
        // A report without a watch number is taken to come from the device currently selected.
        if (imei.isEmpty())
            imei = text(data->mCurDeviceInfo(), QZ_SocketKeys::kImei);
        const QString wearerId = data->imeiToWearID(imei);
        if (wearerId.isEmpty())
            continue;
        // A watch without a configuration is switched off; none is made for it here.
        Model *found = findConfigByWearId(wearerId);
        const QDateTime now = QZ_HomeSchoolDates::now();
        // The weekday is checked against the present moment, not against the report's own time.
        if (!found || !found->onOroff || !isInfrequency(*found, now))
            continue;
        Model &config = *found;
        const QVariant loc = record.value(QZ_SocketKeys::kLoc);
        if (loc.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap position = loc.toMap();
        // Missing coordinates also convert to 0, so a pair of zeros is treated as no position.
        if (position.value(QStringLiteral("lat")).toDouble() == 0 && position.value(QStringLiteral("lon")).toDouble() == 0)
            continue;
        // The report's time lacks the century, so "20" is put in front before parsing. If the
        // result is no valid time, the report counts as made now.
        QDateTime time = QZ_HomeSchoolDates::strToDate(QStringLiteral("20") + text(record, QStringLiteral("time")),
                                                       QZ_HomeSchoolDates::kStamp);
        if (!time.isValid())
            time = now;
        const QString stamp = QZ_HomeSchoolDates::dateToStr(time, QZ_HomeSchoolDates::kStamp);
        const std::optional<HomeShoolEventInfo> last = config.getLastEvent(QZ_HomeSchoolDates::dateToStr(now, QZ_HomeSchoolDates::kStamp));
        // Stamps are compared as text. A report older than today's last event is skipped, which
        // keeps the appended list ascending; one with the same stamp still passes.
        if (last && !last->time.isEmpty() && last->time > stamp)
            continue;

        const int period = getTracerTimePeriodStatus(wearerId, time);
        // This call also sets mInHomeInfo, which the decision below reads, so the two must stay in
        // this order.
        const int place = getTrakerPostionStatus(wearerId, record);
        const std::optional<HomeShoolEventInfo> event =
            QZ_HomeSchoolDecision::statusControlTable(config, place, period, time, mInHomeInfo);
        if (event) {
            config.addEvent(*event);
            const QList<HomeShoolEventInfo> kept = getEventArray(config);
            // An event more than seven days old is pruned at once and tells no one.
            if (!kept.isEmpty() && kept.last() == *event) {
                const QString reminder = QZ_HomeSchoolDecision::remindInfo(*event, config);
                // The text is written into the held event, not into the copies, so that it is both
                // stored and sent. An event without a reminder is still recorded and sent to the
                // server, with empty content.
                if (!reminder.isEmpty())
                    config.eventArray.last().content = reminder;
                tellChildEvent(config.wearID);
                sendEventInfoToServer(config.eventArray.last(), reminder, wearerId, imei);
                // True allows a local notification here: this event was found on the phone, so it
                // may be raised from here when the application is in the background.
                if (!reminder.isEmpty())
                    remindInfoToUsr(config.imei, reminder, true);
            }
            // Only an event changes what is stored: a flood of reports writes nothing.
            saveConfigToLocal();
        }
    }
}

// Shows a reminder with the wearer's name in front: a toast while the application is in front,
// otherwise a local notification if the caller allows one. A watch without a known name gets no
// message.
void QZ_NewHomeSchoolManager::remindInfoToUsr(const QString &imei, const QString &reminderInfo, bool isNeedLocalPush)
{
    if (imei.isEmpty() || reminderInfo.isEmpty())
        return;
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QString name = data->getOneDeviceInfoByImei(imei).value(QStringLiteral("wearName")).toString();
    if (name.isEmpty())
        return;
    // The name and text are filled in as values, so a "%@" inside a wearer's name is shown as it
    // is and does not swallow the reminder.
    const QString message = qzFillFormat(QZ_Localizable::text("%@:%@"), {name, reminderInfo});
    if (!QZ_ApplicationState::shared()->isInBackground())
        QZ_Notifier::instance().showToast(message);
    else if (isNeedLocalPush)
        data->localPushNotificationWithPushStr(message);
}

// Reports an event of the local engine to the server, with the event's own time rather than the
// time of sending, so a late report keeps its place.
void QZ_NewHomeSchoolManager::sendEventInfoToServer(const HomeShoolEventInfo &event, const QString &content,
                                                    const QString &wearerId, const QString &imei)
{
    if (wearerId.isEmpty() || imei.isEmpty())
        return;
    QZ_SocketLocMark::createPushMessage({{QZ_SocketKeys::kImei, imei},
                                         {kWearerId, wearerId},
                                         {QZ_SocketKeys::kContent, content},
                                         {kManagerType, QStringLiteral("1")},
                                         {QStringLiteral("tldTime"), event.time},
                                         {QStringLiteral("pushFrom"), QStringLiteral("iOS")},
                                         {QStringLiteral("alertMsgCode"), event.eventCode},
                                         {QStringLiteral("alertMsgSubcode"), event.eventSubCode}});
}
