/*
 * Checks the entries of an insurance form and turns them into the map that is sent. firstFailure
 * runs the single checks in a fixed order and reports one problem at a time, with the field to
 * return to. policyRecord does no checking of its own, so a caller runs firstFailure before it.
 * Nothing here keeps state.
 */
#include "QZ_IssuranceApplication.h"

#include "QZ_EmailAddress.h"
#include "QZ_Localizable.h"
#include "QZ_SocketKeys.h"

#include <QRegularExpression>

namespace {
bool matchesWhole(const QString &pattern, const QString &text)
{
    // Anchoring makes the pattern cover the whole text; without it, a valid run of digits inside a
    // longer text would pass.
    const QRegularExpression expression(QRegularExpression::anchoredPattern(pattern));
    return expression.match(text).hasMatch();
}
} // namespace

// The position in this list is the row number of the province picker, and the Chinese names are
// also the translation keys and the values sent.
QStringList QZ_IssuranceApplication::provinces()
{
    return {"北京", "天津", "河北", "山西", "内蒙古", "辽宁", "吉林", "黑龙江", "上海", "江苏", "浙江", "安徽",
            "福建", "江西", "山东", "河南", "湖北", "湖南", "广东", "广西", "海南", "重庆", "四川", "贵州",
            "云南", "西藏", "陕西", "甘肃", "青海", "宁夏", "新疆", "台湾", "香港", "澳门", "国外"};
}

// Tests length and shape: 15 characters are 8 digits, month, day and 3 digits; 18 have a
// four-digit year and a last place that may be X. A month of 13 fails, because 1[0-2] ends at 12.
// Any other length is refused.
bool QZ_IssuranceApplication::validateIdentityCard(const QString &text)
{
    // The day's first digit is one of 0, 1 and 2 (a character class, not alternatives with "|").
    if (text.size() == 15)
        return matchesWhole(QStringLiteral("[1-9]\\d{7}((0\\d)|(1[0-2]))(([012]\\d)|3[0-1])\\d{3}"), text);
    if (text.size() == 18)
        return matchesWhole(QStringLiteral("[1-9]\\d{5}[1-9]\\d{3}((0\\d)|(1[0-2]))(([012]\\d)|3[0-1])\\d{3}([0-9]|X|x)"), text);
    return false;
}

bool QZ_IssuranceApplication::isMobileNumber(const QString &text)
{
    // Every mobile prefix in use, 13x to 19x.
    return matchesWhole(QStringLiteral("1[3-9]\\d{9}"), text);
}

bool QZ_IssuranceApplication::isValidateEmail(const QString &text)
{
    return QZ_EmailAddress::isValid(text);
}

QString QZ_IssuranceApplication::dataToHexString(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

// Presence is checked for every entry before any format is. With the holder's card "123" and an
// empty email, the guardian hears about the email first and about the card on the next try.
std::optional<QZ_IssuranceApplication::Failure> QZ_IssuranceApplication::firstFailure(const Entries &entries)
{
    // The message is translated when the check fails, so it follows the language in use at that
    // moment.
    const auto fail = [](const char *message, Field focus) { return Failure{QZ_Localizable::text(message), focus}; };
    if (!entries.agreed)
        return fail("请阅读并同意保险条款及参保须知.", Field::None);
    // Trimming comes before counting, so a name of one letter and spaces is refused. The upper
    // limit is not tested here.
    if (entries.holderName.trimmed().size() < 2)
        return fail("投保人姓名为2-10个字符,请重新输入", Field::HolderName);
    if (entries.holderIdCard.trimmed().isEmpty())
        return fail("请输入投保人身份证号码.", Field::HolderIdCard);
    if (entries.phone.trimmed().isEmpty())
        return fail("请输入投保人电话号码.", Field::Phone);
    if (entries.childName.trimmed().size() < 2)
        return fail("宝贝姓名为2-10个字符,请重新输入", Field::ChildName);
    if (entries.childIdCard.trimmed().isEmpty())
        return fail("请输入宝贝的身份证号码.", Field::ChildIdCard);
    if (entries.province.trimmed().isEmpty())
        return fail("请输入宝贝的所在省份.", Field::Province);
    if (entries.email.trimmed().isEmpty())
        return fail("请输入邮箱.", Field::Email);
    // A missing signature has no text field to return to, hence no focus.
    if (!entries.hasSignature)
        return fail("您需要签名确认!", Field::None);
    if (!validateIdentityCard(entries.holderIdCard))
        return fail("请输入正确的投保人身份证号码.", Field::HolderIdCard);
    if (!isMobileNumber(entries.phone.trimmed()))
        return fail("请输入正确的电话号码.", Field::Phone);
    if (!isValidateEmail(entries.email))
        return fail("请输入合法的邮箱", Field::Email);
    if (!validateIdentityCard(entries.childIdCard))
        return fail("请输入正确宝贝的身份证号码.", Field::ChildIdCard);
    return std::nullopt;
}

// Hex doubles the signature's length: a picture of 1,000 bytes travels as 2,000 characters. The
// imei and the relation go in as given, without trimming.
QVariantMap QZ_IssuranceApplication::policyRecord(const Entries &entries, const QString &imei, const QByteArray &signaturePng)
{
    return {
        {QZ_SocketKeys::kImei, imei},
        {QStringLiteral("insuranceCommpany"), QStringLiteral("1")},
        {QStringLiteral("imsi"), QStringLiteral("0")},
        {QStringLiteral("phName"), entries.holderName.trimmed()},
        {QStringLiteral("phIdCardNo"), entries.holderIdCard.trimmed()},
        {QStringLiteral("phRelateship"), entries.relation},
        {QStringLiteral("phPhone"), entries.phone.trimmed()},
        {QStringLiteral("phEmail"), entries.email.trimmed()},
        {QStringLiteral("insuredName"), entries.childName.trimmed()},
        {QStringLiteral("insuredIdCardNo"), entries.childIdCard.trimmed()},
        {QZ_SocketKeys::kAddress, entries.province.trimmed()},
        {QStringLiteral("signature"), dataToHexString(signaturePng)},
    };
}
