/*
 * Carries one event as two unsigned numbers and a text, together with the names used to find the
 * class and accessors to the values.
 */
#pragma once

#include "JceObjectV2.h"

// "KP.SOSItem": one reported event.
class SOSItem : public JceObjectV2 {
public:
    // The bare name, without the "KP." of staticJceType(), is what withStoryRecordClass() compares
    // with, so the two are not interchangeable.
    static QString className() { return QStringLiteral("SOSItem"); }
    static QString staticJceType() { return QStringLiteral("KP.SOSItem"); }
    QString jceType() const override { return staticJceType(); }
    const JceFieldTable &jcePropsDescription() const override;

    quint32 uEventID = 0;
    quint32 uStamp = 0;
    QString sValue;

    quint32 jce_uEventID() const { return uEventID; }
    void setJce_uEventID(quint32 value) { uEventID = value; }
    quint32 jce_uStamp() const { return uStamp; }
    void setJce_uStamp(quint32 value) { uStamp = value; }
    const QString &jce_sValue() const { return sValue; }
    void setJce_sValue(const QString &value) { sValue = value; }
};
