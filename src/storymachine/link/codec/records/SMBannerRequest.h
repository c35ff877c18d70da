/*
 * Combines a header with the screen size. The header is an SComm1, so an SComm can't be passed to
 * setJce_sComm and its values have to be copied over one by one.
 */
#pragma once

#include "JceObjectV2.h"
#include "SComm1.h"

// "KP.SMBannerRequest": asks for the banner.
class SMBannerRequest : public JceObjectV2 {
public:
    static QString className() { return QStringLiteral("SMBannerRequest"); }
    static QString staticJceType() { return QStringLiteral("KP.SMBannerRequest"); }
    QString jceType() const override { return staticJceType(); }
    const JceFieldTable &jcePropsDescription() const override;

    SComm1 sComm;
    // Starts at 0, like the width, and no range is enforced.
    quint32 uScreen_height = 0;
    quint32 uScreen_width = 0;

    const SComm1 &jce_sComm() const { return sComm; }
    void setJce_sComm(const SComm1 &value) { sComm = value; }
    quint32 jce_uScreen_height() const { return uScreen_height; }
    void setJce_uScreen_height(quint32 value) { uScreen_height = value; }
    quint32 jce_uScreen_width() const { return uScreen_width; }
    void setJce_uScreen_width(quint32 value) { uScreen_width = value; }
};
