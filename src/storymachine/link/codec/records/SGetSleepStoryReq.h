/*
 * Owns one SComm and exposes it by reference for reading and by copy for writing.
 */
#pragma once

#include "JceObjectV2.h"
#include "SComm.h"

// "KP.SGetSleepStoryReq": asks for the sleep stories.
class SGetSleepStoryReq : public JceObjectV2 {
public:
    static QString className() { return QStringLiteral("SGetSleepStoryReq"); }
    // The name jceType returns, also usable without an object because it is static.
    static QString staticJceType() { return QStringLiteral("KP.SGetSleepStoryReq"); }
    QString jceType() const override { return staticJceType(); }
    const JceFieldTable &jcePropsDescription() const override;

    SComm sComm;

    const SComm &jce_sComm() const { return sComm; }
    void setJce_sComm(const SComm &value) { sComm = value; }
};
