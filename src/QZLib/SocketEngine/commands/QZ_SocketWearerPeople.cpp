#include "QZ_SocketWearer.h"

#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_PreferenceDictionary.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketFamilyNum.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_WearerKey.h"

#include <QBuffer>
#include <QDebug>
#include <QImageReader>
#include <QRegularExpression>

using namespace QZ_SocketKeys;

namespace {
const QString kZero = QStringLiteral("0");

bool sendable(const QString &imei)
{
    return !imei.isEmpty() && !imei.contains(QLatin1Char('&'));
}

bool present(const QVariant &value)
{
    return value.isValid() && !value.isNull() && !QZ_WearerKey::keyOf(value).isEmpty();
}

// A wearer id taken from a reply names a file only when it is digits only.
bool isPlainWearerId(const QString &wearId)
{
    static const QRegularExpression digitsOnly(QStringLiteral("^[0-9]{1,20}$"));
    return digitsOnly.match(wearId).hasMatch();
}

// The imei of the first wish of a wish record; empty when it lists none.
QString firstWishImei(const QVariantMap &wishes)
{
    const QVariantList list = wishes.value(QStringLiteral("list")).toList();
    return list.isEmpty() ? QString() : QZ_WearerKey::keyOf(list.first().toMap().value(kImei));
}
} // namespace

void QZ_SocketWearer::registerPeopleCommands(QZ_SocketCommandTable &table)
{
    table.registerPacker(kAvatarDownloadId, &packageDownloadDeviceHeadImg);
    table.registerBinaryParser(QStringLiteral("R_G_WEARER_AVATAR"),
                               [](const QByteArray &payload) { parseDownloadDeviceHeadImg(payload); });
    table.registerParser(QStringLiteral("R_C_WEARER_AVATAR"), &parseUploadDeviceHeadImg);
    table.registerParser(QStringLiteral("R_G_TRACKER_INFO"), &parseGetTrackerRelationBinding);
    table.registerParser(QStringLiteral("R_WEARER_GET_ALL_BINDINGS"), &parseGetTrackerBindMemeberList);
    table.registerParser(QStringLiteral("R_WEARER_CHANGE_ADMIN"), &parseTrackerChangeAdmin);
    table.registerParser(QStringLiteral("R_WEARER_ADMIN_DELETE"), &parseTrackerAdminUnbund);
    table.registerParser(QStringLiteral("R_Q_WISHES"), &parseTrackerWishesList);
    table.registerParser(QStringLiteral("P_WISHES"), &parseTrackerPushWishes);
    table.registerParser(QStringLiteral("P_TSTP"), &parsePushTrackerShutDown);
}

// ---- head image ----

QString QZ_SocketWearer::packageDownloadDeviceHeadImg(const QVariantMap &record)
{
    const QString wearId = QZ_WearerKey::keyOf(record.value(QStringLiteral("para")).toMap().value(QStringLiteral("wearID")));
    if (!isPlainWearerId(wearId))
        return {};
    return QStringLiteral("G_WEARER_AVATAR&%1_%2&%1").arg(wearId, getCurrentDate());
}

QImage QZ_SocketWearer::decodeHeadImage(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kAvatarAllocationLimitMb);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxAvatarSide || size.height() > kMaxAvatarSide) {
        qWarning() << "head image refused: size" << size;
        return {};
    }
    const QImage image = reader.read();
    if (image.isNull())
        qWarning() << "head image not decoded:" << reader.errorString();
    return image;
}

QVariantMap QZ_SocketWearer::parseDownloadDeviceHeadImg(const QByteArray &payload)
{
    // Four text fields, each ended by "&"; every byte after the fourth "&" is the image.
    const QList<QByteArray> fields = splitPayload(payload, 5);
    if (fields.size() < 5)
        return {};
    const QString status = QString::fromLatin1(fields.at(1));
    if (status != kZero)
        return {};
    const QString echo = QString::fromLatin1(fields.at(2));
    const QString wearId = echo.section(QLatin1Char('_'), 0, 0);
    if (!isPlainWearerId(wearId)) {
        qWarning() << "head image reply refused: wearer id" << wearId << "is not a plain number";
        return {};
    }
    const QImage image = decodeHeadImage(fields.at(4));
    if (image.isNull() || !QZ_GlobalData::shareQZData()->saveOneDeviceHeadImgWithWearID(image, wearId))
        return {};
    const QVariantMap userInfo{
        {QStringLiteral("cmd"), QString::fromLatin1(fields.at(0))},
        {QStringLiteral("para"),
         QVariantMap{{kStatus, status},
                     {QStringLiteral("wearID"), wearId},
                     {QStringLiteral("info"), QZ_SocketCommandSupport::decodeJson(QString::fromUtf8(fields.at(3)))}}}};
    postSocketReadNotification(userInfo);
    return userInfo;
}

