/*
 * Joins a number to a text; SGetCustomGuideInfoResp holds a list of these in vecGuideInfo.
 */
#pragma once

#include "JceObjectV2.h"

// "KP.SGuideTypeInfo": one guide type.
class SGuideTypeInfo : public JceObjectV2 {
public:
    static QString className() { return QStringLiteral("SGuideTypeInfo"); }
    static QString staticJceType() { return QStringLiteral("KP.SGuideTypeInfo"); }
    QString jceType() const override { return staticJceType(); }
    const JceFieldTable &jcePropsDescription() const override;

    quint32 uID = 0;
    QString strTypeText;

    quint32 jce_uID() const { return uID; }
    void setJce_uID(quint32 value) { uID = value; }
    // The reference stays tied to this entry, so copy the string before the entry goes away.
    const QString &jce_strTypeText() const { return strTypeText; }
    void setJce_strTypeText(const QString &value) { strTypeText = value; }
};
