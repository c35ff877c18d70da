/*
 * Consists of the header alone, so what tells it from the other header-only requests is its type
 * name.
 */
#pragma once

#include "JceObjectV2.h"
#include "SComm.h"

// "KP.SGetPlayStorysReq": asks for the play list.
class SGetPlayStorysReq : public JceObjectV2 {
public:
    static QString className() { return QStringLiteral("SGetPlayStorysReq"); }
    static QString staticJceType() { return QStringLiteral("KP.SGetPlayStorysReq"); }
    QString jceType() const override { return staticJceType(); }
    const JceFieldTable &jcePropsDescription() const override;

    // Held by value, so it is there from construction on.
    SComm sComm;

    const SComm &jce_sComm() const { return sComm; }
    void setJce_sComm(const SComm &value) { sComm = value; }
};