QVariantMap QZ_SocketWearer::parseUploadDeviceHeadImg(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return {};
    QVariantMap para{{kStatus, fields.at(1)}};
    if (fields.at(1) == kZero && fields.size() >= 4) {
        const QVariantMap answer = QZ_SocketCommandSupport::decodeJson(fields.at(3)).toMap();
        const QString lut = answer.value(QStringLiteral("lut")).toString();
        const QString imei = QZ_GlobalData::shareQZData()->wearIdToImei(answer.value(QStringLiteral("wearerId")));
        // The picture just uploaded is the one on disk: it is not fetched back.
        if (answer.contains(QStringLiteral("wearerId")) && !lut.isEmpty() && !imei.isEmpty())
            QZ_PreferenceDictionary(QStringLiteral("portraitId")).setValue(imei, lut);
        para.insert(answer);
    }
    return {{QStringLiteral("cmd"), fields.at(0)}, {QStringLiteral("para"), para}};
}

// ---- relations and members ----

bool QZ_SocketWearer::packageGetTrackerRelationBinding(const QString &imei)
{
    return sendable(imei) && QZ_SocketPackageSender::send(QStringLiteral("G_TRACKER_INFO&") + getCurrentDate() + QLatin1Char('&') + imei);
}

void QZ_SocketWearer::parseGetTrackerRelationBinding(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 4 || fields.at(1).isEmpty())
        return;
    QVariantMap para{{kStatus, fields.at(1)}};
    if (fields.at(1) == kZero)
        para.insert(QStringLiteral("relationship"), QZ_SocketCommandSupport::decodeJson(fields.at(3)));
    postSocketResult(fields.at(0), kRelationId, para);
}

bool QZ_SocketWearer::packageGetTrackerBindMemberList(const QString &imei)
{
    return sendable(imei)
           && QZ_SocketPackageSender::send(QStringLiteral("WEARER_GET_ALL_BINDINGS&") + getCurrentDate() + QLatin1Char('&') + imei);
}

QVariantMap QZ_SocketWearer::parseGetTrackerBindMemeberList(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2)
        return {};
    QVariantMap para{{kStatus, fields.at(1)}};
    if (fields.size() >= 4) {
        if (fields.at(1) == kZero) {
            const QVariant content = QZ_SocketCommandSupport::decodeJson(fields.at(3));
            if (content.typeId() == QMetaType::QVariantList)
                para.insert(QStringLiteral("content"), content);
        } else {
            QZ_SocketCommandSupport::showReplyMessage(para, fields.at(3));
        }
    }
    return postSocketResult(QStringLiteral("R_WEARER_GET_ALL_BINDINGS"), kMembersId, para);
}

bool QZ_SocketWearer::packageTrackerChangeAdminWithNewAdmin(const QString &imei, const QVariant &newAdminWearerId)
{
    if (!sendable(imei) || !present(newAdminWearerId))
        return false;
    // The imei stands where the stamp would, so the reply names the watch.
    return QZ_SocketPackageSender::send(QStringLiteral("WEARER_CHANGE_ADMIN&") + imei + QLatin1Char('&')
                                        + QZ_SocketCommandSupport::encodeJson(
                                            QVariantMap{{kImei, imei}, {QStringLiteral("wearerId"), newAdminWearerId}}));
}

QVariantMap QZ_SocketWearer::parseTrackerChangeAdmin(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2)
        return {};
    QVariantMap para{{kStatus, fields.at(1)}};
    if (fields.size() >= 4) {
        QZ_SocketCommandSupport::showReplyMessage(para, fields.at(3)); // the confirmation or the refusal
    }
    if (fields.at(1) == kZero && fields.size() >= 3) {
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        QVariantList devices = data->getTotalDeviceArray();
        for (QVariant &device : devices) {
            QVariantMap record = device.toMap();
            if (QZ_WearerKey::keyOf(record.value(kImei)) == fields.at(2)) {
                record.insert(QStringLiteral("isAdmin"), false);
                device = record;
                data->saveNewDeviceArray(devices);
                break;
            }
        }
    }
    return postSocketResult(QStringLiteral("R_WEARER_CHANGE_ADMIN"), kChangeAdminId, para);
}

bool QZ_SocketWearer::packageTrackerAdminUnbundDeleteWearIdDeleteMemeberId(const QString &imei, const QVariant &wearerId,
                                                                           const QVariant &memberId)
{
    if (!sendable(imei) || !present(wearerId) || !present(memberId))
        return false;
    const QVariantMap body{{kImei, imei}, {QStringLiteral("wearerId"), wearerId}, {QStringLiteral("memberId"), memberId}};
    return QZ_SocketPackageSender::send(QStringLiteral("WEARER_ADMIN_DELETE&") + getCurrentDate() + QLatin1Char('&')
                                        + QZ_SocketCommandSupport::encodeJson(body));
}

