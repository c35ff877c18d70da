/*
 * Wraps an SComm and adds nothing to it, so two such requests differ only in their header.
 */
#pragma once

#include "JceObjectV2.h"
#include "SComm.h"

// "KP.SGetCustomGuideInfoReq": asks for the good-habit guide list.
class SGetCustomGuideInfoReq : public JceObjectV2 {
public:
    static QString className() { return QStringLiteral("SGetCustomGuideInfoReq"); }
    static QString staticJceType() { return QStringLiteral("KP.SGetCustomGuideInfoReq"); }
    QString jceType() const override { return staticJceType(); }
    const JceFieldTable &jcePropsDescription() const override;

    SComm sComm;

    const SComm &jce_sComm() const { return sComm; }
    // Copies the header, so later changes to the caller's SComm don't reach this request.
    void setJce_sComm(const SComm &value) { sComm = value; }
};
