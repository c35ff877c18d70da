/*
 * Describes each service call as a value holding its number, address and fields, and sends
 * nothing. Fields come in two forms that often differ in their keys: info, looked up by key, and
 * plainFields, a list in the order written. The factories start from accountOperation, except
 * adList, whose base address the caller supplies. The login uid and client id are read from shared
 * state when the operation is built, so one built before a change of user keeps the old uid.
 */
#include "QZ_AccountOperation.h"

#include "QZ_GlobalData.h"
#include "QZ_HttpEngine.h"
#include "QZ_SystemConfig.h"

namespace {
QZ_AccountOperation operation(int opt, const QString &base, const QString &path)
{
    QZ_AccountOperation op;
    op.opt = opt;
    // With no base, url stays as constructed, so that a bare "/member_info" cannot pass for an
    // address. The number and fields are still filled in.
    if (!base.isEmpty())
        op.url = base + path;
    return op;
}

QZ_AccountOperation accountOperation(int opt, const QString &path)
{
    return operation(opt, QZ_HttpEngine::getHttpHostUrl(), path);
}

QString loginUid()
{
    return QZ_GlobalData::shareQZData()->mLoginUidStr;
}

QString clientId()
{
    return QZ_SystemConfig::shareSystemConfig()->getNimbroseKey();
}
} // namespace

QString QZ_AccountOperation::role() const
{
    // Number 10 is the one adList sets; its address is not the account host.
    return opt == 10 ? QStringLiteral("news") : QStringLiteral("account");
}

// Both forms are searched because accountLogin and passwordChange fill only info, while
// usernameRegistration fills only plainFields. The key's presence counts, even with an empty
// value. An operation that carries a secret solely under a new key needs that key added to the
// list.
bool QZ_AccountOperation::carriesSecret() const
{
    static const QStringList secretKeys{"password", "newPassword", "captcha", "oauthValue"};
    for (const QString &key : secretKeys) {
        if (info.contains(key))
            return true;
    }
    for (const FormField &field : plainFields) {
        if (secretKeys.contains(field.first))
            return true;
    }
    return false;
}

QZ_AccountOperation QZ_AccountOperation::phoneRegistration(const QString &loginId, const QString &password,
                                                           const QString &captcha)
{
    // The same login name is "loginId" in info and "loginName" in the plain form, and "source"
    // exists only in the latter.
    QZ_AccountOperation op = accountOperation(1, QStringLiteral("/phoneRegistration"));
    op.info = {{"loginId", loginId}, {"password", password}, {"clientId", clientId()}, {"captcha", captcha}};
    op.plainFields = {{"loginName", loginId},
                      {"password", password},
                      {"captcha", captcha},
                      {"source", "6"},
                      {"clientId", clientId()}};
    return op;
}

QZ_AccountOperation QZ_AccountOperation::accountLogin(const QString &loginId, const QString &password,
                                                      const QString &oauthValue)
{
    // The empty path posts to the account address itself, and no plain fields are set. Empty
    // arguments are left out rather than sent empty, so one method serves both kinds of login:
    // with only oauthValue given, info holds just clientId and oauthValue.
    QZ_AccountOperation op = accountOperation(2, QString());
    if (!loginId.isEmpty())
        op.info.insert("loginId", loginId);
    if (!password.isEmpty())
        op.info.insert("password", password);
    op.info.insert("clientId", clientId());
    if (!oauthValue.isEmpty())
        op.info.insert("oauthValue", oauthValue);
    return op;
}

QZ_AccountOperation QZ_AccountOperation::memberInfo()
{
    QZ_AccountOperation op = accountOperation(3, QStringLiteral("/member_info"));
    op.info = {{"uid", loginUid()}};
    // The uid goes under "memberId" in plain forms, here and in the other operations that carry
    // it.
    op.plainFields = {{"memberId", loginUid()}};
    return op;
}

QZ_AccountOperation QZ_AccountOperation::phoneModify(const QString &phone, const QString &newPhone,
                                                     const QString &captcha)
{
    QZ_AccountOperation op = accountOperation(4, QStringLiteral("/phone_modify"));
    // Only this operation and the two captcha requests set this flag.
    op.usesClientDefaultTimeout = true;
    op.info = {{"uid", loginUid()}, {"phone", phone}, {"newPhone", newPhone}, {"captcha", captcha}};
    op.plainFields = {{"phone", phone}, {"newPhone", newPhone}, {"captcha", captcha}, {"memberId", loginUid()}};
    return op;
}

