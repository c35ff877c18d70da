/*
 * Holds a text and an unsigned 32-bit number as one record, encoded through the field table its
 * class supplies.
 */
#pragma once

#include "JceObjectV2.h"

// "KP.MaSPFile": a picture file.
class MaSPFile : public JceObjectV2 {
public:
    static QString className() { return QStringLiteral("MaSPFile"); }
    // UniAttribute stores a record under this name by default, so it is part of the encoded
    // packet.
    static QString staticJceType() { return QStringLiteral("KP.MaSPFile"); }
    QString jceType() const override { return staticJceType(); }
    const JceFieldTable &jcePropsDescription() const override;

    QString strUrl;
    quint32 uVer = 0;

    const QString &jce_strUrl() const { return strUrl; }
    void setJce_strUrl(const QString &value) { strUrl = value; }
    quint32 jce_uVer() const { return uVer; }
    void setJce_uVer(quint32 value) { uVer = value; }
};
