#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

struct QZ_ReplyEvent;

// Size: one class because the configurations and the day logs are both per watch, each log is judged against
// its watch's configuration, and both are read and stored together in the preferences; each step is short.
// The older home-school reminder: per watch one configuration (home and school places, school
// start and end, the home time, Monday-first weekdays, a switch and a radius), kept on the device
// server as two location marks (type 1 home, 2 school) and in the preferences; and one log per
// watch and day of what the child did, judged on the phone from the watch's location records and
// told by an alert or a local notification. It tells the screens QZ_ArrivalMarkLogStored after
// every log it stores and QZ_ArrivalMarkUpdated when the server answers its switch change.
// Independent of the current home-school engine. Main thread only.
class HomeSchoolReminderManager : public QObject {
public:
    static constexpr const char *kConfigKey = "homeSchoolReminderConfig";
    static constexpr const char *kLogKey = "homeSchoolReminderLog";

    static HomeSchoolReminderManager *shareManager();
    static void destroyShareManager();
    ~HomeSchoolReminderManager() override;

    // Configurations.
    std::optional<QVariantMap> getConfigDicByImei(const QString &imei) const;
    void updateHomeSchoolReminderConfig(const QVariantMap &config);
    void removeLocalConfigDicByImei(const QString &imei);
    QVariantList getHomeSchoolReminderConfig() const;
    void setHomeSchoolReminderConfig(const QVariantList &configs);

    // The device server.
    void socketCallQueryHSMinder(const QVariant &wearerId);
    // False, and nothing sent, when neither place has a server id or the link refused it.
    bool socketCallUpdateJXTXSwitch(const QVariantMap &config);
    void socketCallLoc(const QVariantMap &device);
    // The configuration's two marks as the server takes them, home first.
    static QVariantList serverMarks(const QVariantMap &config);
    // From the server's marks: the newest home and school marks with a notice make the watch's
    // configuration.
    void updateLocalConfigData(const QVariantList &marks);
    std::optional<QVariantMap> netConfigDataToLocalConfigDataNetSchoolData(const QVariantMap &home,
                                                                         const QVariantMap &school) const;
    QString wearerIdToImei(const QVariant &wearerId) const;

    // Judging location records {"imei", "loc" {"lat", "lon"}, "time" "yyMMddHHmmss"}.
    void trakerLocationUpdate(const QVariantList &records);
    int getTrakerPostionStatusLocation(const QString &imei, double lat, double lon) const;
    int getTracerTimePeriodStatusTime(const QString &imei, const QDateTime &time) const;
    static bool isInfrequencyDate(const QVariantMap &config, const QDateTime &date);
    QVariantMap handleLogdataPeriodStatusOriginalLogImeiTime(int positionStatus, int periodStatus,
                                                             const std::optional<QVariantMap> &originalLog,
                                                             const QString &imei, const QDateTime &time);
    static bool islogTypeinLogArray(int type, const QVariantList &logArray);

    // Day logs {"imei", "postionStatus", "logArray" [{"logType", "time"}], "timeStamp" "yyyyMMdd"}.
    void updateHomeSchoolReminderlog(const QVariantMap &log);
    // Today's log of a configured watch; any other is removed on this read.
    std::optional<QVariantMap> getHomeSchoolReminderLogByImei(const QString &imei);
    void resetHomeSchoolReminderlog(const QString &imei);
    QVariantList getHomeSchoolReminderLog() const;
    void setHomeSchoolReminderLog(const QVariantList &logs);
    // Today's events that have a text: [{"loginfo", "time" "yyyy-MM-dd HH:mm"}].
    QVariantList getDisplayLogByImei(const QString &imei);
    // The event's text, or a null text for the types without one.
    static QString logInfoBylogType(int type);

    bool isAlertShown() const { return mAlertShown; }

private:
    HomeSchoolReminderManager();
    // Loads the configurations of the account now logged in, once per account.
    void followAccount() const;
    QString configKey() const;
    void storeConfigs() const;
    void storeLogs() const;
    void handleReply(const QZ_ReplyEvent &reply);
    void hideBusy();
    void tell(const QString &imei, int type);

    // The logged-in account's configurations, read on first use after each login.
    mutable QList<QVariantMap> mConfigs;
    mutable std::optional<QString> mConfigsUid;
    QList<QVariantMap> mLogs;
    int mBusyId = 0;
    bool mAlertShown = false; // the engine's own alert is on screen
};
