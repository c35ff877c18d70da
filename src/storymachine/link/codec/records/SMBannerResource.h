/*
 * Holds a banner's number, type, strings and times as plain values. The record neither fetches the
 * URLs nor decides whether the banner is due; that is left to the code that reads it.
 */
#pragma once

#include "JceObjectV2.h"

// "KP.SMBannerResource": one banner entry.
class SMBannerResource : public JceObjectV2 {
public:
    static QString className() { return QStringLiteral("SMBannerResource"); }
    static QString staticJceType() { return QStringLiteral("KP.SMBannerResource"); }
    QString jceType() const override { return staticJceType(); }
    const JceFieldTable &jcePropsDescription() const override;

    qint64 lID = 0;
    quint32 uType = 0;
    QString sImgUrl;
    QString sDescMsg;
    QString sDownloadUrl;
    QString sRunUrl;
    quint32 uShowTimes = 0;
    // Nothing orders the start and end times. Both are unsigned, so a start of 10 and an end of 5
    // give 4294967291 for end minus start; compare before subtracting.
    quint32 uStartTime = 0;
    quint32 uEndTime = 0;

    qint64 jce_lID() const { return lID; }
    void setJce_lID(qint64 value) { lID = value; }
    quint32 jce_uType() const { return uType; }
    void setJce_uType(quint32 value) { uType = value; }
    const QString &jce_sImgUrl() const { return sImgUrl; }
    void setJce_sImgUrl(const QString &value) { sImgUrl = value; }
    const QString &jce_sDescMsg() const { return sDescMsg; }
    void setJce_sDescMsg(const QString &value) { sDescMsg = value; }
    // Returned by reference into the record, and empty until set.
    const QString &jce_sDownloadUrl() const { return sDownloadUrl; }
    void setJce_sDownloadUrl(const QString &value) { sDownloadUrl = value; }
    const QString &jce_sRunUrl() const { return sRunUrl; }
    void setJce_sRunUrl(const QString &value) { sRunUrl = value; }
    quint32 jce_uShowTimes() const { return uShowTimes; }
    void setJce_uShowTimes(quint32 value) { uShowTimes = value; }
    quint32 jce_uStartTime() const { return uStartTime; }
    void setJce_uStartTime(quint32 value) { uStartTime = value; }
    quint32 jce_uEndTime() const { return uEndTime; }
    void setJce_uEndTime(quint32 value) { uEndTime = value; }
};
