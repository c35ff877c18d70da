/*
 * Holds the steps that work-mode screens share: preparing a record for sending, picking a watch's
 * record out of a reply, and closing the screen after a save.
 */
#include "QZ_WorkModeRecord.h"

#include "QZ_BaseViewController.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_SocketKeys.h"
#include "QZ_Timing.h"
#include "QZ_WearerKey.h"

#include <QPointer>

// The record comes in by value, so the caller's own keeps the removed fields.
QVariantMap QZ_WorkModeRecord::weeklyCopy(QVariantMap record)
{
    record.remove(QZ_SocketKeys::kId);
    record.remove(QStringLiteral("lastUpdatedBy"));
    record.remove(QStringLiteral("lut"));
    return record;
}

QVariantMap QZ_WorkModeRecord::setFor(const QVariantMap &para, const QString &imei)
{
    for (const QVariant &entry : para.value(QStringLiteral("sets")).toList()) {
        const QVariantMap record = entry.toMap();
        const QString named = QZ_WearerKey::keyOf(record.value(QZ_SocketKeys::kImei));
        // Empty entries are skipped even though they name no watch, as they would otherwise match
        // as unnamed ones.
        if (!record.isEmpty() && (named.isEmpty() || named == imei))
            return record;
    }
    return {};
}

void QZ_WorkModeRecord::confirmSaved(QZ_BaseViewController *screen, const QString &successMsg)
{
    QZ_Notifier::instance().showToast(successMsg.isEmpty() ? QZ_Localizable::text("设置成功") : successMsg);
    // The user may leave within the delay, so the screen is checked again before it goes back.
    QPointer<QZ_BaseViewController> guarded = screen;
    QZ_Timing::singleShot(kBackDelayMsecs, screen, [guarded] {
        if (guarded)
            guarded->naviBackBtnAction();
    });
}