QZ_AccountOperation QZ_AccountOperation::passwordReset(const QString &loginId, const QString &password,
                                                       const QString &captcha)
{
    QZ_AccountOperation op = accountOperation(5, QStringLiteral("/password_resetEx"));
    if (!loginId.isEmpty()) {
        // The key follows isOverseaType(), not the look of the id: an e-mail address still goes
        // under "phone" when it returns false.
        const bool oversea = QZ_SystemConfig::shareSystemConfig()->isOverseaType();
        op.info.insert(oversea ? QStringLiteral("email") : QStringLiteral("phone"), loginId);
    }
    op.info.insert("password", password);
    op.info.insert("captcha", captcha);
    // Unlike info, this form carries the login name even when it is empty.
    op.plainFields = {{"loginName", loginId}, {"password", password}, {"captcha", captcha}};
    return op;
}

QZ_AccountOperation QZ_AccountOperation::passwordChange(const QString &password, const QString &newPassword)
{
    // As with accountLogin, there is no path and only info is filled.
    QZ_AccountOperation op = accountOperation(6, QString());
    op.info = {{"password", password}, {"newPassword", newPassword}, {"uid", loginUid()}};
    return op;
}

QZ_AccountOperation QZ_AccountOperation::registrationCaptcha(const QString &phone)
{
    // Number 7 is shared with phoneChangeCaptcha; the path and the captchaType, "1" here and "3"
    // there, tell the two apart.
    QZ_AccountOperation op = accountOperation(7, QStringLiteral("/registrationCaptcha"));
    op.usesClientDefaultTimeout = true;
    op.info = {{"phone", phone}, {"captchaType", "1"}};
    op.plainFields = {{"loginName", phone}};
    return op;
}

QZ_AccountOperation QZ_AccountOperation::phoneChangeCaptcha(const QString &phone, const QString &newPhone)
{
    QZ_AccountOperation op = accountOperation(7, QStringLiteral("/phone_mod_captcha"));
    op.usesClientDefaultTimeout = true;
    // "phone" means the new number in info but the current one in the plain form below, so the two
    // must not be filled alike.
    op.info = {{"phone", newPhone}, {"captchaType", "3"}};
    op.plainFields = {{"phone", phone}, {"newPhone", newPhone}, {"memberId", loginUid()}};
    return op;
}

QZ_AccountOperation QZ_AccountOperation::memberModify(const QString &name, const QString &email,
                                                      const QString &phone)
{
    QZ_AccountOperation op = accountOperation(8, QStringLiteral("/member_modify"));
    op.info = {{"uid", loginUid()}, {"memName", name}, {"email", email}, {"phone", phone}};
    // The phone number goes into info alone; this form has no field for it.
    op.plainFields = {{"name", name}, {"email", email}, {"memberId", loginUid()}};
    return op;
}

QZ_AccountOperation QZ_AccountOperation::passwordResetRequest(const QString &loginId)
{
    QZ_AccountOperation op = accountOperation(9, QStringLiteral("/password_reset_requestEx"));
    op.info = {{"loginId", loginId}};
    // The plain form takes the login id under "param", not "loginName" as in passwordReset.
    op.plainFields = {{"param", loginId}};
    return op;
}

QZ_AccountOperation QZ_AccountOperation::usernameRegistration(const QString &loginName, const QString &password,
                                                              const QString &email)
{
    QZ_AccountOperation op = accountOperation(0, QStringLiteral("/registration"));
    // Number 0 goes with plainForm: such an operation leaves info empty and has only its plain
    // fields. The confirmation repeats the password, as no second entry reaches this method to
    // compare.
    op.plainForm = true;
    op.plainFields = {{"loginName", loginName}, {"password", password}, {"confirmPassword", password},
                      {"email", email},         {"source", "1"},        {"clientId", clientId()}};
    return op;
}

QZ_AccountOperation QZ_AccountOperation::imageCodeCheck(const QString &phone, const QString &code)
{
    QZ_AccountOperation op = accountOperation(0, QStringLiteral("/img_code"));
    // A plain form with number 0, as in usernameRegistration.
    op.plainForm = true;
    op.plainFields = {{"loginName", phone}, {"code", code}};
    return op;
}

QZ_AccountOperation QZ_AccountOperation::adList(const QString &newsServiceUrl)
{
    QString base = newsServiceUrl;
    // All trailing slashes go, so a base ending in "//" still joins the path with one. An address
    // that is empty or only slashes ends up empty, and operation then leaves url unset.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return operation(10, base, QStringLiteral("/api/adList"));
}
