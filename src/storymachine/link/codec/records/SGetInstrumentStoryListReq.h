/*
 * Combines the number of one instrument with an SComm header, and reports both through the table
 * that jcePropsDescription returns.
 */
#pragma once

#include "JceObjectV2.h"
#include "SComm.h"

// "KP.SGetInstrumentStoryListReq": asks for an instrument's stories.
class SGetInstrumentStoryListReq : public JceObjectV2 {
public:
    static QString className() { return QStringLiteral("SGetInstrumentStoryListReq"); }
    static QString staticJceType() { return QStringLiteral("KP.SGetInstrumentStoryListReq"); }
    QString jceType() const override { return staticJceType(); }
    const JceFieldTable &jcePropsDescription() const override;

    quint32 uInstrumentID = 0;
    SComm sComm;

    quint32 jce_uInstrumentID() const { return uInstrumentID; }
    // Stores the number as given; no lookup confirms that such an instrument exists.
    void setJce_uInstrumentID(quint32 value) { uInstrumentID = value; }
    const SComm &jce_sComm() const { return sComm; }
    void setJce_sComm(const SComm &value) { sComm = value; }
};
