/*
 * Answers the account service's form posts: the path picks a handler, the handler checks field
 * names and values, and the result is a JSON reply or, for the image code, a PNG. Registering by
 * phone takes three posts of one session, for the image code, the SMS code and the account, and
 * each success leaves the entry that the next post looks up. A password reset takes two posts and
 * keeps its code by login id alone. Accounts are read from and written to the shared world, while
 * pending codes live in this object.
 */
#include "DevServerAccountFlows.h"

#include "DevServerCaptchaImage.h"
#include "DevServerFormFields.h"

#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {
using DevServerFormFields::infoRepeats;
using DevServerFormFields::isPhone;
using DevServerFormFields::namesOf;
using DevServerFormFields::valueOf;

// The ret values used here: 0 done, 1 malformed post or unacceptable value, 2 wrong image code, 3
// login name taken, 4 wrong SMS or reset code, 5 unknown account on a reset request.
DevServerAccountFlows::Reply flowJsonReply(int ret, const QString &msg, const QJsonObject &extra = {})
{
    return {DevServerFormFields::json(ret, msg, extra), "application/json"};
}

const QString kFlowBadRequest = QStringLiteral("参数错误");

// A password typed on a form has 6 to 16 characters; a derived account (a social login's, a host
// application's) registers the lower-case MD5 digest the app makes of its id.
bool isAcceptedPassword(const QString &password)
{
    // A digest has 32 characters and would fail the 16-character limit, so it is matched on its
    // own; upper-case hex of that length passes neither test.
    static const QRegularExpression digest(QStringLiteral("^[0-9a-f]{32}$"));
    return (password.size() >= 6 && password.size() <= 16) || digest.match(password).hasMatch();
}
} // namespace

std::optional<DevServerAccountFlows::Reply> DevServerAccountFlows::answer(const QString &path, const Fields &fields,
                                                                        const QString &session)
{
    // Set before a handler runs, because the image and SMS steps build their table keys from it.
    mSession = session;
    using Handler = Reply (DevServerAccountFlows::*)(const Fields &);
    static const QList<QPair<QString, Handler>> handlers{
        {"/registration_img", &DevServerAccountFlows::registrationImage},
        {"/img_code", &DevServerAccountFlows::imageCodeCheck},
        {"/phoneRegistration", &DevServerAccountFlows::phoneRegistration},
        {"/registration", &DevServerAccountFlows::plainRegistration},
        {"/password_reset_requestEx", &DevServerAccountFlows::resetRequest},
        {"/password_resetEx", &DevServerAccountFlows::reset},
    };
    for (const auto &[suffix, handler] : handlers) {
        // Only the end of the path counts, so a prefix as in "/api/img_code" is accepted. The
        // leading slash keeps the entries apart: "/phoneRegistration" does not end with
        // "/registration", so the order of the table does not matter.
        if (path.endsWith(suffix))
            return (this->*handler)(fields);
    }
    return std::nullopt;
}

// A code fixed in the world is returned as it stands, whatever its length; digits applies only to
// a drawn one. Drawing digit by digit keeps leading zeros, so four digits may give "0072".
QString DevServerAccountFlows::code(const QString &fixedName, int digits) const
{
    const QString fixed = mWorld.code(fixedName);
    if (!fixed.isEmpty())
        return fixed;
    QString drawn;
    for (int i = 0; i < digits; ++i)
        drawn.append(QChar(u'0' + QRandomGenerator::global()->bounded(10)));
    return drawn;
}

DevServerAccountFlows::Reply DevServerAccountFlows::registrationImage(const Fields &fields)
{
    const QString phone = valueOf(fields, QStringLiteral("loginName"));
    if (namesOf(fields) != QStringList{"loginName"} || phone.isEmpty())
        return flowJsonReply(1, kFlowBadRequest);
    const QString drawn = code(QStringLiteral("imageCode"), 4);
    // Asking again from the same session replaces the pending code; the code another session holds
    // for the same phone stays.
    mImageCodes.insert(sessionKey(mSession, phone), drawn);
    mImageSessions.insert(phone, mSession);
    return {DevServerCaptchaImage::png(drawn), "image/png"};
}

DevServerAccountFlows::Reply DevServerAccountFlows::imageCodeCheck(const Fields &fields)
{
    if (namesOf(fields) != QStringList{"loginName", "code"})
        return flowJsonReply(1, kFlowBadRequest);
    const QString phone = valueOf(fields, QStringLiteral("loginName"));
    const QString key = sessionKey(mSession, phone);
    const QString expected = mImageCodes.value(key);
    // A missing entry reads as an empty string, so the emptiness test keeps an empty "code" field
    // from matching it. A wrong code leaves the entry in place, and the client may try again.
    if (expected.isEmpty() || expected.compare(valueOf(fields, QStringLiteral("code")), Qt::CaseInsensitive) != 0)
        return flowJsonReply(2, QStringLiteral("图片验证码错误"));
    // An image code serves once; the SMS code is what the phone now receives.
    mImageCodes.remove(key);
    // Stored under the same session and phone, so "/phoneRegistration" finds it only when it comes
    // from the same session.
    mSmsCodes.insert(key, code(QStringLiteral("smsCode"), 6));
    mSmsSessions.insert(phone, mSession);
    return flowJsonReply(0, QStringLiteral("验证码已发送"));
}

