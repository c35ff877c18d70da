/*
 * Stores the reply's stamp and total next to an optional list of MaSStory records. Nothing here
 * compares uTotal with the list's length.
 */
#pragma once

#include "JceObjectV2.h"
#include "MaSStory.h"

#include <QList>
#include <optional>

// "KP.SGetSleepStoryResp": the sleep stories.
class SGetSleepStoryResp : public JceObjectV2 {
public:
    static QString className() { return QStringLiteral("SGetSleepStoryResp"); }
    static QString staticJceType() { return QStringLiteral("KP.SGetSleepStoryResp"); }
    QString jceType() const override { return staticJceType(); }
    const JceFieldTable &jcePropsDescription() const override;

    quint32 uStamp = 0;
    quint32 uTotal = 0;
    // Is nullopt until set; an engaged but empty list is a different state, and value() throws
    // only on the first.
    std::optional<QList<MaSStory>> vecStorys;

    quint32 jce_uStamp() const { return uStamp; }
    void setJce_uStamp(quint32 value) { uStamp = value; }
    quint32 jce_uTotal() const { return uTotal; }
    void setJce_uTotal(quint32 value) { uTotal = value; }
    const std::optional<QList<MaSStory>> &jce_vecStorys() const { return vecStorys; }
    void setJce_vecStorys(const std::optional<QList<MaSStory>> &value) { vecStorys = value; }
};
