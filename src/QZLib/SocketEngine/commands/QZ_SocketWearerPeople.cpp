/*
 * Handles the server traffic about the people around a watch: the wearer's picture, the guardians,
 * wishes, the shut-down notice and the guardian's own number among the family numbers. A decoder
 * turns each payload into a record, and an apply step then stores, posts or shows what the record
 * holds. Some decoders return an empty record when there is nothing to do, and their apply steps
 * test for the key they need. Picture uploads share state between calls: holdUploadedHeadImage has
 * to run before the reply arrives, because the accepted reply moves the held image into the store.
 */
#include "QZ_SocketWearer.h"
#include "QZ_BoundedImageDecoder.h"

#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_NotificationCenter.h"
#include "QZ_Notifier.h"
#include "QZ_PreferenceDictionary.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketFamilyNum.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketReply.h"
#include "QZ_WearerKey.h"

#include <QHash>
#include <QDebug>
#include <QRegularExpression>

using namespace QZ_SocketKeys;

namespace {
// The status of an accepted request, compared as text: a status of "00" would count as a refusal.
const QString kZero = QStringLiteral("0");
// This key and the three after it sit beside para in a record and carry data from a decoder to its
// apply step.
const QString kImage = QStringLiteral("image");
const QString kPortrait = QStringLiteral("portrait");
const QString kWishes = QStringLiteral("wishes");
const QString kFormerAdminOf = QStringLiteral("formerAdminOf");

// Guards the requests that carry the imei as a raw field: an "&" inside it would be read as a
// field border and shift the rest.
bool sendable(const QString &imei)
{
    return !imei.isEmpty() && !imei.contains(QLatin1Char('&'));
}

// Looks at the text form too, because a QVariant can be valid and still hold an empty id.
bool present(const QVariant &value)
{
    return value.isValid() && !value.isNull() && !QZ_WearerKey::keyOf(value).isEmpty();
}

// A wearer id taken from a reply names a file only when it is digits only.
bool isPlainWearerId(const QString &wearId)
{
    // Static, so the pattern is compiled once and reused. Empty text fails, and so does a number
    // of 21 digits.
    static const QRegularExpression digitsOnly(QStringLiteral("^[0-9]{1,20}$"));
    return digitsOnly.match(wearId).hasMatch();
}

// A member reply "<word>&<status>&<echo>&<message>": para {status}, and the server's message (the
// confirmation or the refusal) as withReplyMessage puts it.
QZ_SocketDecoded decodeMemberReply(const QString &payload, const QString &word, int id)
{
    const QStringList fields = QZ_SocketObject::splitPayload(payload, 4);
    // A reply without a status is a failure, while a missing message is not: "W&1" still yields a
    // record with status 1.
    if (fields.size() < 2)
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    const QVariantMap record = QZ_SocketReply::record(word, id, {{kStatus, fields.at(1)}});
    return QZ_SocketDecoded::of(fields.size() >= 4 ? QZ_SocketReply::withReplyMessage(record, fields.at(3)) : record);
}

// The imei of the first wish of a wish record; empty when it lists none.
QString firstWishImei(const QVariantMap &wishes)
{
    const QVariantList list = wishes.value(QStringLiteral("list")).toList();
    // The first entry speaks for the whole list: wishes are stored under one imei, and later
    // entries are not checked against it.
    return list.isEmpty() ? QString() : QZ_WearerKey::keyOf(list.first().toMap().value(kImei));
}
} // namespace

