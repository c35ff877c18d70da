/*
 * Carries a stamp and a list of SMBannerResource entries.
 */
#pragma once

#include "JceObjectV2.h"
#include "SMBannerResource.h"

#include <QList>

// "KP.SMBannerResponse": the banner.
class SMBannerResponse : public JceObjectV2 {
public:
    static QString className() { return QStringLiteral("SMBannerResponse"); }
    static QString staticJceType() { return QStringLiteral("KP.SMBannerResponse"); }
    QString jceType() const override { return staticJceType(); }
    const JceFieldTable &jcePropsDescription() const override;

    quint32 uStamp = 0;
    // A plain list and not an optional one, so a reply without banners and one never filled look
    // the same: both are empty.
    QList<SMBannerResource> vRes;

    quint32 jce_uStamp() const { return uStamp; }
    void setJce_uStamp(quint32 value) { uStamp = value; }
    const QList<SMBannerResource> &jce_vRes() const { return vRes; }
    void setJce_vRes(const QList<SMBannerResource> &value) { vRes = value; }
};
