/*
 * Moves outgoing chat messages through the shared in-flight list, where a message's state tells
 * how far it has come. enqueue() adds it as Queued, sendTheSuspendVoice() picks the next one and
 * announce() makes it Sending; after that the server's answers, the timer or a lost link lead to
 * sendSegments(), finish() or fail(). Both endings call sendTheSuspendVoice() again, so the queue
 * moves on by itself. Handlers look the Sending message up anew at each answer and keep no pointer
 * to it between calls.
 */
#include "QZ_VoiceOutbox.h"

#include "QZ_ChatLog.h"
#include "QZ_Clock.h"
#include "QZ_FMDBEngine.h"
#include "QZ_FolderFile.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_SocketKeys.h"
#include "QZ_VoiceAnnouncement.h"
#include "QZ_VoiceInFlight.h"
#include "QZ_VoiceLink.h"
#include "QZ_VoiceNotices.h"
#include "QZ_VoiceSegments.h"

#include <QDebug>
#include <QFile>
#include <QStringList>

namespace {
constexpr qint64 kMaxVoiceSeconds = 12;

// A refused name and a file that cannot be opened both give an empty array, the same as an empty
// file. The folder must end in its separator, as the name is simply appended.
QByteArray readFile(const QString &folder, const QString &name)
{
    if (!QZ_FolderFile::isPlainFileName(name))
        return {};
    QFile file(folder + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Both references are kept, so the list and the link must outlive the outbox; a link replaced in
// place by its owner is seen at the next use.
QZ_VoiceOutbox::QZ_VoiceOutbox(QZ_VoiceInFlight &inFlight, const QZ_VoiceLink &link)
    : mInFlight(inFlight)
    , mLink(link)
{
    mAnswerTimer.setSingleShot(true);
    QObject::connect(&mAnswerTimer, &QZ_Timer::timeout, [this] {
        qCDebug(lcChat) << "chat message not answered in time - failed";
        fail(false);
    });
}

// For PO and TX the message's text itself sits in mVoiceAmrPath; for the other types that field is
// a file name, and the type picks the folder.
QByteArray QZ_VoiceOutbox::payloadOf(const QZ_LuvetraVoiceMode &voice)
{
    const QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QString &type = voice.mSourceType;
    if (type == QLatin1String("PO") || type == QLatin1String("TX"))
        return voice.mVoiceAmrPath.toUtf8();
    if (type == QLatin1String("DI"))
        return readFile(data->getLuvetraPhotoPath(), voice.mVoiceAmrPath);
    if (type == QLatin1String("EI"))
        return readFile(data->getChatEmoPath(), voice.mVoiceAmrPath);
    return readFile(data->getLuvetraVoicePath(), voice.mVoiceAmrPath);
}

// A voice of 15 seconds is announced as 12 and a negative duration as 0; the payload itself is not
// shortened.
qint64 QZ_VoiceOutbox::announcedSeconds(const QZ_LuvetraVoiceMode &voice)
{
    if (voice.mSourceType != QLatin1String("DF"))
        return 1;
    return qBound<qint64>(0, qint64(voice.mVoiceDuration), kMaxVoiceSeconds);
}

void QZ_VoiceOutbox::enqueue(QZ_LuvetraVoiceMode voice)
{
    // Queued first: it goes out at once only when nothing is before it and the link is open.
    voice.mVoiceState = QZ_LuvetraVoiceMode::State::Queued;
    mInFlight.append(voice);
    sendTheSuspendVoice();
}

void QZ_VoiceOutbox::sendTheSuspendVoice()
{
    // One message in Sending holds back the others, and a closed link leaves the queue untouched
    // until a later call finds it open.
    if (mInFlight.firstOutgoing(QZ_LuvetraVoiceMode::State::Sending) || !mLink.isOpen())
        return;
    // Another account's messages wait for that account's next login.
    if (QZ_LuvetraVoiceMode *next = mInFlight.firstQueuedOf(QZ_GlobalData::shareQZData()->mLoginUidStr))
        announce(*next);
}

void QZ_VoiceOutbox::announce(QZ_LuvetraVoiceMode &voice)
{
    // The state must change before anything is sent, since an answer is matched only to a message
    // in Sending.
    voice.mVoiceState = QZ_LuvetraVoiceMode::State::Sending;
    mResendRounds = 0;
    if (voice.mUserId.isEmpty())
        voice.mUserId = QZ_GlobalData::shareQZData()->mLoginUidStr;
    mLink.sendText(QZ_VoiceAnnouncement::outgoing(voice.mImei, voice.mVoiceId, voice.dataSize, voice.voiceSegment,
                                                  announcedSeconds(voice), voice.mSourceType));
    // Its own time starts now, however long it waited in the queue.
    mAnswerTimer.start(kAnswerTimeoutMsecs);
}

QStringList QZ_VoiceOutbox::answerFields(const QString &payload)
{
    if (!mInFlight.firstOutgoing(QZ_LuvetraVoiceMode::State::Sending))
        return {};
    // "ASA&0&17" splits into the word, the status "0" and the id "17"; with fewer than three
    // fields the handlers could not read the third.
    const QStringList fields = payload.split(QLatin1Char('&'));
    if (fields.size() >= 3)
        return fields;
    fail(false);
    return {};
}

void QZ_VoiceOutbox::parseARA(const QString &payload)
{
    const QStringList fields = answerFields(payload);
    if (fields.isEmpty())
        return;
    QZ_LuvetraVoiceMode *sending = mInFlight.firstOutgoing(QZ_LuvetraVoiceMode::State::Sending);
    const QString status = fields.at(1);
    if (status == QLatin1String("1")) {
        // "ARA&1&<id>&<text>" names its message; "ARA&1&<text>" is about the one being sent.
        if (fields.size() >= 4 && fields.at(2) != sending->mVoiceId)
            return;
        // A text may itself hold "&": "ARA&1&17&busy&later" splits into five fields, and joining
        // from the fourth gives back "busy&later".
        const QString text = fields.size() >= 4 ? fields.mid(3).join(QLatin1Char('&')) : fields.at(2);
        QZ_Notifier::instance().showAlert(QString(), text, {QZ_Localizable::text("确定")});
        fail(true);
        return;
    }
    if (status != QZ_SocketKeys::kStatusOk) {
        fail(false);
        return;
    }
    // A late acceptance of a message that already failed is not this one's.
    if (fields.at(2) != sending->mVoiceId)
        return;
    QList<qint64> all;
    for (qint64 i = 0; i < sending->voiceSegment; ++i)
        all.append(i);
    sendSegments(*sending, all);
}

void QZ_VoiceOutbox::parseASA(const QString &payload)
{
    const QStringList fields = answerFields(payload);
    if (fields.isEmpty())
        return;
    QZ_LuvetraVoiceMode *sending = mInFlight.firstOutgoing(QZ_LuvetraVoiceMode::State::Sending);
    if (fields.at(2) != sending->mVoiceId)
        return;
    const QString status = fields.at(1);
    if (status == QZ_SocketKeys::kStatusOk) {
        finish();
        return;
    }
    if (status != QLatin1String("1") || fields.size() < 4) {
        fail(false);
        return;
    }
    // Counted before the list is read: receipts one to eight can lead to a resend, the ninth fails
    // the message.
    if (++mResendRounds > kMaxResendRounds) {
        qCDebug(lcChat) << "chat message asked for again more than" << kMaxResendRounds << "times - failed";
        fail(false);
        return;
    }
    const auto missing = QZ_VoiceSegments::parseMissing(fields.at(3), sending->voiceSegment);
    if (!missing) {
        qCWarning(lcChat) << "chat receipt with a malformed list of missing segments - failed";
        fail(false);
        return;
    }
    sendSegments(*sending, *missing);
}

// Reads the payload afresh for each round. When it fails, fail() has already dealt with the
// message and may have announced the next one, so a caller must not touch the message after this
// call.
void QZ_VoiceOutbox::sendSegments(const QZ_LuvetraVoiceMode &voice, const QList<qint64> &indexes)
{
    const QByteArray payload = payloadOf(voice);
    // The payload must still be what was announced.
    if (payload.size() != voice.dataSize) {
        qCDebug(lcChat) << "chat message payload changed or went since it was announced - failed";
        fail(false);
        return;
    }
    for (qint64 index : indexes) {
        const auto segment = QZ_VoiceSegments::cut(payload, index);
        if (!segment) {
            fail(false);
            return;
        }
        mLink.sendBinary(QZ_VoiceSegments::frame(voice.mVoiceId, index, *segment));
    }
    mLink.sendText(QStringLiteral("SAE&") + voice.mVoiceId);
    mAnswerTimer.start(kAnswerTimeoutMsecs);
}

// fail() goes straight on to the queue, so the link must already report itself closed here, or the
// next message would be announced on it.
void QZ_VoiceOutbox::linkLost()
{
    if (mInFlight.firstOutgoing(QZ_LuvetraVoiceMode::State::Sending))
        fail(false);
}

void QZ_VoiceOutbox::fail(bool refused)
{
    mAnswerTimer.stop();
    QZ_LuvetraVoiceMode *sending = mInFlight.firstOutgoing(QZ_LuvetraVoiceMode::State::Sending);
    if (!sending)
        return;
    // Leaving Sending is what frees the queue, so this has to come before sendTheSuspendVoice().
    sending->mVoiceState = QZ_LuvetraVoiceMode::State::Failed;
    // A refused picture leaves the conversation; other failed messages stay to be seen.
    if (refused && (sending->mSourceType == QLatin1String("EI") || sending->mSourceType == QLatin1String("DI")))
        mInFlight.remove(sending->mVoiceId, false);
    QZ_AppEvent<QZ_ChatChanged>::publish({QZ_ChatChanged::What::SendFailed});
    sendTheSuspendVoice();
}

void QZ_VoiceOutbox::finish()
{
    mAnswerTimer.stop();
    // A copy, because the list's entry goes away in remove() while the row and the notice still
    // need its fields.
    QZ_LuvetraVoiceMode sent = *mInFlight.firstOutgoing(QZ_LuvetraVoiceMode::State::Sending);
    sent.mVoiceState = QZ_LuvetraVoiceMode::State::Sent;
    sent.mSource = QStringLiteral("T");
    sent.mVoiceTime = QZ_Clock::now().toString(QStringLiteral("yyyyMMddHHmmss"));
    mInFlight.remove(sent.mVoiceId, false);
    const bool stored = QZ_FMDBEngine::shareQZFMDBEngine()->insertLuvetraVoiceTable(sent);
    if (!stored)
        qWarning() << "sent chat message not stored";
    sendTheSuspendVoice();
    // The list and the table are both settled by now, so a chat that reads them on this notice
    // finds the stored message once.
    if (stored)
        QZ_AppEvent<QZ_ChatChanged>::publish({QZ_ChatChanged::What::SendFinished, sent.mImei, sent.mVoiceId});
    else
        QZ_AppEvent<QZ_ChatChanged>::publish({QZ_ChatChanged::What::SendFinished});
}