void QZ_SocketWearer::registerPeopleCommands(QZ_SocketCommandTable &table)
{
    table.registerPacker(kAvatarDownloadId, &packageDownloadDeviceHeadImg);
    // This reply ends in raw image bytes, which would not survive a conversion to text, so it is
    // registered as binary and decoded from a QByteArray.
    table.registerBinaryCommand(kAvatarDownloadWord, &decodeDownloadDeviceHeadImg,
                                [](const QVariantMap &record) { return QVariant(applyDownloadDeviceHeadImg(record)); });
    table.registerCommand(kAvatarUploadWord, &decodeUploadDeviceHeadImg, &applyUploadDeviceHeadImg);
    table.registerCommand(kRelationWord, &decodeGetTrackerRelationBinding, &QZ_SocketReply::post);
    table.registerCommand(kMembersWord, &decodeGetTrackerBindMemeberList, &QZ_SocketReply::post);
    table.registerCommand(kChangeAdminWord, &decodeTrackerChangeAdmin, &applyTrackerChangeAdmin);
    table.registerCommand(kAdminDeleteWord, &decodeTrackerAdminUnbund, &QZ_SocketReply::post);
    table.registerCommand(kWishesWord, &decodeTrackerWishesList, &applyTrackerWishesList);
    table.registerCommand(kWishesPushWord, &decodeTrackerPushWishes, &applyTrackerPushWishes);
    table.registerCommand(kShutDownPushWord, &decodePushTrackerShutDown, &applyPushTrackerShutDown);
}

// ---- head image ----

QString QZ_SocketWearer::packageDownloadDeviceHeadImg(const QVariantMap &record)
{
    const QString wearId = QZ_WearerKey::keyOf(record.value(QStringLiteral("para")).toMap().value(QStringLiteral("wearID")));
    // The id is put into the request unescaped, so anything but a plain number yields an empty
    // text instead of a request.
    if (!isPlainWearerId(wearId))
        return {};
    // With wearer 12 and stamp S this gives "G_WEARER_AVATAR&12_S&12". The decoder relies on the
    // joined form: it takes the wearer id from the part before the underscore.
    return QStringLiteral("G_WEARER_AVATAR&%1_%2&%1").arg(wearId, getCurrentDate());
}

// Only PNG and JPEG are accepted, with kMaxAvatarSide as the bound on the side. Callers have to
// test the result for a null image, which stands for bytes that did not decode.
QImage QZ_SocketWearer::decodeHeadImage(const QByteArray &bytes)
{
    using Format = QZ_BoundedImageDecoder::Format;
    return QZ_BoundedImageDecoder(QStringLiteral("head image"), {Format::Png, Format::Jpeg}, kMaxAvatarSide).decode(bytes);
}

QZ_SocketDecoded QZ_SocketWearer::decodeDownloadDeviceHeadImg(const QByteArray &payload)
{
    // Four text fields, each ended by "&"; every byte after the fourth "&" is the image.
    const QList<QByteArray> fields = splitPayload(payload, 5);
    if (fields.size() < 5)
        return QZ_SocketDecoded::failure(QStringLiteral("no image"));
    const QString status = QString::fromLatin1(fields.at(1));
    if (status != kZero)
        return QZ_SocketDecoded::of({}); // a refused download stores and posts nothing
    // "12_S" gives "12"; a field without an underscore is taken whole. The result comes from the
    // server, so it is checked again before it can name a file.
    const QString wearId = QString::fromLatin1(fields.at(2)).section(QLatin1Char('_'), 0, 0);
    if (!isPlainWearerId(wearId))
        return QZ_SocketDecoded::failure(QStringLiteral("the wearer id is not a plain number"));
    // Decoded before the record is built, so that a broken picture ends as a failure here and the
    // apply step gets a finished image.
    const QImage image = decodeHeadImage(fields.at(4));
    if (image.isNull())
        return QZ_SocketDecoded::failure(QStringLiteral("the head image does not decode"));
    // The short fields are read as Latin-1, but the JSON in the fourth field may hold other
    // characters and is read as UTF-8.
    QVariantMap record = QZ_SocketReply::record(
        QString::fromLatin1(fields.at(0)),
        {{kStatus, status},
         {QStringLiteral("wearID"), wearId},
         {QStringLiteral("info"), QZ_SocketCommandSupport::decodeJson(QString::fromUtf8(fields.at(3)))}});
    record.insert(kImage, image);
    return QZ_SocketDecoded::of(record);
}

