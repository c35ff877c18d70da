/*
 * Carries a header and no filter or selection of its own.
 */
#pragma once

#include "JceObjectV2.h"
#include "SComm.h"

// "KP.SGetInstrumentReq": asks for the instruments.
class SGetInstrumentReq : public JceObjectV2 {
public:
    static QString className() { return QStringLiteral("SGetInstrumentReq"); }
    static QString staticJceType() { return QStringLiteral("KP.SGetInstrumentReq"); }
    QString jceType() const override { return staticJceType(); }
    const JceFieldTable &jcePropsDescription() const override;

    SComm sComm;

    // Hands out the embedded header itself, not a copy; setJce_sComm overwrites it as a whole.
    const SComm &jce_sComm() const { return sComm; }
    void setJce_sComm(const SComm &value) { sComm = value; }
};
