#include "QZ_SocketWearerAvatar.h"

#include "QZ_BoundedImageDecoder.h"
#include "QZ_DeviceNotices.h"
#include "QZ_GlobalData.h"
#include "QZ_PreferenceDictionary.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketReply.h"
#include "QZ_WearerKey.h"

#include <QHash>
#include <QSet>
#include <QRegularExpression>

using namespace QZ_SocketKeys;

namespace {
const QString kImageBytes = QStringLiteral("imageBytes");
const QString kPortrait = QStringLiteral("portrait");

// A wearer id taken from a reply names a file only when it is digits only.
bool isPlainWearerId(const QString &wearId)
{
    static const QRegularExpression digitsOnly(QStringLiteral("^[0-9]{1,20}$"));
    return digitsOnly.match(wearId).hasMatch();
}

QHash<QString, QImage> &heldHeadImages()
{
    static QHash<QString, QImage> images;
    return images;
}

// The wearers whose head image the phone asked for and has not had yet.
QSet<QString> &requestedHeadImages()
{
    static QSet<QString> wearers;
    return wearers;
}

bool isAccountWearer(const QString &wearId)
{
    return !QZ_GlobalData::shareQZData()->wearIdToImei(wearId).isEmpty();
}

QZ_BoundedImageDecoder headImageDecoder()
{
    using Format = QZ_BoundedImageDecoder::Format;
    return QZ_BoundedImageDecoder(QStringLiteral("head image"), {Format::Png, Format::Jpeg},
                                  QZ_SocketWearerAvatar::kMaxAvatarSide);
}
} // namespace

void QZ_SocketWearerAvatar::registerCommands(QZ_SocketCommandTable &table)
{
    table.registerPacker(kAvatarDownloadId, &packageDownloadDeviceHeadImg);
    table.registerBinaryCommand(kAvatarDownloadWord, &decodeDownloadDeviceHeadImg,
                                [](const QVariantMap &record) { return QVariant(applyDownloadDeviceHeadImg(record)); });
    table.registerCommand(kAvatarUploadWord, &decodeUploadDeviceHeadImg, &applyUploadDeviceHeadImg);
}

QString QZ_SocketWearerAvatar::packageDownloadDeviceHeadImg(const QVariantMap &record)
{
    const QString wearId = QZ_WearerKey::keyOf(record.value(kPara).toMap().value(kWearID));
    if (!isPlainWearerId(wearId))
        return {};
    requestedHeadImages().insert(wearId);
    return QStringLiteral("G_WEARER_AVATAR&%1_%2&%1").arg(wearId, getCurrentDate());
}

QImage QZ_SocketWearerAvatar::decodeHeadImage(const QByteArray &bytes)
{
    return headImageDecoder().decode(bytes);
}

QZ_SocketDecoded QZ_SocketWearerAvatar::decodeDownloadDeviceHeadImg(const QByteArray &payload)
{
    // Four text fields, each ended by "&"; every byte after the fourth "&" is the image.
    const QList<QByteArray> fields = splitPayload(payload, 5);
    if (fields.size() < 5)
        return QZ_SocketDecoded::failure(QStringLiteral("no image"));
    const QString status = QString::fromLatin1(fields.at(1));
    if (status != kStatusOk)
        return QZ_SocketDecoded::of({}); // a refused download stores and posts nothing
    const QString wearId = QString::fromLatin1(fields.at(2)).section(QLatin1Char('_'), 0, 0);
    if (!isPlainWearerId(wearId))
        return QZ_SocketDecoded::failure(QStringLiteral("the wearer id is not a plain number"));
    // Only the header is read here; the pixels are decoded off the main thread, for a wearer of
    // the account alone.
    if (!headImageDecoder().admits(fields.at(4)))
        return QZ_SocketDecoded::failure(QStringLiteral("the head image does not decode"));
    QVariantMap record = QZ_SocketReply::record(
        QString::fromLatin1(fields.at(0)),
        {{kStatus, status},
         {kWearID, wearId},
         {QStringLiteral("info"), QZ_SocketCommandSupport::decodeJson(QString::fromUtf8(fields.at(3)))}});
    record.insert(kImageBytes, fields.at(4));
    return QZ_SocketDecoded::of(record);
}

