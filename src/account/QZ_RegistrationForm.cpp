/*
 * Runs the form's checks from top to bottom and returns at the first that fails, so a later check
 * can rely on the earlier ones.
 */
#include "QZ_RegistrationForm.h"

#include "QZ_CommonMethod.h"
#include "QZ_EmailAddress.h"

QString QZ_RegistrationForm::trimmedUserName() const
{
    return QZ_CommonMethod::trimWhiteSpace(userName);
}

QString QZ_RegistrationForm::firstProblem(bool oversea) const
{
    const QString name = trimmedUserName();
    if (!agreed)
        return QStringLiteral("请同意用户协议");
    if (name.isEmpty())
        return oversea ? QStringLiteral("请输入用户名") : QStringLiteral("请输入11位手机号");
    // Both bounds are allowed: 2 and 20 pass, 1 and 21 fail. The password below is measured
    // untrimmed, so its spaces count.
    if (name.size() < kUserNameMinLen || name.size() > kUserNameMaxLen)
        return QStringLiteral("用户名为2-20个字符,字母区分大小写,请重新输入");
    if (password.isEmpty())
        return QStringLiteral("请输入密码");
    if (password.size() < kPasswordMinLen || password.size() > kPasswordMaxLen)
        return QStringLiteral("密码为6-16个字符,字母区分大小写,请重新输入");
    if (confirmation.isEmpty())
        return QStringLiteral("请输入确认密码");
    if (confirmation != password)
        return QStringLiteral("两次密码输入不一致,请重新输入");
    if (fourth.isEmpty())
        return oversea ? QStringLiteral("请输入电子邮箱") : QStringLiteral("请输入验证码");
    // Only the e-mail address has its form checked; a domestic code just has to be non-empty.
    if (oversea && !QZ_EmailAddress::isValid(fourth))
        return QStringLiteral("请输入合法的邮箱");
    return QString();
}
