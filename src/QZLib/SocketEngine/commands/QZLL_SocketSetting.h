#pragma once

#include "QZ_ReplyWord.h"
#include "QZ_SocketDecoded.h"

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

    // The reply and push words it registers, as subscribers name them.
    static constexpr QZ_ReplyWord kQuerySettingsWord{"AM_QS_YN"};
    static constexpr QZ_ReplyWord kSaveSitAlarmWord{"AM_SLS_YN"};
    static constexpr QZ_ReplyWord kSitAlarmPushWord{"PM_SLS_YN"};
    static constexpr QZ_ReplyWord kHeartCheckWord{"AM_RT_YN"};
    static constexpr QZ_ReplyWord kHeartRatePushWord{"PM_RT_YN"};
    static constexpr QZ_ReplyWord kHeartHistoryWord{"AMQ_RT_YN"};
    static constexpr QZ_ReplyWord kSaveSleepWord{"AM_SPS_YN"};
    static constexpr QZ_ReplyWord kSleepPushWord{"PM_SPS_YN"};
    static constexpr QZ_ReplyWord kSleepHistoryReplyWord{"AMQ_SPS_YN"};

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

    // Each parser decodes then applies, and returns the userInfo it posted (empty when it posted
    // nothing). Every word's applier is QZ_SocketReply::post.
    static QVariantMap parseLLSocketQuerySetting(const QString &payload);
    static QVariantMap parseLLSocketSaveSitAlarm(const QString &payload);
    static QVariantMap parseLLSocketPushSitAlarm(const QString &payload);
    static QVariantMap parseLLSocketRequestCheckHeart(const QString &payload);
    static QVariantMap parseLLSocketPushHearInfo(const QString &payload);
    static QVariantMap praseLLSocketQueryHeartHistory(const QString &payload);
    static QVariantMap parseLLSocketSaveSleepSetting(const QString &payload);
    static QVariantMap parseLLSocketPushSleepData(const QString &payload);
    static QVariantMap parseLLSocketQuerySleepHistory(const QString &payload);

    // The decoders; the two saves share one reading, as do the two histories.
    static QZ_SocketDecoded decodeLLSocketQuerySetting(const QString &payload);
    static QZ_SocketDecoded decodeLLSocketSaveSetting(const QString &payload);
    static QZ_SocketDecoded decodeLLSocketPushSitAlarm(const QString &payload);
    static QZ_SocketDecoded decodeLLSocketRequestCheckHeart(const QString &payload);
    static QZ_SocketDecoded decodeLLSocketPushHearInfo(const QString &payload);
    static QZ_SocketDecoded decodeLLSocketPushSleepData(const QString &payload);
    static QZ_SocketDecoded decodeHistoryReply(const QString &payload);

private:
    static bool sendRecordWithImei(const QString &word, const QVariantMap &record);
    static QZ_SocketDecoded decodeHealthReply(const QString &payload, bool withImei);
};
