/*
 * Turns the watch form into the profile map to send, checking each value as it goes. The map grows
 * in a local variable and reaches the result only after the last check, so a refusal never hands
 * out a half-filled profile. The old device record serves to detect changes, and the device list
 * serves to find a name already in use.
 */
#include "QZ_WearerInputForm.h"

#include "QZ_SocketKeys.h"
#include "QZ_SystemConfig.h"

namespace {
QZ_WearerInputForm::Result refused(const char *message)
{
    // The record stays empty and both ids stay 0; the non-empty message is what makes ok() false.
    QZ_WearerInputForm::Result result;
    result.problem = QString::fromUtf8(message);
    return result;
}

bool nameTakenByAnotherWatch(const QString &name, const QString &imei, const QVariantList &devices)
{
    for (const QVariant &item : devices) {
        const QVariantMap device = item.toMap();
        // The watch's own record is skipped, otherwise saving an edit with the name unchanged
        // would be refused.
        if (device.value(QZ_SocketKeys::kImei).toString() != imei
            && device.value(QStringLiteral("wearName")).toString() == name)
            return true;
    }
    return false;
}
} // namespace

QZ_WearerInputForm::Result QZ_WearerInputForm::getInputDic(const QZ_WearerForm &form, const QVariantMap &record,
                                                           const QVariantList &devices)
{
    // Cut before the checks, so the duplicate test compares the very name that is sent.
    const QString name = form.name.left(QZ_SystemConfig::shareSystemConfig()->getWatchNameMaxLen());
    if (name.isEmpty())
        return refused("请输入名称");
    if (nameTakenByAnotherWatch(name, form.imei, devices))
        return refused("该昵称已经存在");

    QVariantMap input{{QStringLiteral("wearName"), name}, {QStringLiteral("gender"), form.gender}};
    if (!form.birthday.isEmpty())
        input.insert(QStringLiteral("birthDay"), form.birthday);
    // Text that is not a number, the empty one included, converts to 0.
    input.insert(QStringLiteral("height"), form.height.toFloat());
    input.insert(QStringLiteral("weight"), form.weight.toFloat());
    if (form.mobile.size() < kMinPhoneLength)
        return refused("请输入正确的手表电话号码");
    input.insert(QStringLiteral("mobile"), form.mobile);
    if (form.userMobile.size() < kMinPhoneLength)
        return refused("请输入正确的本机电话号码");
    input.insert(QStringLiteral("userMobile"), form.userMobile);

    // The guardian's number in the watch's family numbers follows a changed number or picture.
    const QString previousMobile = record.value(QStringLiteral("userMobile")).toString();
    // Sent only when the number differs: an edit from 111 to 222 carries prevUserMobile 111 beside
    // userMobile 222.
    if (form.mode == 2 && previousMobile != form.userMobile)
        input.insert(QStringLiteral("prevUserMobile"), previousMobile);
    if (form.imei.size() < kImeiLength)
        return refused("请输入手表的15位IMEI号码");
    input.insert(QZ_SocketKeys::kImei, form.imei);

    Result result;
    result.relationShipId = form.relationShipId;
    result.relationPicId = form.relationPicId;
    // A new picture sends the previous number even if the number itself is unchanged. When both
    // changed, insert just replaces the key with the same value.
    if (form.mode == 2 && record.value(QStringLiteral("relationShipPic")).toInt() != form.relationPicId)
        input.insert(QStringLiteral("prevUserMobile"), previousMobile);
    input.insert(QStringLiteral("markPicID"), 0);
    if (!form.relationName.isEmpty())
        input.insert(QStringLiteral("relationshipName"), form.relationName);
    if (!form.imageName.isEmpty()) {
        result.relationShipId = kCustomPortrait;
        result.relationPicId = kCustomPortrait;
        input.insert(QStringLiteral("avatarFn"), form.imageName);
        if (form.imageName != record.value(QStringLiteral("avatarFn")).toString() && previousMobile != form.userMobile)
            input.insert(QStringLiteral("prevUserMobile"), previousMobile);
    }
    // The relation sent is the one chosen before a custom portrait marked both ids.
    input.insert(QStringLiteral("relationShip"), form.relationShipId);
    // With relation 3, picture 5 and a custom portrait, the map carries relationShip 3 and
    // relationShipPic 11, while the result's two ids are both 11.
    input.insert(QStringLiteral("relationShipPic"), result.relationPicId);
    result.record = input;
    return result;
}
