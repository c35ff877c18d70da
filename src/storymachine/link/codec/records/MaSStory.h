/*
 * Holds one story as a record of plain values, nested file records and lists of them. The members
 * are public and the jce_ accessors read and write the same storage without checks. Encoding
 * follows the field table from jcePropsDescription, so a member added here also needs an entry
 * there.
 */
#pragma once

#include "JceObjectV2.h"
#include "MaSPFile.h"
#include "MaSRFile.h"

#include <QList>
#include <optional>

// "KP.MaSStory": one story of the toy.
class MaSStory : public JceObjectV2 {
public:
    static QString className() { return QStringLiteral("MaSStory"); }
    static QString staticJceType() { return QStringLiteral("KP.MaSStory"); }
    QString jceType() const override { return staticJceType(); }
    const JceFieldTable &jcePropsDescription() const override;

    // The required numbers start at 0 and the required texts empty, so a new record has defined
    // values before any setter runs.
    quint32 uID = 0;
    QString strName;
    qint64 eType = 0;
    QString strAnnouncer;
    quint32 uSeconds = 0;
    quint32 uStamp = 0;
    // Optional on the wire and in memory: nullopt means no record, which differs from a MaSPFile
    // whose fields hold their defaults.
    std::optional<MaSPFile> sLogo;
    std::optional<MaSPFile> sPic;
    // Three states are possible here: no list, an empty list and a filled one. Test the optional
    // before reading the list.
    std::optional<QList<MaSRFile>> vecTipAudio;
    std::optional<QList<MaSRFile>> vecRes;
    // Optional in the field table, yet held as a plain QString like strPlayData, so neither has
    // the nullopt state of the members above.
    QString strBeatPoint;
    QString strPlayData;

    quint32 jce_uID() const { return uID; }
    void setJce_uID(quint32 value) { uID = value; }
    const QString &jce_strName() const { return strName; }
    void setJce_strName(const QString &value) { strName = value; }
    qint64 jce_eType() const { return eType; }
    void setJce_eType(qint64 value) { eType = value; }
    const QString &jce_strAnnouncer() const { return strAnnouncer; }
    void setJce_strAnnouncer(const QString &value) { strAnnouncer = value; }
    quint32 jce_uSeconds() const { return uSeconds; }
    void setJce_uSeconds(quint32 value) { uSeconds = value; }
    quint32 jce_uStamp() const { return uStamp; }
    void setJce_uStamp(quint32 value) { uStamp = value; }
    const std::optional<MaSPFile> &jce_sLogo() const { return sLogo; }
    // Passing std::nullopt clears the field; the other optional members' setters work the same
    // way.
    void setJce_sLogo(const std::optional<MaSPFile> &value) { sLogo = value; }
    const std::optional<MaSPFile> &jce_sPic() const { return sPic; }
    void setJce_sPic(const std::optional<MaSPFile> &value) { sPic = value; }
    const std::optional<QList<MaSRFile>> &jce_vecTipAudio() const { return vecTipAudio; }
    void setJce_vecTipAudio(const std::optional<QList<MaSRFile>> &value) { vecTipAudio = value; }
    const std::optional<QList<MaSRFile>> &jce_vecRes() const { return vecRes; }
    void setJce_vecRes(const std::optional<QList<MaSRFile>> &value) { vecRes = value; }
    const QString &jce_strBeatPoint() const { return strBeatPoint; }
    void setJce_strBeatPoint(const QString &value) { strBeatPoint = value; }
    const QString &jce_strPlayData() const { return strPlayData; }
    void setJce_strPlayData(const QString &value) { strPlayData = value; }
};
