#pragma once

#include <QString>
#include <QVariantMap>

class QZ_SocketCommandTable;

// Health functions of the newer watch line (words ending in "_YN"): the sleep and sedentary
// settings, a heart-rate check and the heart-rate and sleep histories. Every notification of this
// class carries id 0.
class QZLL_SocketSetting {
public:
    // The sleep-history query MQ_SPS_YN is answered by this word, in the history layout
    // AMQ_SPS_YN&<status>&<echo>&<JSON or message>, like the heart-rate history AMQ_RT_YN.
    static constexpr char kSleepHistoryReplyWord[] = "AMQ_SPS_YN";

    static void registerCommands(QZ_SocketCommandTable &table);

    // Sending packers: true when the request left; false when the record or imei is missing or
    // malformed, or there is no connection.
    static bool packageLLSocketQuerySetting(const QString &imei);
    static bool packageLLSocketSaveSitAlarm(const QVariantMap &settings);
    static bool packageLLSocketRequestCheckHeartWithInterval(const QString &imei, int interval);
    static bool packageLLSocketQueryHeartHistoryWithStartTimeWithEndTime(const QString &imei, const QString &start,
                                                                         const QString &end);
    static bool packageLLSocketSaveSleepSetting(const QVariantMap &settings);
    static bool packageLLSocketQuerySleepHistory(const QVariantMap &record);

    // Each parser returns the userInfo it posted (empty when it posted nothing).
    static QVariantMap parseLLSocketQuerySetting(const QString &payload);
    static QVariantMap parseLLSocketSaveSitAlarm(const QString &payload);
    static QVariantMap parseLLSocketPushSitAlarm(const QString &payload);
    static QVariantMap parseLLSocketRequestCheckHeart(const QString &payload);
    static QVariantMap parseLLSocketPushHearInfo(const QString &payload);
    static QVariantMap praseLLSocketQueryHeartHistory(const QString &payload);
    static QVariantMap parseLLSocketSaveSleepSetting(const QString &payload);
    static QVariantMap parseLLSocketPushSleepData(const QString &payload);
    static QVariantMap parseLLSocketQuerySleepHistory(const QString &payload);

private:
    static bool sendRecordWithImei(const QString &word, const QVariantMap &record);
    static QVariantMap parseHealthReply(const QString &payload, bool withImei);
    static QVariantMap parseHistoryReply(const QString &payload);
};
