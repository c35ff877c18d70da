#pragma once

#include "QZ_HomeSchoolNotices.h"
#include "QZ_HomeSchoolQuery.h"
#include "QZ_HomeSchoolReminders.h"
#include "QZ_NewHomeSchoolConfigModel.h"

#include <QList>
#include <QObject>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

struct QZ_ReplyEvent;

// Size: one class because the configurations, the requests that change them on the server and the event
// engine all work on the one list of configurations: a reply finds its request by the one order counter, and
// the engine keeps its events in the configurations the store saves, where the child's status is read.
// The process's one home-school manager: every wearer's configuration of the logged-in account,
// kept in the preferences store, exchanged with the device server, answered to the pages as
// QZ_HomeSchoolAnswer and QZ_HomeSchoolChildEvent, and the event engine that turns each new
// location record into arrive, leave and late events. It serves the session's query seam and the
// shell's reminder port, and forgets a watch the cache forgets and the account at logout. Main
// thread only.
class QZ_NewHomeSchoolManager : public QObject, public QZ_HomeSchoolQuery, public QZ_HomeSchoolReminders {
public:
    static constexpr const char *kUnreadable = "111111"; // the status of a reply the manager cannot read

    static QZ_NewHomeSchoolManager *shareManager();
    static void destroyShareManager();
    // Installs the shared manager behind the session's query and the shell's reminder port, and
    // its event engine as the listener of each reported position before the cache stores it
    // (start-up).
    static void install();

    ~QZ_NewHomeSchoolManager() override;

    // State.
    int managerStatus() const { return mManagerStatus; }
    bool serverManagerMode() const { return mServerManagerMode; }
    int timeRequestCount() const { return mTimeRequestCount; }
    const QList<QVariantMap> &willHandlePostionArray() const { return mWillHandlePostion; }
    const QList<QVariantMap> &willHandleTimeArray() const { return mWillHandleTime; }
    quint64 currentOrder() const { return mOrder; } // the last "order" given
    const std::optional<QVariantMap> &inHomeInfo() const { return mInHomeInfo; }
    void resetHomeSchoolManagerStatus();

    // Configurations. The lookups create an empty configuration when there is none.
    QZ_NewHomeSchoolConfigModel &getConfigDicByWearId(const QString &wearId);
    QZ_NewHomeSchoolConfigModel &getConfigDicByImei(const QString &imei);
    // Without creating one.
    const QZ_NewHomeSchoolConfigModel *findConfigByWearId(const QString &wearId) const;
    QZ_NewHomeSchoolConfigModel *findConfigByWearId(const QString &wearId)
    {
        return const_cast<QZ_NewHomeSchoolConfigModel *>(std::as_const(*this).findConfigByWearId(wearId));
    }
    QList<QZ_NewHomeSchoolConfigModel> homeSchoolConfigArray() const;
    void removeUsrConfigByWearID(const QString &wearId);
    void removeUsrConfigByimei(const QString &imei);
    bool getHomeSchoolConfigSwitchByWearID(const QString &wearId) const;
    bool getHomeSchoolConfigSwitchByimei(const QString &imei) const;
    void resetHomeShoolManagerOf(QZ_NewHomeSchoolConfigModel &config);
    void saveConfigToLocal();
    void loadConfigFromLocal();

    // Server traffic.
    void queryUsrConfig(const QString &wearerId, const QString &imei) override;
    void addLocation(const QVariantMap &place, const QString &wearId, const QString &imei, const QString &homeOrSchool);
    void updateLocation(const QVariantMap &place, const QString &wearId, const QString &imei, const QString &homeOrSchool);
    void delLocationWithWearID(const QString &wearId, const QString &imei, const QString &sid);
    void delLocations(const QList<QVariantMap> &places, bool isNeedHandleResponse);
    void savePeriodToServer(const HomeShoolTimeInfo &periods);
    void addTimePeriod(const HomeShoolTimeInfo &periods);
    void updateTimePeriod(const HomeShoolTimeInfo &periods);
    void delTimePeriodWithWearID(const QString &wearId, const QString &imei, const QString &sid);
    void delTimePeriods(const QList<QVariantMap> &periods, bool isNeedHandleResponse);
    void socketCall_Loc(const QString &imei);

    // The event engine.
    void trakerLocationUpdate(const QVariantList &records);
    int getTracerTimePeriodStatus(const QString &wearId, const QDateTime &time) const;
    int getTrakerPostionStatus(const QString &wearId, const QVariantMap &locationInfo);
    bool isInfrequency(const QZ_NewHomeSchoolConfigModel &config, const QDateTime &date) const;
    // Prunes the events older than seven days (saving when any went) and gives the rest.
    QList<HomeShoolEventInfo> getEventArray(QZ_NewHomeSchoolConfigModel &config);
    int getChildStatusByWearID(const QString &wearId) const;
    void remindInfoToUsr(const QString &imei, const QString &reminderInfo, bool isNeedLocalPush);
    void sendEventInfoToServer(const HomeShoolEventInfo &event, const QString &content, const QString &wearerId,
                               const QString &imei);

    // The reminder port.
    bool getDeviceHSMinderSwh(const QString &imei) override { return getHomeSchoolConfigSwitchByimei(imei); }

private:
    QZ_NewHomeSchoolManager();
    void hearServer();
    void hearWatchCache();
    static void answer(QZ_HomeSchoolAnswer::Request request, bool done, const QString &status);
    static void tellChildEvent(const QString &wearerId);
    // Reads another account's store when the logged-in account changed.
    void followAccount();
    void forgetAccount();
    QZ_NewHomeSchoolConfigModel &append(QZ_NewHomeSchoolConfigModel config);
    QString nextOrder();
    static std::optional<QVariantMap> takeRequest(QList<QVariantMap> &pending, const QString &key, const QString &value);

    // Replies, their items already known to be readable.
    void handleReply(const QZ_ReplyEvent &reply);
    void synchroConfigInfo(const QVariant &data);
    void placeCreatedOrUpdated(const QVariantList &items, bool created);
    void placesDeleted(const QVariantList &items);
    void periodsCreatedOrUpdated(const QVariantList &items, bool created);
    void periodsDeleted(const QVariantList &items);
    void periodCounterStep(bool done, const QString &status);
    void homeSchoolPush(const QVariantList &items);

    bool mServerManagerMode = true;
    int mManagerStatus = 0;
    int mTimeRequestCount = 0;
    std::optional<QString> mPeriodRefusal; // the first refused status of the period save under way
    std::vector<std::unique_ptr<QZ_NewHomeSchoolConfigModel>> mConfigs;
    QList<QVariantMap> mWillHandlePostion;
    QList<QVariantMap> mWillHandleTime;
    quint64 mOrder = 0; // never reset: a reply finds its request by it
    std::optional<QVariantMap> mInHomeInfo;
    QString mAccountUid; // whose store the configurations came from
};
