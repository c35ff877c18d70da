/*
 * Keeps a stamp, a total and a list of SInstrument that may be unset. The total and the list are
 * set independently, so one can't be taken from the other.
 */
#pragma once

#include "JceObjectV2.h"
#include "SInstrument.h"

#include <QList>
#include <optional>

// "KP.SGetInstrumentResp": the instruments.
class SGetInstrumentResp : public JceObjectV2 {
public:
    static QString className() { return QStringLiteral("SGetInstrumentResp"); }
    static QString staticJceType() { return QStringLiteral("KP.SGetInstrumentResp"); }
    QString jceType() const override { return staticJceType(); }
    const JceFieldTable &jcePropsDescription() const override;

    quint32 uStamp = 0;
    quint32 uTotal = 0;
    // Starts as nullopt, which is distinct from a list with no entries; test it before
    // dereferencing.
    std::optional<QList<SInstrument>> vecInstruments;

    quint32 jce_uStamp() const { return uStamp; }
    void setJce_uStamp(quint32 value) { uStamp = value; }
    quint32 jce_uTotal() const { return uTotal; }
    void setJce_uTotal(quint32 value) { uTotal = value; }
    const std::optional<QList<SInstrument>> &jce_vecInstruments() const { return vecInstruments; }
    void setJce_vecInstruments(const std::optional<QList<SInstrument>> &value) { vecInstruments = value; }
};
