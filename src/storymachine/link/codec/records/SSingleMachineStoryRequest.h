/*
 * Pairs a story id with a common SComm part to form one request record.
 */
#pragma once

#include "JceObjectV2.h"
#include "SComm.h"

// "KP.SSingleMachineStoryRequest": asks for one story's fresh play addresses.
class SSingleMachineStoryRequest : public JceObjectV2 {
public:
    static QString className() { return QStringLiteral("SSingleMachineStoryRequest"); }
    static QString staticJceType() { return QStringLiteral("KP.SSingleMachineStoryRequest"); }
    QString jceType() const override { return staticJceType(); }
    const JceFieldTable &jcePropsDescription() const override;

    quint32 uStoryID = 0;
    // Held by value: setJce_sComm() copies, so changing the source afterwards does not change this
    // request.
    SComm sComm;

    quint32 jce_uStoryID() const { return uStoryID; }
    void setJce_uStoryID(quint32 value) { uStoryID = value; }
    const SComm &jce_sComm() const { return sComm; }
    void setJce_sComm(const SComm &value) { sComm = value; }
};
