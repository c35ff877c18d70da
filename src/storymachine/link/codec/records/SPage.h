/*
 * Carries the values of a paging request or position as plain members with accessors. The codec
 * reaches them through the table from jcePropsDescription(), which has to keep in step with the
 * members here.
 */
#pragma once

#include "JceObjectV2.h"

// "KP.SPage": paging.
class SPage : public JceObjectV2 {
public:
    static QString className() { return QStringLiteral("SPage"); }
    static QString staticJceType() { return QStringLiteral("KP.SPage"); }
    QString jceType() const override { return staticJceType(); }
    const JceFieldTable &jcePropsDescription() const override;

    quint32 uStamp = 0;
    quint32 uLastID = 0;
    quint32 uCount = 0;
    // Starts true, so a default-made page is not all zeros.
    bool bASC = true;

    quint32 jce_uStamp() const { return uStamp; }
    void setJce_uStamp(quint32 value) { uStamp = value; }
    quint32 jce_uLastID() const { return uLastID; }
    void setJce_uLastID(quint32 value) { uLastID = value; }
    quint32 jce_uCount() const { return uCount; }
    void setJce_uCount(quint32 value) { uCount = value; }
    bool jce_bASC() const { return bASC; }
    void setJce_bASC(bool value) { bASC = value; }
};