QVariantMap QZ_SocketWearer::applyDownloadDeviceHeadImg(const QVariantMap &record)
{
    const QImage image = record.value(kImage).value<QImage>();
    const QString wearId = record.value(kPara).toMap().value(QStringLiteral("wearID")).toString();
    // A refused download arrives as an empty record, whose image is null, and ends here. A picture
    // that could not be stored is not posted either, so nobody is told of an image that is not
    // there.
    if (image.isNull() || !QZ_GlobalData::shareQZData()->saveOneDeviceHeadImgWithWearID(image, wearId))
        return {};
    return QZ_SocketReply::post(record);
}

QVariantMap QZ_SocketWearer::parseDownloadDeviceHeadImg(const QByteArray &payload)
{
    return decodeThenApply(payload, &decodeDownloadDeviceHeadImg, &applyDownloadDeviceHeadImg);
}

QZ_SocketDecoded QZ_SocketWearer::decodeUploadDeviceHeadImg(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    QVariantMap para{{kStatus, fields.at(1)}};
    QVariantMap portrait;
    // The fourth field is read as JSON only after an accepted upload; a refusal leaves para with
    // the status alone.
    if (fields.at(1) == kZero && fields.size() >= 4) {
        const QVariantMap answer = QZ_SocketCommandSupport::decodeJson(fields.at(3)).toMap();
        const QString lut = answer.value(QStringLiteral("lut")).toString();
        // The pair is useful only when complete: the wearer id leads to the imei, and lut is the
        // value stored for it. If either is missing, no portrait goes into the record.
        if (answer.contains(QStringLiteral("wearerId")) && !lut.isEmpty())
            portrait = {{QStringLiteral("wearerId"), answer.value(QStringLiteral("wearerId"))}, {QStringLiteral("lut"), lut}};
        // Merges the whole answer into para, which is where the apply step looks for wearerId. For
        // a key found in both, the answer's value wins.
        para.insert(answer);
    }
    QVariantMap record = QZ_SocketReply::record(fields.at(0), para);
    if (!portrait.isEmpty())
        record.insert(kPortrait, portrait);
    return QZ_SocketDecoded::of(record);
}

namespace {
// Images sent but not yet confirmed, by wearer id. The map is created on first use and lives as
// long as the program, so an entry stays until it is taken or replaced.
QHash<QString, QImage> &heldHeadImages()
{
    static QHash<QString, QImage> images;
    return images;
}
} // namespace

// Call this before the upload's reply can arrive. A second image for the same wearer replaces the
// first, and an empty id or a null image is ignored, so a held entry has both.
void QZ_SocketWearer::holdUploadedHeadImage(const QVariant &wearId, const QImage &image)
{
    const QString key = QZ_WearerKey::keyOf(wearId);
    if (!key.isEmpty() && !image.isNull())
        heldHeadImages().insert(key, image);
}

// Stores the held image, announces the change, then notes the new portrait value. The order
// matters: the notice makes screens draw the head again, so the new picture has to be stored by
// then.
QVariantMap QZ_SocketWearer::applyUploadDeviceHeadImg(const QVariantMap &record)
{
    const QVariantMap para = record.value(kPara).toMap();
    const QString heldKey = QZ_WearerKey::keyOf(para.value(QStringLiteral("wearerId")));
    const bool accepted = kAvatarUploadWord.succeeded(record);
    // take hands over the image and drops the entry in one step, so a repeated reply finds nothing
    // to store. An accepted reply for a wearer without a held image still sends the notice below.
    if (accepted && heldHeadImages().contains(heldKey))
        QZ_GlobalData::shareQZData()->saveOneDeviceHeadImgWithWearID(heldHeadImages().take(heldKey), heldKey);
    // Whoever shows the head (the home tab, the watch screen with the photo it sent) draws it
    // again: the stored one after a success, the one from before after a refusal. A refusal names
    // no wearer.
    QVariantMap notice{{QStringLiteral("key"), QStringLiteral("headImage")}};
    // Only an accepted reply that names its wearer puts the wearer id and imei into the notice;
    // otherwise listeners get the key alone and cannot tell which watch is meant.
    if (accepted && !heldKey.isEmpty()) {
        notice.insert(kWearID, heldKey);
        notice.insert(kImei, QZ_GlobalData::shareQZData()->wearIdToImei(heldKey));
    }
    QZ_NotificationCenter::defaultCenter()->postNotification(QStringLiteral("deviceUpdate"), notice);
    const QVariantMap portrait = record.value(kPortrait).toMap();
    // The value is stored per imei while the answer names a wearer, hence the conversion. With no
    // portrait or no matching imei, the preference is left as it was.
    const QString imei = portrait.isEmpty() ? QString()
                                            : QZ_GlobalData::shareQZData()->wearIdToImei(portrait.value(QStringLiteral("wearerId")));
    // The picture just uploaded is the one on disk: it is not fetched back.
    if (!imei.isEmpty())
        QZ_PreferenceDictionary(QStringLiteral("portraitId")).setValue(imei, portrait.value(QStringLiteral("lut")).toString());
    // Rebuilt from the command and para, so the portrait entry, meant only for this step, does not
    // reach the caller. This reply is returned without going through QZ_SocketReply::post.
    return QZ_SocketReply::record(record.value(kCmd).toString(), record.value(kPara).toMap());
}

