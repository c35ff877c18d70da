#pragma once

#include "QZ_ReplyWord.h"
#include "QZ_SocketDecoded.h"

#include <QString>
#include <QVariantMap>

class QZ_SocketCommandTable;

// The wearer's daily step target and step history for the activity screen.
class QZ_SocketActivity {
public:
    static constexpr int kSetTargetStepId = 8048;
    static constexpr int kGetTargetStepId = 8049;
    static constexpr int kGetActivityId = 8050;
    static constexpr int kTodayActivityEcho = 8051; // the today form: its reply is told apart by it

    // The reply and push words it registers, as subscribers name them.
    static constexpr QZ_ReplyWord kSetTargetStepWord{"R_S_ACT_CFG"};
    static constexpr QZ_ReplyWord kGetTargetStepWord{"R_G_ACT_CFG"};
    static constexpr QZ_ReplyWord kActivityWord{"R_G_DAILY_ACTIVITY"};

    static void registerCommands(QZ_SocketCommandTable &table);

    // Routed by request id: the payload text, empty when the record cannot be sent.
    static QString packageSetTargetStep(const QVariantMap &record);
    static QString packageGetTargetStep(const QVariantMap &record);
    static QString packageGetActivity(const QVariantMap &record);
    // Sends the today form; true when it left.
    static bool socketPackageGetTodayActivityWithToday(const QVariant &wearId, const QString &today);

    // Each parser decodes then applies, and returns the userInfo it posted (empty when it posted
    // nothing).
    static QVariantMap parseSetTargetStep(const QString &payload);
    // The step target travels back in the reply's fourth field as the same record the set request
    // sends, {"wearerId", "stepsTarget"}; a good reply gives it to the screen as para.targetSteps.
    static QVariantMap parseGetTargetStep(const QString &payload);
    static QVariantMap parseGetActivity(const QString &payload);

    // The decoders. The daily record leaves out the target of a day the watch sent without one and
    // carries "stepTargets" {yyyyMMdd: target}: the applier fills those days with today's target.
    static QZ_SocketDecoded decodeSetTargetStep(const QString &payload);
    static QZ_SocketDecoded decodeGetTargetStep(const QString &payload);
    static QZ_SocketDecoded decodeGetActivity(const QString &payload);
    static QVariantMap applyGetActivity(const QVariantMap &record);
};
