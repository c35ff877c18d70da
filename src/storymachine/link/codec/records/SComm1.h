/*
 * Carries the header values for SMBannerRequest in a record that doesn't inherit from SComm. It
 * has no uStamp, uLastID, uCount or needMoney, and adds sXinGeToken and uChannel. Code that fills
 * both headers has to set the shared names on each one, since nothing here converts between them.
 */
#pragma once

#include "JceObjectV2.h"

// "KP.SComm1": a second request header, for the banner request.
class SComm1 : public JceObjectV2 {
public:
    static QString className() { return QStringLiteral("SComm1"); }
    static QString staticJceType() { return QStringLiteral("KP.SComm1"); }
    QString jceType() const override { return staticJceType(); }
    const JceFieldTable &jcePropsDescription() const override;

    quint32 uLC = 0;
    quint32 uDevice = 0;
    // Only 32 unsigned bits, so assigning a qint64 above 4294967295 keeps just the low half:
    // 4294967298 becomes 2.
    quint32 lUser = 0;
    QString strTicket;
    // Same non-zero start as in SComm; the other numbers in this record start at 0.
    quint32 uAgeplanID = 99;
    qint64 ePic = 0;
    quint32 uDistrict = 0;
    quint32 uBirthday = 0;
    quint32 uGender = 0;
    QString sXinGeToken;
    quint32 uChannel = 0;

    quint32 jce_uLC() const { return uLC; }
    void setJce_uLC(quint32 value) { uLC = value; }
    quint32 jce_uDevice() const { return uDevice; }
    void setJce_uDevice(quint32 value) { uDevice = value; }
    quint32 jce_lUser() const { return lUser; }
    void setJce_lUser(quint32 value) { lUser = value; }
    // Returns a reference into this record, so it must not outlive the record.
    const QString &jce_strTicket() const { return strTicket; }
    void setJce_strTicket(const QString &value) { strTicket = value; }
    quint32 jce_uAgeplanID() const { return uAgeplanID; }
    void setJce_uAgeplanID(quint32 value) { uAgeplanID = value; }
    qint64 jce_ePic() const { return ePic; }
    void setJce_ePic(qint64 value) { ePic = value; }
    quint32 jce_uDistrict() const { return uDistrict; }
    void setJce_uDistrict(quint32 value) { uDistrict = value; }
    quint32 jce_uBirthday() const { return uBirthday; }
    void setJce_uBirthday(quint32 value) { uBirthday = value; }
    quint32 jce_uGender() const { return uGender; }
    void setJce_uGender(quint32 value) { uGender = value; }
    const QString &jce_sXinGeToken() const { return sXinGeToken; }
    void setJce_sXinGeToken(const QString &value) { sXinGeToken = value; }
    quint32 jce_uChannel() const { return uChannel; }
    void setJce_uChannel(quint32 value) { uChannel = value; }
};