QVariantMap QZ_SocketWearer::parseUploadDeviceHeadImg(const QString &payload)
{
    return decodeThenApply(payload, &decodeUploadDeviceHeadImg, &applyUploadDeviceHeadImg);
}

// ---- relations and members ----

bool QZ_SocketWearer::packageGetTrackerRelationBinding(const QString &imei)
{
    // An imei that fails the check ends the expression before send is called, and the caller gets
    // false.
    return sendable(imei) && QZ_SocketPackageSender::send(QStringLiteral("G_TRACKER_INFO&") + getCurrentDate() + QLatin1Char('&') + imei);
}

QZ_SocketDecoded QZ_SocketWearer::decodeGetTrackerRelationBinding(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    // A relation reply needs all four fields even when it refuses, unlike the member list, which
    // accepts two.
    if (fields.size() < 4 || fields.at(1).isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no relation"));
    QVariantMap para{{kStatus, fields.at(1)}};
    // Readers have to check the status or the key first: after a refusal there is no relationship
    // in para.
    if (fields.at(1) == kZero)
        para.insert(QStringLiteral("relationship"), QZ_SocketCommandSupport::decodeJson(fields.at(3)));
    return QZ_SocketDecoded::of(QZ_SocketReply::record(fields.at(0), kRelationId, para));
}

void QZ_SocketWearer::parseGetTrackerRelationBinding(const QString &payload)
{
    decodeThenApply(payload, &decodeGetTrackerRelationBinding, &QZ_SocketReply::post);
}

bool QZ_SocketWearer::packageGetTrackerBindMemberList(const QString &imei)
{
    return sendable(imei)
           && QZ_SocketPackageSender::send(QStringLiteral("WEARER_GET_ALL_BINDINGS&") + getCurrentDate() + QLatin1Char('&') + imei);
}

QZ_SocketDecoded QZ_SocketWearer::decodeGetTrackerBindMemeberList(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2)
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    QVariantMap para{{kStatus, fields.at(1)}};
    // A copy of para as it stands now, used by the two early returns. Content added to para later
    // does not appear in it, which is why the end builds a new record.
    const QVariantMap record = QZ_SocketReply::record(kMembersWord, kMembersId, para);
    if (fields.size() < 4)
        return QZ_SocketDecoded::of(record);
    // A refusal carries a readable message in the field that otherwise holds the JSON list.
    if (fields.at(1) != kZero)
        return QZ_SocketDecoded::of(QZ_SocketReply::withReplyMessage(record, fields.at(3)));
    const QVariant content = QZ_SocketCommandSupport::decodeJson(fields.at(3));
    // An answer that is not a list is dropped without an error: the record keeps status "0" but
    // has no content.
    if (content.typeId() == QMetaType::QVariantList)
        para.insert(QStringLiteral("content"), content);
    return QZ_SocketDecoded::of(QZ_SocketReply::record(kMembersWord, kMembersId, para));
}

