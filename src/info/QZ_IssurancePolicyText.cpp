/*
 * Turns the raw values of a policy record into display texts. statusText is the entry for the
 * state and hands a valid policy on to period, which shows its dates in place of a state name.
 */
#include "QZ_IssurancePolicyText.h"

#include "QZ_IssuranceApplication.h"
#include "QZ_Localizable.h"
#include "QZ_SocketKeys.h"

namespace {
// "20240131" becomes "2024.01.31"; anything after the eighth character is dropped.
QString dotted(const QString &date)
{
    if (date.size() < 8)
        return date;
    return QStringLiteral("%1.%2.%3").arg(date.mid(0, 4), date.mid(4, 2), date.mid(6, 2));
}
} // namespace

// toInt also gives 0 for a text that is no number, so such a status reads as state 0.
int QZ_IssurancePolicyText::statusOf(const QVariantMap &policy)
{
    return policy.value(QZ_SocketKeys::kStatus).toInt();
}

QString QZ_IssurancePolicyText::statusText(const QVariantMap &policy)
{
    switch (statusOf(policy)) {
    case 0: return QZ_Localizable::text("新增保单");
    case 1: return QZ_Localizable::text("待审核");
    case kValid: return period(policy);
    case 3: return QZ_Localizable::text("已退保");
    case 4: return QZ_Localizable::text("已废弃");
    case 5: return QZ_Localizable::text("退保审核中");
    case 6: return QZ_Localizable::text("审核未通过");
    default: return {};
    }
}

QString QZ_IssurancePolicyText::period(const QVariantMap &policy)
{
    return QStringLiteral("%1 %2 %3").arg(dotted(policy.value(QStringLiteral("effectiveFrom")).toString()),
                                          QZ_Localizable::text("至"),
                                          dotted(policy.value(QStringLiteral("effectiveTo")).toString()));
}

QString QZ_IssurancePolicyText::relation(const QVariant &phRelateship)
{
    const QString text = phRelateship.toString().trimmed();
    bool number = false;
    const int value = text.toInt(&number);
    // The flag matters because toInt returns 0 on failure: without it, an empty or unreadable
    // value would show as the father.
    return number && value == 0 ? QZ_Localizable::text("爸爸") : QZ_Localizable::text("妈妈");
}

QString QZ_IssurancePolicyText::province(const QString &address)
{
    // Listed names alone go through translation, since the rest of the address texts are not known
    // keys.
    return QZ_IssuranceApplication::provinces().contains(address) ? QZ_Localizable::text(address) : address;
}