QVariantMap QZ_SocketWearerAvatar::applyDownloadDeviceHeadImg(const QVariantMap &record)
{
    const QByteArray bytes = record.value(kImageBytes).toByteArray();
    const QString wearId = record.value(kPara).toMap().value(kWearID).toString();
    // A picture of a watch the account does not have, and did not ask about, is no one's to keep.
    const bool asked = requestedHeadImages().remove(wearId);
    if (bytes.isEmpty() || (!asked && !isAccountWearer(wearId)))
        return {};
    QVariantMap notice = record;
    notice.remove(kImageBytes);
    QZ_GlobalData::shareQZData()->headImageStore().saveInBackground(bytes, wearId, [notice](bool stored) {
        if (stored)
            QZ_SocketReply::post(notice);
    });
    return {};
}

QVariantMap QZ_SocketWearerAvatar::parseDownloadDeviceHeadImg(const QByteArray &payload)
{
    return decodeThenApply(payload, &decodeDownloadDeviceHeadImg, &applyDownloadDeviceHeadImg);
}

QZ_SocketDecoded QZ_SocketWearerAvatar::decodeUploadDeviceHeadImg(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    QVariantMap para{{kStatus, fields.at(1)}};
    QVariantMap portrait;
    if (fields.at(1) == kStatusOk && fields.size() >= 4) {
        const QVariantMap answer = QZ_SocketCommandSupport::decodeJson(fields.at(3)).toMap();
        const QString lut = answer.value(QStringLiteral("lut")).toString();
        if (answer.contains(QStringLiteral("wearerId")) && !lut.isEmpty())
            portrait = {{QStringLiteral("wearerId"), answer.value(QStringLiteral("wearerId"))}, {QStringLiteral("lut"), lut}};
        para.insert(answer);
    }
    QVariantMap record = QZ_SocketReply::record(fields.at(0), para);
    if (!portrait.isEmpty())
        record.insert(kPortrait, portrait);
    return QZ_SocketDecoded::of(record);
}

void QZ_SocketWearerAvatar::holdUploadedHeadImage(const QVariant &wearId, const QImage &image)
{
    const QString key = QZ_WearerKey::keyOf(wearId);
    if (!key.isEmpty() && !image.isNull())
        heldHeadImages().insert(key, image);
}

void QZ_SocketWearerAvatar::releaseHeldHeadImage(const QVariant &wearId)
{
    heldHeadImages().remove(QZ_WearerKey::keyOf(wearId));
}

QVariantMap QZ_SocketWearerAvatar::applyUploadDeviceHeadImg(const QVariantMap &record)
{
    const QVariantMap para = record.value(kPara).toMap();
    const QString heldKey = QZ_WearerKey::keyOf(para.value(QStringLiteral("wearerId")));
    const bool accepted = kAvatarUploadWord.succeeded(record);
    if (accepted && heldHeadImages().contains(heldKey))
        QZ_GlobalData::shareQZData()->saveOneDeviceHeadImgWithWearID(heldHeadImages().take(heldKey), heldKey);
    // Whoever shows the head (the home tab, the watch screen with the photo it sent) draws it
    // again: the stored one after a success, the one from before after a refusal. A refusal names
    // no wearer.
    QZ_DeviceChanged notice{QZ_DeviceChanged::What::Portrait, {}, {}};
    if (accepted && !heldKey.isEmpty()) {
        notice.wearerId = heldKey;
        notice.imei = QZ_GlobalData::shareQZData()->wearIdToImei(heldKey);
    }
    QZ_DeviceNotices::publish(notice);
    const QVariantMap portrait = record.value(kPortrait).toMap();
    const QString imei = portrait.isEmpty() ? QString()
                                            : QZ_GlobalData::shareQZData()->wearIdToImei(portrait.value(QStringLiteral("wearerId")));
    // The picture just uploaded is the one on disk: it is not fetched back.
    if (!imei.isEmpty())
        QZ_PreferenceDictionary(QStringLiteral("portraitId")).setValue(imei, portrait.value(QStringLiteral("lut")).toString());
    return QZ_SocketReply::record(record.value(kCmd).toString(), record.value(kPara).toMap());
}

QVariantMap QZ_SocketWearerAvatar::parseUploadDeviceHeadImg(const QString &payload)
{
    return decodeThenApply(payload, &decodeUploadDeviceHeadImg, &applyUploadDeviceHeadImg);
}
