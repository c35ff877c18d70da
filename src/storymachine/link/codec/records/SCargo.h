/*
 * Holds one item of goods with its price, count and three switches. Public members and jce_
 * accessors share the same storage, and the field table decides what is encoded and under which
 * tag.
 */
#pragma once

#include "JceObjectV2.h"
#include "SPrice.h"

// "KP.SCargo": goods.
class SCargo : public JceObjectV2 {
public:
    static QString className() { return QStringLiteral("SCargo"); }
    // Used by UniAttribute both as the default label when the record is put and as the type passed
    // when it is fetched.
    static QString staticJceType() { return QStringLiteral("KP.SCargo"); }
    QString jceType() const override { return staticJceType(); }
    const JceFieldTable &jcePropsDescription() const override;

    quint32 uID = 0;
    QString strPage;
    qint64 eClassify = 0;
    quint32 uSubID = 0;
    // Held by value, not as an optional, because the price is a required field: a new record
    // already contains a default SPrice.
    SPrice sPrice;
    quint32 uCount = 0;
    // The three flags start as true, unlike the zero defaults above, so a new record has them all
    // on and code that wants one off must set it to false.
    bool bEnableShare = true;
    bool bEnablePresent = true;
    bool bEnableTicket = true;

    quint32 jce_uID() const { return uID; }
    void setJce_uID(quint32 value) { uID = value; }
    const QString &jce_strPage() const { return strPage; }
    void setJce_strPage(const QString &value) { strPage = value; }
    qint64 jce_eClassify() const { return eClassify; }
    void setJce_eClassify(qint64 value) { eClassify = value; }
    quint32 jce_uSubID() const { return uSubID; }
    void setJce_uSubID(quint32 value) { uSubID = value; }
    const SPrice &jce_sPrice() const { return sPrice; }
    void setJce_sPrice(const SPrice &value) { sPrice = value; }
    quint32 jce_uCount() const { return uCount; }
    void setJce_uCount(quint32 value) { uCount = value; }
    bool jce_bEnableShare() const { return bEnableShare; }
    void setJce_bEnableShare(bool value) { bEnableShare = value; }
    bool jce_bEnablePresent() const { return bEnablePresent; }
    void setJce_bEnablePresent(bool value) { bEnablePresent = value; }
    bool jce_bEnableTicket() const { return bEnableTicket; }
    void setJce_bEnableTicket(bool value) { bEnableTicket = value; }
};
