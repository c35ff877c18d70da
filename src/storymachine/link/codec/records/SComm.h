/*
 * Holds values that several request records embed by value as their sComm member. The members are
 * public, and the jce_ accessors read and write the same storage without checks, while
 * jcePropsDescription gives the tag and flag of each one. Zero, an empty string or false is the
 * starting value, except for uAgeplanID.
 */
#pragma once

#include "JceObjectV2.h"

// "KP.SComm": the common request header.
class SComm : public JceObjectV2 {
public:
    // Passed to fieldTableOf as the table's name; it lacks the KP. prefix that jceType returns.
    static QString className() { return QStringLiteral("SComm"); }
    static QString staticJceType() { return QStringLiteral("KP.SComm"); }
    QString jceType() const override { return staticJceType(); }
    const JceFieldTable &jcePropsDescription() const override;

    quint32 uLC = 0;
    quint32 uDevice = 0;
    quint32 uStamp = 0;
    // Starts at 99 rather than 0, so a header that nobody fills in still carries 99 here.
    quint32 uAgeplanID = 99;
    quint32 uLastID = 0;
    quint32 uCount = 0;
    qint64 ePic = 0;
    // Signed 64 bits here, while SComm1 keeps lUser in 32 unsigned bits: 4294967297 fits here but
    // would become 1 there.
    qint64 lUser = 0;
    QString strTicket;
    quint32 uDistrict = 0;
    quint32 uBirthday = 0;
    quint32 uGender = 0;
    bool needMoney = false;

    quint32 jce_uLC() const { return uLC; }
    void setJce_uLC(quint32 value) { uLC = value; }
    quint32 jce_uDevice() const { return uDevice; }
    void setJce_uDevice(quint32 value) { uDevice = value; }
    quint32 jce_uStamp() const { return uStamp; }
    void setJce_uStamp(quint32 value) { uStamp = value; }
    quint32 jce_uAgeplanID() const { return uAgeplanID; }
    void setJce_uAgeplanID(quint32 value) { uAgeplanID = value; }
    quint32 jce_uLastID() const { return uLastID; }
    void setJce_uLastID(quint32 value) { uLastID = value; }
    quint32 jce_uCount() const { return uCount; }
    void setJce_uCount(quint32 value) { uCount = value; }
    qint64 jce_ePic() const { return ePic; }
    void setJce_ePic(qint64 value) { ePic = value; }
    qint64 jce_lUser() const { return lUser; }
    void setJce_lUser(qint64 value) { lUser = value; }
    const QString &jce_strTicket() const { return strTicket; }
    void setJce_strTicket(const QString &value) { strTicket = value; }
    quint32 jce_uDistrict() const { return uDistrict; }
    void setJce_uDistrict(quint32 value) { uDistrict = value; }
    quint32 jce_uBirthday() const { return uBirthday; }
    void setJce_uBirthday(quint32 value) { uBirthday = value; }
    quint32 jce_uGender() const { return uGender; }
    void setJce_uGender(quint32 value) { uGender = value; }
    bool jce_needMoney() const { return needMoney; }
    void setJce_needMoney(bool value) { needMoney = value; }
};