QVariantMap QZ_SocketWearer::parseGetTrackerBindMemeberList(const QString &payload)
{
    return decodeThenApply(payload, &decodeGetTrackerBindMemeberList, &QZ_SocketReply::post);
}

bool QZ_SocketWearer::packageTrackerChangeAdminWithNewAdmin(const QString &imei, const QVariant &newAdminWearerId)
{
    // Both checks come before any text is built, so a missing id costs no request and shows up as
    // false.
    if (!sendable(imei) || !present(newAdminWearerId))
        return false;
    // The imei stands where the stamp would, so the reply names the watch.
    return QZ_SocketPackageSender::send(QStringLiteral("WEARER_CHANGE_ADMIN&") + imei + QLatin1Char('&')
                                        + QZ_SocketCommandSupport::encodeJson(
                                            QVariantMap{{kImei, imei}, {QStringLiteral("wearerId"), newAdminWearerId}}));
}

QZ_SocketDecoded QZ_SocketWearer::decodeTrackerChangeAdmin(const QString &payload)
{
    QZ_SocketDecoded decoded = decodeMemberReply(payload, kChangeAdminWord, kChangeAdminId);
    // The request put the imei where the stamp would be: the watch this guardian no longer runs.
    const QStringList fields = splitPayload(payload, 4);
    // "W&0&123&done" records 123 as the watch handed over; "W&1&123&no" and "W&0" record none.
    // ok() has to come first, because a failed decode may have left fewer than the two fields that
    // at(1) needs.
    if (decoded.ok() && fields.at(1) == kZero && fields.size() >= 3)
        decoded.record.insert(kFormerAdminOf, fields.at(2));
    return decoded;
}

// An accepted change costs this guardian the administrator mark on the watch. The device list is
// corrected first and the reply posted after it, whether or not a matching watch was found.
QVariantMap QZ_SocketWearer::applyTrackerChangeAdmin(const QVariantMap &record)
{
    const QString imei = record.value(kFormerAdminOf).toString();
    if (record.contains(kFormerAdminOf)) {
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        QVariantList devices = data->getTotalDeviceArray();
        for (QVariant &device : devices) {
            QVariantMap entry = device.toMap();
            if (QZ_WearerKey::keyOf(entry.value(kImei)) == imei) {
                entry.insert(QStringLiteral("isAdmin"), false);
                // entry is a copy of the list element, so it has to be written back before the
                // list is saved. The loop then stops at the first match, and a list without a
                // match is not saved at all.
                device = entry;
                data->saveNewDeviceArray(devices);
                break;
            }
        }
    }
    return QZ_SocketReply::post(record);
}

QVariantMap QZ_SocketWearer::parseTrackerChangeAdmin(const QString &payload)
{
    return decodeThenApply(payload, &decodeTrackerChangeAdmin, &applyTrackerChangeAdmin);
}

bool QZ_SocketWearer::packageTrackerAdminUnbundDeleteWearIdDeleteMemeberId(const QString &imei, const QVariant &wearerId,
                                                                           const QVariant &memberId)
{
    // Watch, wearer and member are all needed to say who leaves which watch, so one empty value
    // stops the request.
    if (!sendable(imei) || !present(wearerId) || !present(memberId))
        return false;
    const QVariantMap body{{kImei, imei}, {QStringLiteral("wearerId"), wearerId}, {QStringLiteral("memberId"), memberId}};
    return QZ_SocketPackageSender::send(QStringLiteral("WEARER_ADMIN_DELETE&") + getCurrentDate() + QLatin1Char('&')
                                        + QZ_SocketCommandSupport::encodeJson(body));
}

QZ_SocketDecoded QZ_SocketWearer::decodeTrackerAdminUnbund(const QString &payload)
{
    return decodeMemberReply(payload, kAdminDeleteWord, kAdminDeleteId);
}

QVariantMap QZ_SocketWearer::parseTrackerAdminUnbund(const QString &payload)
{
    return decodeThenApply(payload, &decodeTrackerAdminUnbund, &QZ_SocketReply::post);
}

