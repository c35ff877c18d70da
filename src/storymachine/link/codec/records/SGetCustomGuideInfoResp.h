#pragma once

#include "JceObjectV2.h"
#include "SGuideAlbum.h"
#include "SGuideTypeInfo.h"

#include <QList>
#include <optional>

// "KP.SGetCustomGuideInfoResp": the good-habit guide list. Only the first kAlbumsRead albums are
// read: a page of the guide asks for no more, and a server that sends hundreds of thousands would
// otherwise cost their records.
class SGetCustomGuideInfoResp : public JceObjectV2 {
public:
    static constexpr qint64 kAlbumsRead = 100;
    static constexpr int kAlbumsTag = 3;

    static QString className() { return QStringLiteral("SGetCustomGuideInfoResp"); }
    static QString staticJceType() { return QStringLiteral("KP.SGetCustomGuideInfoResp"); }
    QString jceType() const override { return staticJceType(); }
    const JceFieldTable &jcePropsDescription() const override;
    void unpack(JceInputStream &stream) override;

    quint32 uStamp = 0;
    quint32 uTotal = 0;
    QList<SGuideTypeInfo> vecGuideInfo;
    std::optional<QList<SGuideAlbum>> vecSGuideAlbum;

    quint32 jce_uStamp() const { return uStamp; }
    void setJce_uStamp(quint32 value) { uStamp = value; }
    quint32 jce_uTotal() const { return uTotal; }
    void setJce_uTotal(quint32 value) { uTotal = value; }
    const QList<SGuideTypeInfo> &jce_vecGuideInfo() const { return vecGuideInfo; }
    void setJce_vecGuideInfo(const QList<SGuideTypeInfo> &value) { vecGuideInfo = value; }
    const std::optional<QList<SGuideAlbum>> &jce_vecSGuideAlbum() const { return vecSGuideAlbum; }
    void setJce_vecSGuideAlbum(const std::optional<QList<SGuideAlbum>> &value) { vecSGuideAlbum = value; }
};
