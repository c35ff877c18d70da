/*
 * Requests the two validation codes, one for binding and one from the watch, and posts their
 * replies. Both commands share one request builder, one reply decoder and one applier; they differ
 * in the request word, the keys kept from the reply and the treatment of status "W001". The
 * decoder only marks an offline watch in the record, and the applier turns that mark into a
 * localized alert just before posting.
 */
#include "QZ_SocketValidationCode.h"

#include "QZ_Localizable.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketReply.h"
#include "QZ_WearerKey.h"

#include <QDebug>

using namespace QZ_SocketKeys;

namespace {
// Written by the decoder and read by the applier. It sits at the top level of the record, beside
// para rather than inside it.
const QString kOffline = QStringLiteral("offline");

QString imeiRequest(const QString &word, const QVariantMap &record, const char *operation)
{
    // The imei is looked up inside the record's para, not at its top level. Without one, a warning
    // names the operation and the empty result means there is nothing to send.
    const QString imei = QZ_WearerKey::keyOf(record.value(kPara).toMap().value(kImei));
    if (imei.isEmpty()) {
        qWarning().noquote() << "NSException:::::" << operation << ":::::no imei";
        return QString();
    }
    return QStringLiteral("%1&%2&%3").arg(word, QZ_SocketObject::getCurrentDate(),
                                          QZ_SocketCommandSupport::encodeJson(QVariantMap{{kImei, imei}}));
}

// R_<word>&<status>&<echo>&<JSON or message>: on success the reply's keys (all of them when none
// are named) go into para; a failure shows the server's message, or (marked "offline" for the
// applier, which words it) the offline text for "W001" when the caller asks for it.
QZ_SocketDecoded decodeValidationCodeReply(const QString &payload, const QStringList &keptKeys, bool offlineText)
{
    const QStringList fields = QZ_SocketObject::splitPayload(payload, 4);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    QVariantMap para{{kStatus, fields.at(1)}};
    // With fewer than four fields there is neither JSON nor message, so the status alone is
    // posted, with no alert even for a failure.
    if (fields.size() < 4)
        return QZ_SocketDecoded::of(QZ_SocketReply::record(fields.at(0), para));
    if (fields.at(1) == kStatusOk) {
        const QVariantMap reply = QZ_SocketCommandSupport::decodeJson(fields.at(3)).toMap();
        // For kept keys "code" and "survival", a reply holding code, survival and extra adds just
        // the first two to para. Kept keys missing from the reply are not filled in.
        for (auto it = reply.cbegin(); it != reply.cend(); ++it)
            if (keptKeys.isEmpty() || keptKeys.contains(it.key()))
                para.insert(it.key(), it.value());
        return QZ_SocketDecoded::of(QZ_SocketReply::record(fields.at(0), para));
    }
    QVariantMap record = QZ_SocketReply::record(fields.at(0), para);
    // Without offlineText, "W001" is treated like other failures and shows the server's message
    // from the fourth field.
    if (offlineText && fields.at(1) == QLatin1String("W001"))
        record.insert(kOffline, true);
    else
        record = QZ_SocketReply::withAlert(record, fields.at(3));
    return QZ_SocketDecoded::of(record);
}

QVariantMap applyValidationCodeReply(const QVariantMap &record)
{
    if (record.value(kOffline).toBool())
        return QZ_SocketReply::post(QZ_SocketReply::withAlert(record, QZ_Localizable::text("该手表不在线")));
    return QZ_SocketReply::post(record);
}
} // namespace

void QZ_SocketValidationCode::registerCommands(QZ_SocketCommandTable &table)
{
    table.registerPacker(kBindingCodeId, &packageGetBindingValidationCode);
    table.registerPacker(kWatchCodeId, &packageSendWatchCode);
    // The shared applier works for both words because the record already carries the word it is
    // posted under.
    table.registerCommand(kBindingCodeWord, &decodeGetBindingValidationCode, &applyValidationCodeReply);
    table.registerCommand(kWatchCodeWord, &decodeSendWatchCode, &applyValidationCodeReply);
}

QString QZ_SocketValidationCode::packageGetBindingValidationCode(const QVariantMap &record)
{
    return imeiRequest(QStringLiteral("G_BINDING_VALIDATION_CODE"), record, "packageGetBindingValidationCode");
}

QZ_SocketDecoded QZ_SocketValidationCode::decodeGetBindingValidationCode(const QString &payload)
{
    // A key the server adds to this reply reaches subscribers only once it is listed here.
    const QStringList kept{QStringLiteral("code"), QStringLiteral("createdTime"), QStringLiteral("survival"),
                           kMsg};
    return decodeValidationCodeReply(payload, kept, false);
}

QVariantMap QZ_SocketValidationCode::parseGetBindingValidationCode(const QString &payload)
{
    return decodeThenApply(payload, &decodeGetBindingValidationCode, &applyValidationCodeReply);
}

QString QZ_SocketValidationCode::packageSendWatchCode(const QVariantMap &record)
{
    return imeiRequest(QStringLiteral("G_TRACKER_VALIDATION_CODE"), record, "packageSendWatchCode");
}

QZ_SocketDecoded QZ_SocketValidationCode::decodeSendWatchCode(const QString &payload)
{
    // The empty list lets the whole reply through, and true turns on the offline text for "W001".
    return decodeValidationCodeReply(payload, {}, true);
}

QVariantMap QZ_SocketValidationCode::parseSendWatchCode(const QString &payload)
{
    return decodeThenApply(payload, &decodeSendWatchCode, &applyValidationCodeReply);
}