// ---- wishes and shut-down ----

bool QZ_SocketWearer::packageGetTrackerWishesList(const QString &imei)
{
    // Here the imei travels inside the JSON body and not as a raw field, so only an empty one is
    // turned away.
    return !imei.isEmpty()
           && QZ_SocketPackageSender::send(QStringLiteral("Q_WISHES&") + getCurrentDate() + QLatin1Char('&')
                                           + QZ_SocketCommandSupport::encodeJson(QVariantMap{{kImei, imei}}));
}

QZ_SocketDecoded QZ_SocketWearer::decodeTrackerWishesList(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 4)
        return QZ_SocketDecoded::failure(QStringLiteral("no wishes"));
    // The record then holds just the alert with the server's message. Without kWishes in it, the
    // apply step leaves the cached wishes untouched.
    if (fields.at(1) != kZero)
        return QZ_SocketDecoded::of(QZ_SocketReply::withAlert({}, fields.at(3)));
    const QVariantMap wishes = QZ_SocketCommandSupport::decodeJson(fields.at(3)).toMap();
    const QString imei = firstWishImei(wishes);
    // Wishes are cached by imei, so a list that names no watch becomes an empty record. An empty
    // list from the server ends the same way and does not clear what was cached before.
    return QZ_SocketDecoded::of(imei.isEmpty() ? QVariantMap() : QVariantMap{{kWishes, wishes}, {kImei, imei}});
}

void QZ_SocketWearer::applyTrackerWishesList(const QVariantMap &record)
{
    // Cached, not posted: the wish screen reads the cache.
    QZ_SocketReply::showAlert(record);
    if (record.contains(kWishes))
        QZ_GlobalData::shareQZData()->saveWishesListWithImei(record.value(kWishes).toMap(), record.value(kImei).toString());
}

void QZ_SocketWearer::parseTrackerWishesList(const QString &payload)
{
    decodeThenApply(payload, &decodeTrackerWishesList, &applyTrackerWishesList);
}

QZ_SocketDecoded QZ_SocketWearer::decodeTrackerPushWishes(const QString &payload)
{
    // The push is the word and the JSON alone, without status and echo, hence two fields.
    const QStringList fields = splitPayload(payload, 2);
    if (fields.size() < 2)
        return QZ_SocketDecoded::failure(QStringLiteral("no wishes"));
    const QVariantMap wishes = QZ_SocketCommandSupport::decodeJson(fields.at(1)).toMap();
    const QString imei = firstWishImei(wishes);
    if (imei.isEmpty())
        return QZ_SocketDecoded::of({}); // wishes of no watch are neither kept nor posted
    // The notification names the watch beside the status, without para.
    return QZ_SocketDecoded::of(
        {{kCmd, kWishesPushWord.toString()}, {kId, kWishesPushId}, {kStatus, kZero}, {kImei, imei}, {kWishes, wishes}});
}

QVariantMap QZ_SocketWearer::applyTrackerPushWishes(const QVariantMap &record)
{
    // The decoder returns an empty record for wishes without a watch; stopping here keeps them out
    // of both the store and the notifications.
    if (!record.contains(kWishes))
        return {};
    QZ_GlobalData::shareQZData()->addOnePushListWithImei(record.value(kWishes).toMap(), record.value(kImei).toString());
    // Only these four keys are posted. The wishes themselves were stored just before, so a
    // listener can use the imei to look them up.
    return QZ_SocketReply::postKeys(record, {kCmd, kId, kStatus, kImei});
}

QVariantMap QZ_SocketWearer::parseTrackerPushWishes(const QString &payload)
{
    return decodeThenApply(payload, &decodeTrackerPushWishes, &applyTrackerPushWishes);
}

