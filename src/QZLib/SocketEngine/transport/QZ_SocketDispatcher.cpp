/*
 * Routes one complete frame to its handler: binary replies are recognised by their leading bytes,
 * and the rest is decoded as UTF-8 and routed by the word before the first "&". Text passes the
 * offline rewrite, then the forced logout, the voice words, the batch check and at last the
 * table's parser, stopping at the first that takes it. Between beginRead() and endRead(), payloads
 * of batch words gather in mHeld, and endRead() hands them out grouped by word.
 */
#include "QZ_SocketDispatcher.h"

#include "QZ_AlertEnigne.h"
#include "QZ_FrameFormat.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_ReplyRouter.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketObject.h"
#include "QZ_VoiceFrameHandler.h"

#include <QDebug>
#include <QStringDecoder>

namespace {
const QByteArray kAvatarPrefix = QByteArrayLiteral("R_G_WEARER_AVATAR");
const QByteArray kVoiceSegmentPrefix = QByteArrayLiteral("SAU");
const QByteArray kEmoticonPrefix = QZ_VoiceFrameHandler::kEmoticonPackWord.text().latin1();
// These minimums are compared with the whole frame, header included. A shorter frame with the same
// prefix is not taken as binary and goes on to the text path.
constexpr qsizetype kAvatarMinFrame = 26;
constexpr qsizetype kVoiceSegmentMinFrame = 10;
constexpr qsizetype kEmoticonMinFrame = 26;

void logNoVoiceHandler(const char *word)
{
    qWarning() << "voice frame" << word << "dropped: no voice chat registered";
}
} // namespace

void QZ_SocketDispatcher::dispatch(const QByteArray &frame)
{
    if (frame.size() < QZ_FrameFormat::kHeaderSize)
        return;
    // Subscribers hear the frame's replies once its command has finished with the cache.
    const QZ_ReplyRouter::Hold untilApplied;
    const QByteArray payload = frame.mid(QZ_FrameFormat::kHeaderSize);
    // Binary replies must be tried first, since image or audio bytes are seldom valid UTF-8 and
    // would be dropped by the decoder below.
    if (dispatchBinary(frame, payload))
        return;

    // Stateless makes a character cut off at the end an error, instead of keeping its bytes for a
    // next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(payload);
    if (utf8.hasError() || text.isEmpty())
        return;
    const qsizetype amp = text.indexOf(QLatin1Char('&'));
    // "ABC&1&x" gives the word "ABC"; a payload without "&" is a word as a whole.
    const QString word = amp < 0 ? text : text.left(amp);
    const QString rewritten = rewriteOfflineStatus(text);
    dispatchText(word, rewritten.isEmpty() ? text : rewritten);
}

// True means the frame is used up, even if nobody was there to parse it, so that its bytes never
// reach the text decoder.
bool QZ_SocketDispatcher::dispatchBinary(const QByteArray &frame, const QByteArray &payload)
{
    if (frame.size() >= kAvatarMinFrame && payload.startsWith(kAvatarPrefix)) {
        if (const auto parser = mEngine.commandTable().binaryParser(QString::fromLatin1(kAvatarPrefix)))
            parser(payload);
        else
            qWarning() << "avatar reply dropped: no parser registered";
        return true;
    }
    QZ_VoiceFrameHandler *voice = mEngine.voiceFrameHandler();
    if (frame.size() >= kVoiceSegmentMinFrame && payload.startsWith(kVoiceSegmentPrefix)) {
        voice ? voice->parseSAU(payload) : logNoVoiceHandler("SAU");
        return true;
    }
    if (frame.size() >= kEmoticonMinFrame && payload.startsWith(kEmoticonPrefix)) {
        voice ? voice->parseGetAllEmo(payload) : logNoVoiceHandler(kEmoticonPrefix.constData());
        return true;
    }
    return false;
}

