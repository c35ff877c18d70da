/*
 * Carries the five unsigned numbers of a price, with accessors and the names the class goes by.
 * They are stored as given: no setter checks a range or compares one value with another.
 */
#pragma once

#include "JceObjectV2.h"

// "KP.SPrice": the price of goods.
class SPrice : public JceObjectV2 {
public:
    static QString className() { return QStringLiteral("SPrice"); }
    static QString staticJceType() { return QStringLiteral("KP.SPrice"); }
    QString jceType() const override { return staticJceType(); }
    const JceFieldTable &jcePropsDescription() const override;

    quint32 uBalance = 0;
    // Starts at 100 where the others start at 0, so a record whose discount is never set reports
    // 100.
    quint32 uDiscount = 100;
    quint32 uRealy = 0;
    quint32 uBegin = 0;
    quint32 uEnd = 0;

    quint32 jce_uBalance() const { return uBalance; }
    void setJce_uBalance(quint32 value) { uBalance = value; }
    quint32 jce_uDiscount() const { return uDiscount; }
    void setJce_uDiscount(quint32 value) { uDiscount = value; }
    quint32 jce_uRealy() const { return uRealy; }
    void setJce_uRealy(quint32 value) { uRealy = value; }
    quint32 jce_uBegin() const { return uBegin; }
    void setJce_uBegin(quint32 value) { uBegin = value; }
    quint32 jce_uEnd() const { return uEnd; }
    void setJce_uEnd(quint32 value) { uEnd = value; }
};