QVariantMap QZ_SocketWearer::parseTrackerAdminUnbund(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2)
        return {};
    QVariantMap para{{kStatus, fields.at(1)}};
    if (fields.size() >= 4)
        QZ_SocketCommandSupport::showReplyMessage(para, fields.at(3));
    return postSocketResult(QStringLiteral("R_WEARER_ADMIN_DELETE"), kAdminDeleteId, para);
}

// ---- wishes and shut-down ----

bool QZ_SocketWearer::packageGetTrackerWishesList(const QString &imei)
{
    return !imei.isEmpty()
           && QZ_SocketPackageSender::send(QStringLiteral("Q_WISHES&") + getCurrentDate() + QLatin1Char('&')
                                           + QZ_SocketCommandSupport::encodeJson(QVariantMap{{kImei, imei}}));
}

void QZ_SocketWearer::parseTrackerWishesList(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 4)
        return;
    if (fields.at(1) == kZero) {
        const QVariantMap wishes = QZ_SocketCommandSupport::decodeJson(fields.at(3)).toMap();
        const QString imei = firstWishImei(wishes);
        if (!imei.isEmpty())
            QZ_GlobalData::shareQZData()->saveWishesListWithImei(wishes, imei);
    } else {
        QZ_SocketCommandSupport::showFailureAlert(fields.at(3));
    }
}

QVariantMap QZ_SocketWearer::parseTrackerPushWishes(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 2);
    if (fields.size() < 2)
        return {};
    const QVariantMap wishes = QZ_SocketCommandSupport::decodeJson(fields.at(1)).toMap();
    const QString imei = firstWishImei(wishes);
    if (imei.isEmpty())
        return {};
    QZ_GlobalData::shareQZData()->addOnePushListWithImei(wishes, imei);
    const QVariantMap userInfo{{QStringLiteral("cmd"), QStringLiteral("P_WISHES")},
                               {QStringLiteral("id"), kWishesPushId},
                               {kStatus, kZero},
                               {kImei, imei}};
    postSocketReadNotification(userInfo);
    return userInfo;
}

void QZ_SocketWearer::parsePushTrackerShutDown(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return;
    const QVariantMap device = QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(fields.at(1));
    if (device.isEmpty() || fields.size() < 4)
        return;
    const QString text = fields.at(3).isEmpty() ? QZ_Localizable::text("已关机,请检查手表电量") : fields.at(3);
    const QString wearName = device.value(QStringLiteral("wearName")).toString();
    if (!wearName.isEmpty())
        QZ_Notifier::showPlainAlert(QLatin1Char('"') + wearName + QLatin1Char('"') + text);
}

// ---- the guardian's number in the family numbers ----

bool QZ_SocketWearer::sendGuardianNumber(QVariantList fns, const QVariantMap &device, const QString &previousMobile)
{
    const QString mobile = device.value(QStringLiteral("userMobile")).toString();
    const QString imei = QZ_WearerKey::keyOf(device.value(kImei));
    if (mobile.isEmpty() || !sendable(imei))
        return false;
    const auto slotWith = [&fns](const QString &number) {
        for (qsizetype i = 0; i < fns.size(); ++i) {
            if (fns.at(i).toMap().value(QStringLiteral("mobile")).toString() == number)
                return int(i);
        }
        return -1;
    };
    int index = previousMobile.isEmpty() ? -1 : slotWith(previousMobile);
    if (index < 0)
        index = slotWith(QString());
    if (index < 0 && fns.size() < QZ_SocketFamilyNum::kOldSlotCount)
        index = int(fns.size());
    if (index < 0)
        return false;
    const QVariantMap filled{{QStringLiteral("index"), QString::number(index + 1)}, {QStringLiteral("mobile"), mobile}};
    if (index < fns.size())
        fns[index] = filled;
    else
        fns.append(filled);
    return QZ_SocketFamilyNum::socketCallSetFamilyPhoneWithImeiWithNewIndex(fns, imei, index);
}

bool QZ_SocketWearer::insertFamilyNumAfterAddDevice(const QVariantList &fns, const QVariantMap &device)
{
    return sendGuardianNumber(fns, device, QString());
}

bool QZ_SocketWearer::updateFamilyNumAfterUpdateTrackerWithOldInfo(const QVariantMap &device, const QVariantMap &oldDevice)
{
    const QVariantList fns = QZ_GlobalData::shareQZData()->queryOneDeviceFamilyNumWithImei(device.value(kImei)).toList();
    return sendGuardianNumber(fns, device, oldDevice.value(QStringLiteral("userMobile")).toString());
}