void QZ_SocketDispatcher::dispatchText(const QString &word, const QString &payload)
{
    if (word == QLatin1String("KOT")) {
        forcedLogout();
        return;
    }
    if (QZ_VoiceFrameHandler *voice = mEngine.voiceFrameHandler()) {
        using Handler = void (QZ_VoiceFrameHandler::*)(const QString &);
        // Built once, on first use. Without a voice handler this list is skipped and the words go
        // to the command table like others.
        static const QList<QPair<QString, Handler>> voiceWords{
            {QStringLiteral("RAU"), &QZ_VoiceFrameHandler::parseRAU},
            {QStringLiteral("ARA"), &QZ_VoiceFrameHandler::parseARA},
            {QStringLiteral("SAE"), &QZ_VoiceFrameHandler::parseSAE},
            {QStringLiteral("ASA"), &QZ_VoiceFrameHandler::parseASA},
            {QStringLiteral("ARD"), &QZ_VoiceFrameHandler::parseARD},
        };
        for (const auto &[voiceWord, handler] : voiceWords) {
            if (word == voiceWord) {
                (voice->*handler)(payload);
                return;
            }
        }
    }

    // The batch check comes before the single parser, so a word with a batch applier is handled by
    // that alone; its own applier and steps do not run here.
    if (holdForBatch(word, payload))
        return;
    const auto parser = mEngine.commandTable().parser(word);
    if (!parser)
        return; // a word this application does not handle
    parser(payload);
}

bool QZ_SocketDispatcher::holdForBatch(const QString &word, const QString &payload)
{
    const auto batch = mEngine.commandTable().batchParser(word);
    if (!batch)
        return false;
    if (mReadOpen)
        mHeld.append({word, payload});
    else
        batch({payload});
    return true;
}

void QZ_SocketDispatcher::endRead()
{
    // Closed before the flush, so a payload dispatched while a batch runs is applied at once and
    // not added to mHeld.
    mReadOpen = false;
    const QZ_ReplyRouter::Hold untilApplied;
    // Each round takes the word of the oldest entry and all its payloads. Held as A1, B1, A2, they
    // leave as A with A1 and A2, then B with B1: order is kept within a word, not between words.
    while (!mHeld.isEmpty()) {
        const QString word = mHeld.first().first;
        QStringList payloads;
        for (auto it = mHeld.begin(); it != mHeld.end();) {
            if (it->first == word) {
                payloads.append(it->second);
                it = mHeld.erase(it);
            } else {
                ++it;
            }
        }
        // The entries are already out of mHeld when the batch runs, so the loop ends even if the
        // word has lost its batch parser meanwhile.
        if (const auto batch = mEngine.commandTable().batchParser(word))
            batch(payloads);
    }
}

void QZ_SocketDispatcher::forcedLogout()
{
    // The session ends before the user is told.
    mEngine.sureLogout();
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QString notice = QZ_Localizable::text("您的账号在其他地方登录");
    if (data->ApplicationState()) {
        data->localPushNotificationWithPushStr(notice);
        QZ_AlertEnigne::shareQZAlert()->playLightAlarm();
    } else {
        QZ_Notifier::showPlainAlert(notice);
    }
}

QString QZ_SocketDispatcher::rewriteOfflineStatus(const QString &payload)
{
    // Only the fixed fields are split: a message that itself holds "&" is replaced whole.
    QStringList fields = QZ_SocketObject::splitPayload(payload, 4);
    if (fields.size() < 2)
        return {};
    const bool offline = fields.at(1) == QLatin1String("W001")
                         || (fields.at(0) == QLatin1String("ACM") && fields.at(1) == QLatin1String("2"));
    // With fewer than four fields there is no message to replace, so the caller keeps the payload
    // as it came.
    if (!offline || fields.size() < 4)
        return {};
    fields[3] = QZ_Localizable::text("该手表不在线");
    return fields.join(QLatin1Char('&'));
}
