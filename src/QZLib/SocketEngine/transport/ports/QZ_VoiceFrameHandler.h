#pragma once

#include "QZ_PortSlot.h"
#include "QZ_ReplyWord.h"

#include <QByteArray>
#include <QString>

// What the dispatcher hands to the voice chat: the binary segment and emoticon frames and the
// text frames of a voice message's exchange. The voice chat implements it and installs itself at
// start-up; an engine with no handler of its own uses the installed one.
class QZ_VoiceFrameHandler : public QZ_PortSlot<QZ_VoiceFrameHandler> {
public:
    // The emoticon pack's reply, which the voice chat decodes and posts under this word and id.
    static constexpr QZ_ReplyWord kEmoticonPackWord{"R_GET_ALL_EMOTICON"};
    static constexpr int kEmoticonPackId = 8077;

    virtual ~QZ_VoiceFrameHandler() = default;
    virtual void parseSAU(const QByteArray &payload) = 0;
    virtual void parseGetAllEmo(const QByteArray &payload) = 0;
    virtual void parseRAU(const QString &payload) = 0;
    virtual void parseARA(const QString &payload) = 0;
    virtual void parseSAE(const QString &payload) = 0;
    virtual void parseASA(const QString &payload) = 0;
    virtual void parseARD(const QString &payload) = 0;
};
