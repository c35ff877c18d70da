/*
 * Answers the profile and phone number posts of the account service by changing copies of accounts
 * and writing them back to the shared world. answer picks a handler by the end of the path; each
 * handler first checks the form's shape, then finds the account through member, then looks at the
 * values. A number change takes two calls: changeCaptcha files a code under the new number and
 * phoneModify uses it up. A refusal carries a non-zero result and leaves accounts and codes as
 * they were.
 */
#include "DevServerMemberProfiles.h"

#include "DevServerFormFields.h"

#include <QJsonObject>
#include <QRandomGenerator>

namespace {
using DevServerFormFields::infoRepeats;
using DevServerFormFields::infoText;
using DevServerFormFields::isPhone;
using DevServerFormFields::namesOf;
using DevServerFormFields::valueOf;

// ret is 0 for success, 1 for malformed input, 4 for a wrong code, 5 for an unknown account and 6
// for a wrong current number.
DevServerMemberProfiles::Reply profileJsonReply(int ret, const QString &msg, const QJsonObject &extra = {})
{
    return {DevServerFormFields::json(ret, msg, extra), "application/json"};
}

const QString kProfileBadRequest = QStringLiteral("参数错误");
// memberInfo sends all of these, with an empty string for one the account lacks.
const QString kProfileKeys[] = {QStringLiteral("name"), QStringLiteral("email"), QStringLiteral("qq"),
                                QStringLiteral("phone")};
} // namespace

std::optional<DevServerMemberProfiles::Reply> DevServerMemberProfiles::answer(const QString &path, const Fields &fields)
{
    using Handler = Reply (DevServerMemberProfiles::*)(const Fields &);
    // No suffix is the end of another, so the order of the list does not matter.
    static const QList<QPair<QString, Handler>> handlers{
        {"/member_info", &DevServerMemberProfiles::memberInfo},
        {"/member_modify", &DevServerMemberProfiles::memberModify},
        {"/phone_mod_captcha", &DevServerMemberProfiles::changeCaptcha},
        {"/phone_modify", &DevServerMemberProfiles::phoneModify},
    };
    for (const auto &[suffix, handler] : handlers) {
        if (path.endsWith(suffix))
            return (this->*handler)(fields);
    }
    return std::nullopt;
}

std::optional<DevServerWorld::Account> DevServerMemberProfiles::member(const Fields &fields) const
{
    // An empty id matches nobody, even an account whose own id is empty. The result is a copy, so
    // a handler that changes it must call updateAccount.
    const QString userId = valueOf(fields, QStringLiteral("memberId"));
    for (const DevServerWorld::Account &account : mWorld.accounts()) {
        if (!userId.isEmpty() && account.userId == userId)
            return account;
    }
    return std::nullopt;
}

DevServerMemberProfiles::Reply DevServerMemberProfiles::memberInfo(const Fields &fields)
{
    // The list comparison covers names, number and order, so an extra or moved field is refused.
    // Each pair couples a key inside info with a form field.
    if (namesOf(fields) != QStringList{"memberId", "opt", "auth", "info"} || !infoRepeats(fields, {{"uid", "memberId"}}))
        return profileJsonReply(1, kProfileBadRequest);
    const auto account = member(fields);
    if (!account)
        return profileJsonReply(5, QStringLiteral("该用户不存在"));
    QJsonObject profile;
    for (const QString &key : kProfileKeys)
        profile.insert(key, account->profile.value(key).toString());
    return profileJsonReply(0, QString(), {{"data", profile}});
}

DevServerMemberProfiles::Reply DevServerMemberProfiles::memberModify(const Fields &fields)
{
    if (namesOf(fields) != QStringList{"name", "email", "memberId", "opt", "auth", "info"}
        || !infoRepeats(fields, {{"uid", "memberId"}, {"memName", "name"}, {"email", "email"}}))
        return profileJsonReply(1, kProfileBadRequest);
    auto account = member(fields);
    if (!account)
        return profileJsonReply(5, QStringLiteral("该用户不存在"));
    const QString name = valueOf(fields, QStringLiteral("name"));
    const QString email = valueOf(fields, QStringLiteral("email"));
    // The name needs 1 to 50 UTF-16 units; the e-mail address may be empty and has at most 40.
    if (name.isEmpty() || name.size() > 50 || email.size() > 40)
        return profileJsonReply(1, kProfileBadRequest);
    account->profile.insert(QStringLiteral("name"), name);
    account->profile.insert(QStringLiteral("email"), email);
    mWorld.updateAccount(*account);
    return profileJsonReply(0, QStringLiteral("修改成功"));
}

DevServerMemberProfiles::Reply DevServerMemberProfiles::changeCaptcha(const Fields &fields)
{
    if (namesOf(fields) != QStringList{"phone", "newPhone", "memberId", "opt", "auth", "info"}
        || !infoRepeats(fields, {{"phone", "newPhone"}}) || infoText(fields, QStringLiteral("captchaType")) != "3")
        return profileJsonReply(1, kProfileBadRequest);
    const auto account = member(fields);
    if (!account)
        return profileJsonReply(5, QStringLiteral("该用户不存在"));
    const QString newPhone = valueOf(fields, QStringLiteral("newPhone"));
    if (!isPhone(newPhone))
        return profileJsonReply(1, QStringLiteral("请输入正确的手机号码"));
    QString code = mWorld.code(QStringLiteral("phoneCode"));
    // A drawn code is padded to six digits: 42 becomes 000042.
    if (code.isEmpty())
        code = QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(1000000), 6, 10, QLatin1Char('0'));
    // Filed with the asking account's id, which phoneModify compares. A second request for the
    // same number replaces the earlier code and its owner.
    mChangeCodes.insert(newPhone, {account->userId, code});
    return profileJsonReply(0, QStringLiteral("验证码已发送"));
}

DevServerMemberProfiles::Reply DevServerMemberProfiles::phoneModify(const Fields &fields)
{
    if (namesOf(fields) != QStringList{"phone", "newPhone", "captcha", "memberId", "opt", "auth", "info"}
        || !infoRepeats(fields, {{"uid", "memberId"}, {"phone", "phone"}, {"newPhone", "newPhone"}, {"captcha", "captcha"}}))
        return profileJsonReply(1, kProfileBadRequest);
    auto account = member(fields);
    if (!account)
        return profileJsonReply(5, QStringLiteral("该用户不存在"));
    const QString newPhone = valueOf(fields, QStringLiteral("newPhone"));
    // A number with no pending change yields an empty entry, whose user id cannot equal the
    // account's, as member never returns an account with an empty id. A wrong code leaves the
    // entry in place for another try.
    const PendingChange pending = mChangeCodes.value(newPhone);
    if (pending.userId != account->userId || pending.code.isEmpty()
        || pending.code != valueOf(fields, QStringLiteral("captcha")))
        return profileJsonReply(4, QStringLiteral("验证码错误"));
    // The number the phone shows as the current one must be the account's (when it shows one).
    const QString phone = valueOf(fields, QStringLiteral("phone"));
    if (!phone.isEmpty() && phone != account->profile.value(QStringLiteral("phone")).toString())
        return profileJsonReply(6, QStringLiteral("原手机号不正确"));
    account->profile.insert(QStringLiteral("phone"), newPhone);
    mWorld.updateAccount(*account);
    // Removed after the account is updated, so a code works once.
    mChangeCodes.remove(newPhone);
    return profileJsonReply(0, QStringLiteral("手机号修改成功"));
}
