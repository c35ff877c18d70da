/*
 * Represents one entry of vecSGuideAlbum in SGetCustomGuideInfoResp. The logo and picture can be
 * absent, while the intro text and colour have no unset state of their own. Copying an album
 * copies the two MaSPFile values with it, as they are held by value.
 */
#pragma once

#include "JceObjectV2.h"
#include "MaSPFile.h"

#include <optional>

// "KP.SGuideAlbum": one guide, an album of stories.
class SGuideAlbum : public JceObjectV2 {
public:
    static QString className() { return QStringLiteral("SGuideAlbum"); }
    static QString staticJceType() { return QStringLiteral("KP.SGuideAlbum"); }
    QString jceType() const override { return staticJceType(); }
    const JceFieldTable &jcePropsDescription() const override;

    quint32 uID = 0;
    QString strName;
    // Held as a quint32 and not an enum, so a value unknown to this program is kept as it came.
    quint32 eGuideType = 0;
    quint32 uStoryCount = 0;
    quint32 uStamp = 0;
    // Independent of sPic, so one may be set without the other.
    std::optional<MaSPFile> sLogo;
    std::optional<MaSPFile> sPic;
    QString strIntro;
    // 0 is both the start value and a value that can be set, so the two can't be told apart.
    quint32 uColor = 0;

    quint32 jce_uID() const { return uID; }
    void setJce_uID(quint32 value) { uID = value; }
    const QString &jce_strName() const { return strName; }
    void setJce_strName(const QString &value) { strName = value; }
    quint32 jce_eGuideType() const { return eGuideType; }
    void setJce_eGuideType(quint32 value) { eGuideType = value; }
    quint32 jce_uStoryCount() const { return uStoryCount; }
    void setJce_uStoryCount(quint32 value) { uStoryCount = value; }
    quint32 jce_uStamp() const { return uStamp; }
    void setJce_uStamp(quint32 value) { uStamp = value; }
    const std::optional<MaSPFile> &jce_sLogo() const { return sLogo; }
    void setJce_sLogo(const std::optional<MaSPFile> &value) { sLogo = value; }
    const std::optional<MaSPFile> &jce_sPic() const { return sPic; }
    void setJce_sPic(const std::optional<MaSPFile> &value) { sPic = value; }
    const QString &jce_strIntro() const { return strIntro; }
    void setJce_strIntro(const QString &value) { strIntro = value; }
    quint32 jce_uColor() const { return uColor; }
    void setJce_uColor(quint32 value) { uColor = value; }
};
