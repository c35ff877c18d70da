/*
 * Groups SOSItem entries under one header. The header type is SRComm, not the SComm of the story
 * requests.
 */
#pragma once

#include "JceObjectV2.h"
#include "SOSItem.h"
#include "SRComm.h"

#include <QList>
#include <optional>

// "KP.SOS": the operation-statistics report.
class SOS : public JceObjectV2 {
public:
    static QString className() { return QStringLiteral("SOS"); }
    static QString staticJceType() { return QStringLiteral("KP.SOS"); }
    QString jceType() const override { return staticJceType(); }
    const JceFieldTable &jcePropsDescription() const override;

    SRComm sComm;
    // Holds no list at first, so create one before appending; dereferencing an empty optional is
    // undefined.
    std::optional<QList<SOSItem>> vData;

    const SRComm &jce_sComm() const { return sComm; }
    void setJce_sComm(const SRComm &value) { sComm = value; }
    const std::optional<QList<SOSItem>> &jce_vData() const { return vData; }
    void setJce_vData(const std::optional<QList<SOSItem>> &value) { vData = value; }
};
