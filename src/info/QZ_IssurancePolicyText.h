#pragma once

#include <QString>
#include <QVariantMap>

// What the policy view shows of a policy record: its state, its period, the holder's relation
// and the child's province.
class QZ_IssurancePolicyText {
public:
    static constexpr int kValid = 2;

    // "status" read as an integer, a missing value as 0 (a new policy).
    static int statusOf(const QVariantMap &policy);
    // 0 "新增保单" … 6 "审核未通过"; 2 the period; any other value nothing.
    static QString statusText(const QVariantMap &policy);
    // "yyyy.MM.dd 至 yyyy.MM.dd" from the first eight characters of "effectiveFrom" and
    // "effectiveTo"; a date shorter than that shows as it came.
    static QString period(const QVariantMap &policy);
    // "爸爸" for 0, as a number or as the text "0"; "妈妈" otherwise.
    static QString relation(const QVariant &phRelateship);
    // A province of the application's list in the language shown; any other text as it came.
    static QString province(const QString &address);
};
