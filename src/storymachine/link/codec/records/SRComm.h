/*
 * Carries the three numbers of a report header, with accessors and the names the class goes by.
 */
#pragma once

#include "JceObjectV2.h"

// "KP.SRComm": the header of the operation-statistics report.
class SRComm : public JceObjectV2 {
public:
    static QString className() { return QStringLiteral("SRComm"); }
    static QString staticJceType() { return QStringLiteral("KP.SRComm"); }
    QString jceType() const override { return staticJceType(); }
    const JceFieldTable &jcePropsDescription() const override;

    quint32 uLC = 0;
    quint32 uDevice = 0;
    // Signed and 64 bits wide, unlike its neighbours; passing it through a quint32 would turn
    // 4294967297 into 1.
    qint64 lUser = 0;

    quint32 jce_uLC() const { return uLC; }
    void setJce_uLC(quint32 value) { uLC = value; }
    quint32 jce_uDevice() const { return uDevice; }
    void setJce_uDevice(quint32 value) { uDevice = value; }
    qint64 jce_lUser() const { return lUser; }
    void setJce_lUser(qint64 value) { lUser = value; }
};
