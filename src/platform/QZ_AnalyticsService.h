#pragma once

#include <QString>
#include <QStringList>

// The analytics service. No Linux library exists for it: this layer keeps what it is told
// (start-up values, events, page views) so the rest of the application and the tests can see it.
class QZ_AnalyticsService {
public:
    static QZ_AnalyticsService &shared();

    void setCrashReportEnabled(bool enabled) { mCrashReports = enabled; }
    void startWithAppKey(const QString &appKey, int reportPolicy, const QString &channelId);
    void updateOnlineConfig() { ++mOnlineConfigUpdates; }
    void checkUpdate() { ++mUpdateChecks; }
    void event(const QString &eventId) { mEvents.append(eventId); }
    void beginLogPageView(const QString &page) { mPages.append(QStringLiteral("begin ") + page); }
    void endLogPageView(const QString &page) { mPages.append(QStringLiteral("end ") + page); }

    bool isStarted() const { return !mAppKey.isEmpty(); }
    QString appKey() const { return mAppKey; }
    int reportPolicy() const { return mReportPolicy; }
    QString channelId() const { return mChannelId; }
    bool crashReportsEnabled() const { return mCrashReports; }
    int onlineConfigUpdates() const { return mOnlineConfigUpdates; }
    int updateChecks() const { return mUpdateChecks; }
    QStringList events() const { return mEvents; }
    QStringList pageViews() const { return mPages; }
    void reset() { *this = QZ_AnalyticsService(); }

private:
    QZ_AnalyticsService() = default;

    QString mAppKey;
    int mReportPolicy = 0;
    QString mChannelId;
    bool mCrashReports = false;
    int mOnlineConfigUpdates = 0;
    int mUpdateChecks = 0;
    QStringList mEvents;
    QStringList mPages;
};