QZ_SocketDecoded QZ_SocketWearer::decodePushTrackerShutDown(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    // In this push the second field is the imei and not a status: "W&123&x&off" gives the watch
    // 123 and the text "off".
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no watch"));
    // A push too short to hold a text is no failure; the empty record makes the apply step return
    // at once.
    if (fields.size() < 4)
        return QZ_SocketDecoded::of({});
    return QZ_SocketDecoded::of({{kImei, fields.at(1)}, {QStringLiteral("text"), fields.at(3)}});
}

void QZ_SocketWearer::applyPushTrackerShutDown(const QVariantMap &record)
{
    if (!record.contains(kImei))
        return;
    const QVariantMap device = QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(record.value(kImei).toString());
    const QString wearName = device.value(QStringLiteral("wearName")).toString();
    // The alert is about a named watch, so one that is not among the devices, or has no name,
    // brings up nothing.
    if (wearName.isEmpty())
        return;
    const QString sent = record.value(QStringLiteral("text")).toString();
    // The server's text wins; the built-in one is used only when the fourth field was empty.
    const QString text = sent.isEmpty() ? QZ_Localizable::text("已关机,请检查手表电量") : sent;
    QZ_Notifier::showPlainAlert(QLatin1Char('"') + wearName + QLatin1Char('"') + text);
}

void QZ_SocketWearer::parsePushTrackerShutDown(const QString &payload)
{
    decodeThenApply(payload, &decodePushTrackerShutDown, &applyPushTrackerShutDown);
}

// ---- the guardian's number in the family numbers ----

bool QZ_SocketWearer::sendGuardianNumber(QVariantList fns, const QVariantMap &device, const QString &previousMobile)
{
    const QString mobile = device.value(QStringLiteral("userMobile")).toString();
    const QString imei = QZ_WearerKey::keyOf(device.value(kImei));
    if (mobile.isEmpty() || !sendable(imei))
        return false;
    // Returns the first matching position, or -1. An entry without a mobile reads as empty text,
    // so searching for an empty QString finds a free slot.
    const auto slotWith = [&fns](const QString &number) {
        for (qsizetype i = 0; i < fns.size(); ++i) {
            if (fns.at(i).toMap().value(QStringLiteral("mobile")).toString() == number)
                return int(i);
        }
        return -1;
    };
    // Reusing the old number's slot keeps a changed number from taking up a second one. Without a
    // previous number the search goes straight to the free slots.
    int index = previousMobile.isEmpty() ? -1 : slotWith(previousMobile);
    if (index < 0)
        index = slotWith(QString());
    // With three filled slots and a larger kOldSlotCount, index becomes 3, one past the end, which
    // the code below takes as a sign to append.
    if (index < 0 && fns.size() < QZ_SocketFamilyNum::kOldSlotCount)
        index = int(fns.size());
    if (index < 0)
        return false;
    // Positions count from 0 here but from 1 in the entry, where they are text: position 3 is
    // written as "4".
    const QVariantMap filled{{QStringLiteral("index"), QString::number(index + 1)}, {QStringLiteral("mobile"), mobile}};
    // The entry is replaced as a whole, so whatever else the old one held, such as a name, is
    // dropped.
    if (index < fns.size())
        fns[index] = filled;
    else
        fns.append(filled);
    return QZ_SocketFamilyNum::socketCallSetFamilyPhoneWithImeiWithNewIndex(fns, imei, index);
}

// A newly added device has no earlier number to replace, so only a free or new slot can be used.
bool QZ_SocketWearer::insertFamilyNumAfterAddDevice(const QVariantList &fns, const QVariantMap &device)
{
    return sendGuardianNumber(fns, device, QString());
}

bool QZ_SocketWearer::updateFamilyNumAfterUpdateTrackerWithOldInfo(const QVariantMap &device, const QVariantMap &oldDevice)
{
    // The family numbers come from the store, while the old device serves only to supply the
    // number being replaced. If that number is no longer in the list, the new one goes into a free
    // or new slot.
    const QVariantList fns = QZ_GlobalData::shareQZData()->queryOneDeviceFamilyNumWithImei(device.value(kImei)).toList();
    return sendGuardianNumber(fns, device, oldDevice.value(QStringLiteral("userMobile")).toString());
}