DevServerAccountFlows::Reply DevServerAccountFlows::createAccount(const QString &loginName, const QString &password)
{
    // Checked first, so a taken name gets ret 3 even if the password would be refused too.
    if (mWorld.account(loginName))
        return flowJsonReply(3, QStringLiteral("该用户已注册"));
    if (loginName.size() < 2 || loginName.size() > 20 || !isAcceptedPassword(password))
        return flowJsonReply(1, kFlowBadRequest);
    // The new id is one above the highest in use and at least 10001. An id that is not a number
    // converts to 0 and is passed over: "10007" and "abc" lead to "10008".
    qint64 highest = 10000;
    for (const DevServerWorld::Account &account : mWorld.accounts())
        highest = qMax(highest, account.userId.toLongLong());
    DevServerWorld::Account account;
    account.userId = QString::number(highest + 1);
    account.loginName = loginName;
    account.password = password;
    account.token = QStringLiteral("token-%1-%2").arg(account.userId).arg(QRandomGenerator::global()->generate());
    if (isPhone(loginName))
        account.profile.insert(QStringLiteral("phone"), loginName);
    mWorld.addAccount(account);
    return flowJsonReply(0, QStringLiteral("注册成功"));
}

DevServerAccountFlows::Reply DevServerAccountFlows::phoneRegistration(const Fields &fields)
{
    const QStringList expected{"loginName", "password", "captcha", "source", "clientId", "opt", "auth", "info"};
    if (namesOf(fields) != expected || valueOf(fields, QStringLiteral("source")) != QLatin1String("6")
        || !infoRepeats(fields, {{"loginId", "loginName"}, {"password", "password"}, {"clientId", "clientId"},
                                 {"captcha", "captcha"}}))
        return flowJsonReply(1, kFlowBadRequest);
    const QString phone = valueOf(fields, QStringLiteral("loginName"));
    if (!isPhone(phone))
        return flowJsonReply(1, QStringLiteral("请输入11位手机号"));
    const QString key = sessionKey(mSession, phone);
    const QString sms = mSmsCodes.value(key);
    if (sms.isEmpty() || sms != valueOf(fields, QStringLiteral("captcha")))
        return flowJsonReply(4, QStringLiteral("验证码错误"));
    const Reply reply = createAccount(phone, valueOf(fields, QStringLiteral("password")));
    // Removed whatever createAccount replied: when it refuses the name or password, the client has
    // to go through the image and SMS codes again.
    mSmsCodes.remove(key);
    return reply;
}

DevServerAccountFlows::Reply DevServerAccountFlows::plainRegistration(const Fields &fields)
{
    // The oversea form adds the client id; a derived account of a social login has none.
    QStringList expected{"loginName", "password", "confirmPassword", "email", "source"};
    // Six names are compared with the list ending in "clientId", any other count with the
    // five-name list, so a sixth field of another name or a seventh field is refused below.
    if (namesOf(fields).size() == expected.size() + 1)
        expected.append(QStringLiteral("clientId"));
    if (namesOf(fields) != expected
        || valueOf(fields, QStringLiteral("password")) != valueOf(fields, QStringLiteral("confirmPassword")))
        return flowJsonReply(1, kFlowBadRequest);
    return createAccount(valueOf(fields, QStringLiteral("loginName")), valueOf(fields, QStringLiteral("password")));
}

DevServerAccountFlows::Reply DevServerAccountFlows::resetRequest(const Fields &fields)
{
    if (namesOf(fields) != QStringList{"param", "opt", "auth", "info"} || !infoRepeats(fields, {{"loginId", "param"}}))
        return flowJsonReply(1, kFlowBadRequest);
    const QString loginId = valueOf(fields, QStringLiteral("param"));
    if (!mWorld.account(loginId))
        return flowJsonReply(5, QStringLiteral("该用户不存在"));
    // A repeated request replaces the earlier entry. E-mail accounts get a code too, which
    // resetCode() can read.
    mResetCodes.insert(loginId, code(QStringLiteral("resetCode"), 6));
    // A code goes by SMS to a phone account (data 1); any other account gets its link by e-mail.
    return flowJsonReply(0, QStringLiteral("验证码已发送"), {{"data", isPhone(loginId) ? 1 : 0}});
}

DevServerAccountFlows::Reply DevServerAccountFlows::reset(const Fields &fields)
{
    const QString loginId = valueOf(fields, QStringLiteral("loginName"));
    // The login id stands in the info record as "phone", or as "email" in the oversea editions.
    const bool idRepeated = infoRepeats(fields, {{"phone", "loginName"}}) || infoRepeats(fields, {{"email", "loginName"}});
    if (namesOf(fields) != QStringList{"loginName", "password", "captcha", "opt", "auth", "info"} || !idRepeated
        || !infoRepeats(fields, {{"password", "password"}, {"captcha", "captcha"}}))
        return flowJsonReply(1, kFlowBadRequest);
    std::optional<DevServerWorld::Account> account = mWorld.account(loginId);
    const QString expected = mResetCodes.value(loginId);
    // An unknown login id gets the same reply as a wrong code; past this test account is known to
    // hold a value.
    if (!account || expected.isEmpty() || expected != valueOf(fields, QStringLiteral("captcha")))
        return flowJsonReply(4, QStringLiteral("验证码错误"));
    const QString password = valueOf(fields, QStringLiteral("password"));
    // A 32-character digest is refused here, unlike at registration. Returning before the removal
    // below keeps the reset code valid for another try.
    if (password.size() < 6 || password.size() > 16)
        return flowJsonReply(1, kFlowBadRequest);
    // This is a local copy, so the new password reaches the world only through updateAccount.
    account->password = password;
    mWorld.updateAccount(*account);
    mResetCodes.remove(loginId);
    return flowJsonReply(0, QStringLiteral("密码已重置"));
}
