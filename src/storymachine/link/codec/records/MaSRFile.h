/*
 * Holds a text and two unsigned 32-bit numbers as one record; MaSStory keeps lists of it.
 */
#pragma once

#include "JceObjectV2.h"

// "KP.MaSRFile": a resource (audio) file.
class MaSRFile : public JceObjectV2 {
public:
    // Keys the field table and has no "KP." prefix; the JCE type name below is the one that labels
    // the record in a packet's attributes.
    static QString className() { return QStringLiteral("MaSRFile"); }
    static QString staticJceType() { return QStringLiteral("KP.MaSRFile"); }
    QString jceType() const override { return staticJceType(); }
    const JceFieldTable &jcePropsDescription() const override;

    QString strUrl;
    quint32 uSize = 0;
    quint32 uVer = 0;

    const QString &jce_strUrl() const { return strUrl; }
    void setJce_strUrl(const QString &value) { strUrl = value; }
    quint32 jce_uSize() const { return uSize; }
    void setJce_uSize(quint32 value) { uSize = value; }
    quint32 jce_uVer() const { return uVer; }
    void setJce_uVer(quint32 value) { uVer = value; }
};
