/*
 * Pairs a guide number with its own SComm header, and describes both through the virtual jceType
 * and jcePropsDescription.
 */
#pragma once

#include "JceObjectV2.h"
#include "SComm.h"

// "KP.SGetCGStorysReq": asks for the stories of one guide.
class SGetCGStorysReq : public JceObjectV2 {
public:
    static QString className() { return QStringLiteral("SGetCGStorysReq"); }
    static QString staticJceType() { return QStringLiteral("KP.SGetCGStorysReq"); }
    QString jceType() const override { return staticJceType(); }
    const JceFieldTable &jcePropsDescription() const override;

    // Starts at 0, and nothing here tells an unset guide from guide 0.
    quint32 uGuideID = 0;
    SComm sComm;

    quint32 jce_uGuideID() const { return uGuideID; }
    void setJce_uGuideID(quint32 value) { uGuideID = value; }
    const SComm &jce_sComm() const { return sComm; }
    void setJce_sComm(const SComm &value) { sComm = value; }
};
