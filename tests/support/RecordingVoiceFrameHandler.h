/*
 * Turns each voice chat frame handed over into one text entry of a single list, in order of
 * arrival, so that a test can compare a whole exchange with a list of strings.
 */
#pragma once

#include "QZ_VoiceFrameHandler.h"

#include <QStringList>

// Voice chat double: remembers each call as "<operation>:<payload>".
class RecordingVoiceFrameHandler : public QZ_VoiceFrameHandler {
public:
    QStringList calls;

    // Binary payloads are written as lower-case hex: the bytes 01 ff give "SAU:01ff".
    void parseSAU(const QByteArray &payload) override { calls << "SAU:" + QString::fromLatin1(payload.toHex()); }
    void parseGetAllEmo(const QByteArray &payload) override { calls << "EMO:" + QString::fromLatin1(payload.toHex()); }
    void parseRAU(const QString &payload) override { calls << "RAU:" + payload; }
    void parseARA(const QString &payload) override { calls << "ARA:" + payload; }
    void parseSAE(const QString &payload) override { calls << "SAE:" + payload; }
    void parseASA(const QString &payload) override { calls << "ASA:" + payload; }
    void parseARD(const QString &payload) override { calls << "ARD:" + payload; }
};
