/*
 * Puts messages from the watches back together out of their segments, stores them and answers the
 * watch. An announcement opens a transfer, segments fill it, and the end frame checks it is
 * complete; pictures, positions and texts are then stored at once, voices after decoding on a
 * worker thread. The message lives in mInFlight, its byte count and timer in mOpen under the same
 * id, so code that ends a transfer must remove the one and close the other. The success receipt
 * follows storing, and a failed write leaves the transfer open for a repeated end frame.
 */
#include "QZ_VoiceInbox.h"

#include "QZ_ChatLog.h"
#include "QZ_Clock.h"
#include "QZ_DeviceNotices.h"
#include "QZ_FMDBEngine.h"
#include "QZ_GlobalData.h"
#include "QZ_KeptFile.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketObject.h"
#include "QZ_Timer.h"
#include "QZ_AmrFormat.h"
#include "QZ_VoiceAnnouncement.h"
#include "QZ_VoiceConverter.h"
#include "QZ_VoiceInFlight.h"
#include "QZ_VoiceLink.h"
#include "QZ_VoiceNotices.h"
#include "QZ_VoiceSegments.h"
#include "QZ_WavFormat.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QStringDecoder>
#include <QStringList>
#include <QThreadPool>

#include <algorithm>

namespace {
bool isPicture(const QString &type)
{
    return type == QLatin1String("DI") || type == QLatin1String("EI");
}

// "DF" and every type that is neither a picture nor a position.
bool isVoice(const QString &type)
{
    return !isPicture(type) && type != QLatin1String("PO");
}

// A new file named by the stamp in the folder, with a suffix when a message of the same
// millisecond took the name already; an empty name, with nothing left behind, when it could not
// be written.
QString writeNewFile(const QString &folder, const QString &stamp, const QString &extension, const QByteArray &bytes,
                     const QStringList &twinExtensions)
{
    // Tries the stamp itself, then stamp_1 up to stamp_99. A taken name moves on to the next one,
    // any other failure ends the search.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString base = attempt == 0 ? stamp : stamp + QLatin1Char('_') + QString::number(attempt);
        // storeVoice later writes base.wav beside base.amr, so a name whose WAV exists already is
        // passed over; otherwise two messages would share one WAV name.
        const bool twinTaken = std::any_of(twinExtensions.cbegin(), twinExtensions.cend(),
                                           [&](const QString &twin) { return QFile::exists(folder + base + twin); });
        if (twinTaken)
            continue;
        switch (QZ_KeptFile::writeNew(folder + base + extension, bytes)) {
        case QZ_KeptFile::NewFile::Written:
            return base + extension;
        case QZ_KeptFile::NewFile::NameTaken:
            continue;
        case QZ_KeptFile::NewFile::Failed:
            return {};
        }
    }
    return {};
}

// Expects the type as store left it, so that a text announced under another type gets the text
// wording. Unlisted types get the voice wording, in line with isVoice.
QString noticeFormat(const QString &type)
{
    if (type == QLatin1String("DI"))
        return QZ_Localizable::text("您收到来自%@的一张快照。");
    if (type == QLatin1String("EI"))
        return QZ_Localizable::text("您收到来自%@的一个表情。");
    if (type == QLatin1String("PO"))
        return QZ_Localizable::text("您收到来自%@的一条位置信息。");
    if (type == QLatin1String("TX"))
        return QZ_Localizable::text("您收到来自%@的一条文字信息。");
    return QZ_Localizable::text("您收到来自%@的一条语音。");
}
} // namespace

// Both references are kept, so the list and the link must outlive the inbox.
QZ_VoiceInbox::QZ_VoiceInbox(QZ_VoiceInFlight &inFlight, const QZ_VoiceLink &link)
    : mInFlight(inFlight)
    , mLink(link)
{
}

void QZ_VoiceInbox::parseRAU(const QString &payload)
{
    const auto announced = QZ_VoiceAnnouncement::parse(payload);
    if (!announced) {
        qCWarning(lcChat) << "chat announcement not taken: malformed or oversize";
        return;
    }
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    // A wearer id stands for the watch of this account that it names.
    const QString imei = announced->source == u'M' ? data->wearIdToImei(announced->address) : announced->address;
    const QVariantMap device = imei.isEmpty() ? QVariantMap() : data->getOneDeviceInfoByImei(imei);
    if (device.isEmpty()) {
        qCWarning(lcChat) << "chat announcement of a watch not bound to this account - not taken";
        return;
    }
    // A repeated announcement of an open transfer skips this block: the segments held so far stay,
    // and it is merely accepted again.
    if (!mInFlight.find(announced->voiceId, true)) {
        // Every open transfer is being decoded: none can make room.
        if (!admitTransferOf(imei)) {
            qWarning() << "chat transfer refused as broken: too many open transfers";
            mLink.sendText(QStringLiteral("ASA&1&%1&").arg(announced->voiceId));
            return;
        }
        QZ_LuvetraVoiceMode voice;
        voice.mSource = QString(announced->source);
        voice.mImei = imei;
        voice.mUserId = data->mLoginUidStr;
        voice.mWearId = device.value(QZ_SocketKeys::kWearID).toString();
        voice.mVoiceId = announced->voiceId;
        voice.dataSize = announced->size;
        voice.voiceSegment = announced->segments;
        voice.mVoiceDuration = float(announced->seconds);
        voice.mSourceType = announced->type;
        voice.mVoiceState = QZ_LuvetraVoiceMode::State::Receiving;
        voice.mIsRecieved = true;
        voice.mVoiceTime = announced->time.isEmpty() ? QZ_Clock::now().toString(QStringLiteral("yyyyMMddHHmmss"))
                                                     : announced->time;
        mInFlight.append(voice);
        // No bytes and no timer yet; touch creates the timer. Order numbers only grow, so the
        // lowest marks the oldest transfer.
        mOpen.insert(announced->voiceId, {imei, mNextOrder++, 0, nullptr});
    }
    touch(announced->voiceId);
    mLink.sendText(QStringLiteral("ARA&0&") + announced->voiceId);
}

void QZ_VoiceInbox::parseSAU(const QByteArray &payload)
{
    const auto segment = QZ_VoiceSegments::parse(payload);
    if (!segment)
        return;
    QZ_LuvetraVoiceMode *voice = mInFlight.find(segment->voiceId, true);
    // With 3 segments announced, index 3 and above are dropped. The mOpen check keeps the mOpen[]
    // access below from creating an entry without a watch.
    if (!voice || segment->index >= voice->voiceSegment || segment->bytes.size() > QZ_VoiceSegments::kSegmentSize
        || !mOpen.contains(segment->voiceId))
        return;
    // Only the difference counts, since a segment may come twice: 500 bytes in an empty slot add
    // 500, the same 500 again add 0, and 300 in their place give back 200.
    const qint64 growth = segment->bytes.size() - voice->voiceSegmentDic.value(segment->index).size();
    // Each round closes one other transfer and frees its bytes. When the others left are all being
    // decoded, this transfer itself is refused.
    while (mBufferedBytes + growth > kMaxBufferedBytes) {
        if (!dropOldestReceiving({}, segment->voiceId, "the open transfers hold too many bytes")) {
            refuseAsBroken(segment->voiceId, "the open transfers hold too many bytes");
            return;
        }
    }
    // Dropping others changed the lists.
    voice = mInFlight.find(segment->voiceId, true);
    voice->voiceSegmentDic.insert(segment->index, segment->bytes);
    mOpen[segment->voiceId].bytes += growth;
    mBufferedBytes += growth;
    touch(segment->voiceId);
}

void QZ_VoiceInbox::parseSAE(const QString &payload)
{
    const QStringList fields = payload.split(QLatin1Char('&'));
    if (fields.size() < 2)
        return;
    const QString voiceId = fields.at(1);
    QZ_LuvetraVoiceMode *found = mInFlight.find(voiceId, true);
    if (!found) {
        // The watch missed the receipt of a message taken already: it hears it again.
        if (mFinished.contains(voiceId))
            mLink.sendText(QStringLiteral("ASA&0&") + voiceId);
        return;
    }
    touch(voiceId);
    if (!found->isReceiveFinished()) {
        mLink.sendText(QStringLiteral("ASA&1&%1&%2").arg(voiceId, found->lostVoiceSegment()));
        return;
    }
    if (mDecoding.contains(voiceId))
        return; // answered once its voice is decoded
    // A copy, because store changes the state and paths and finish removes the list's entry. If
    // storing fails, the entry is still the unchanged receiving one.
    QZ_LuvetraVoiceMode voice = *found;
    QZ_FMDBEngine *db = QZ_FMDBEngine::shareQZFMDBEngine();
    if (!db->getLuvetraVoiceWithWearIDWithImeiWithViceID(voice.mWearId, voice.mImei, voice.mVoiceId).isEmpty()) {
        finish(voice, false); // a repeat of a stored message: taken again, nothing new
        return;
    }
    // Asked before store runs, which may change the type to "TX"; isVoice would count that as a
    // voice.
    if (isVoice(voice.mSourceType)) {
        decodeOffTheMainThread(voiceId, voice.combineVoiceData());
        return;
    }
    if (store(voice))
        finish(voice, true);
}

void QZ_VoiceInbox::decodeOffTheMainThread(const QString &voiceId, const QByteArray &amr)
{
    // While the id is in this set, dropOldestReceiving passes the transfer over and repeated end
    // frames go unanswered. The idle timer keeps running.
    mDecoding.insert(voiceId);
    const QPointer<QZ_VoiceInbox> self(this);
    // The worker works on its own copies and a static function, so it touches no member of the
    // inbox; self is followed only back on the main thread.
    QThreadPool::globalInstance()->start([self, voiceId, amr] {
        const DecodedVoice decoded = decodeVoice(amr);
        // Back on the main thread through the application object; the inbox may be gone by then.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, voiceId, amr, decoded] {
                if (self)
                    self->voiceDecoded(voiceId, amr, decoded);
            },
            Qt::QueuedConnection);
    });
}

QZ_VoiceInbox::DecodedVoice QZ_VoiceInbox::decodeVoice(const QByteArray &amr)
{
    DecodedVoice decoded;
    decoded.frames = QZ_AmrFormat::frameCount(amr);
    // Frames are counted before decoding, so an overlong voice is never expanded to PCM. The count
    // -1, for data that is not AMR, passes this test and is left to decode.
    if (decoded.frames > QZ_AmrFormat::kMaxFrames)
        return decoded;
    // Not AMR, or no codec: the voice is kept without a WAV, converted again when first played.
    const std::optional<QVector<qint16>> pcm = QZ_AmrFormat::decode(amr);
    if (pcm)
        decoded.wav = QZ_WavFormat::write(*pcm);
    return decoded;
}

void QZ_VoiceInbox::voiceDecoded(const QString &voiceId, const QByteArray &amr, const DecodedVoice &decoded)
{
    // Taken out whatever the outcome, so that after a failed write a repeated end frame can start
    // the decoding again.
    mDecoding.remove(voiceId);
    QZ_LuvetraVoiceMode *found = mInFlight.find(voiceId, true);
    if (!found)
        return; // dropped meanwhile
    if (decoded.frames > QZ_AmrFormat::kMaxFrames) {
        qWarning().noquote() << QStringLiteral("received voice refused: %1 frames decode past the %2 s a voice may hold - "
                                               "nothing stored")
                                    .arg(decoded.frames)
                                    .arg(QZ_AmrFormat::kMaxVoiceSeconds);
        mInFlight.remove(voiceId, true);
        close(voiceId);
        mLink.sendText(QStringLiteral("ASA&1&%1&").arg(voiceId));
        return;
    }
    QZ_LuvetraVoiceMode voice = *found;
    if (storeVoice(voice, amr, decoded.wav))
        finish(voice, true);
}

void QZ_VoiceInbox::finish(const QZ_LuvetraVoiceMode &voice, bool isNew)
{
    mInFlight.remove(voice.mVoiceId, true);
    close(voice.mVoiceId);
    // Removing the id before appending keeps it in the list once, as the newest. With 64 ids
    // remembered, another new one pushes out the oldest.
    mFinished.removeAll(voice.mVoiceId);
    mFinished.append(voice.mVoiceId);
    if (mFinished.size() > kFinishedRemembered)
        mFinished.removeFirst();
    mLink.sendText(QStringLiteral("ASA&0&") + voice.mVoiceId);
    if (!isNew)
        return;
    QZ_AppEvent<QZ_ChatChanged>::publish({QZ_ChatChanged::What::ReceiveFinished, voice.mImei, voice.mVoiceId});
    notifyGuardian(voice);
}

bool QZ_VoiceInbox::storeVoice(QZ_LuvetraVoiceMode &voice, const QByteArray &amr, const QByteArray &wav)
{
    const QString folder = QZ_GlobalData::shareQZData()->getLuvetraVoicePath();
    voice.mVoiceState = QZ_LuvetraVoiceMode::State::Received;
    voice.mVoiceAmrPath = writeNewFile(folder, QZ_SocketObject::getCurrentDate(), QStringLiteral(".amr"), amr,
                                       {QStringLiteral(".wav")});
    if (voice.mVoiceAmrPath.isEmpty()) {
        qWarning() << "received chat message not written - no receipt";
        return false;
    }
    voice.mVoiceWavPath.clear();
    if (!wav.isEmpty()) {
        const QString wavName = QZ_VoiceConverter::swapExtension(voice.mVoiceAmrPath, QStringLiteral("wav"));
        // A WAV that cannot be written does not fail the message: its row is stored with an empty
        // WAV name.
        if (QZ_KeptFile::write(folder + wavName, wav))
            voice.mVoiceWavPath = wavName;
    }
    return insertRow(voice);
}

bool QZ_VoiceInbox::insertRow(QZ_LuvetraVoiceMode &voice)
{
    // Without a row the message does not count as taken: its files go, no receipt is sent, and the
    // transfer stays open until another end frame or the idle timeout.
    if (QZ_FMDBEngine::shareQZFMDBEngine()->insertLuvetraVoiceTable(voice))
        return true;
    voice.deleteLocalAudioFile();
    qWarning() << "received chat message not stored - no receipt";
    return false;
}

bool QZ_VoiceInbox::store(QZ_LuvetraVoiceMode &voice)
{
    const QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QString stamp = QZ_SocketObject::getCurrentDate();
    const QByteArray payload = voice.combineVoiceData();
    voice.mVoiceState = QZ_LuvetraVoiceMode::State::Received;
    if (isPicture(voice.mSourceType)) {
        voice.mVoiceAmrPath = writeNewFile(data->getLuvetraPhotoPath(), stamp, QStringLiteral(".jpg"), payload, {});
        voice.mVoiceWavPath = voice.mVoiceAmrPath;
        if (voice.mVoiceAmrPath.isEmpty()) {
            qWarning() << "received chat message not written - no receipt";
            return false;
        }
    } else {
        // A position or text travels as its JSON text; no file is written.
        voice.mVoiceAmrPath = stamp + QStringLiteral(".amr");
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The conversion to QString is what runs the decoder, so it has to come before hasError is
        // asked.
        const QString text = utf8.decode(payload);
        voice.mVoiceWavPath = utf8.hasError() ? QString() : text;
        // Bad UTF-8 leaves an empty text and so an empty record; the default -1 then keeps the
        // announced type, and the message is stored all the same. Only txtType 1 makes it a "TX".
        const QJsonObject record = QJsonDocument::fromJson(voice.mVoiceWavPath.toUtf8()).object();
        if (record.value(QLatin1String("txtType")).toInt(-1) == 1)
            voice.mSourceType = QStringLiteral("TX");
    }
    return insertRow(voice);
}

void QZ_VoiceInbox::notifyGuardian(const QZ_LuvetraVoiceMode &voice) const
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QVariant name = data->getOneDeviceInfoByImei(voice.mImei).value(QStringLiteral("wearName"));
    // Without a name for the watch, neither the notice nor the Shortcut change goes out.
    if (name.typeId() != QMetaType::QString || name.toString().isEmpty())
        return;
    // QString::arg does not know the "%@" marker, so it is replaced as plain text.
    const QString notice = noticeFormat(voice.mSourceType).replace(QStringLiteral("%@"), name.toString());
    if (data->ApplicationState())
        data->localPushNotificationWithPushStr(notice);
    else
        QZ_Notifier::instance().showToast(notice);
    QZ_DeviceNotices::publish({QZ_DeviceChanged::What::Shortcut, {}, {}});
}

void QZ_VoiceInbox::touch(const QString &voiceId)
{
    const auto open = mOpen.find(voiceId);
    if (open == mOpen.end())
        return;
    if (!open->idleTimer) {
        open->idleTimer = new QZ_Timer(this);
        open->idleTimer->setSingleShot(true);
        connect(open->idleTimer, &QZ_Timer::timeout, this, [this, voiceId] {
            qCDebug(lcChat) << "chat transfer idle - dropped";
            // The watch is not told of an idle drop, unlike in refuseAsBroken.
            mInFlight.remove(voiceId, true);
            close(voiceId);
        });
    }
    open->idleTimer->start(kIdleTimeoutMsecs);
}

bool QZ_VoiceInbox::admitTransferOf(const QString &imei)
{
    const auto openOfWatch = [this, &imei] {
        return std::count_if(mOpen.cbegin(), mOpen.cend(), [&](const OpenTransfer &open) { return open.imei == imei; });
    };
    // A watch at its own bound gives up its own transfers first: with 4 open, a fifth announcement
    // costs it the oldest one still receiving. Only then does the bound of 16 count, where a
    // transfer of any watch may go.
    while (openOfWatch() >= kMaxOpenPerWatch) {
        if (!dropOldestReceiving(imei, {}, "too many open transfers of one watch"))
            return false;
    }
    while (mOpen.size() >= kMaxOpenInAll) {
        if (!dropOldestReceiving({}, {}, "too many open transfers"))
            return false;
    }
    return true;
}

bool QZ_VoiceInbox::dropOldestReceiving(const QString &imei, const QString &keep, const char *reason)
{
    QString oldest;
    quint64 oldestOrder = 0;
    // The hash has no order, so the lowest number is searched for. Of transfers 3, 5 and 8, with 3
    // being decoded, 5 is dropped.
    for (auto open = mOpen.cbegin(); open != mOpen.cend(); ++open) {
        if (open.key() == keep || mDecoding.contains(open.key()) || (!imei.isEmpty() && open->imei != imei))
            continue;
        if (oldest.isEmpty() || open->order < oldestOrder) {
            oldest = open.key();
            oldestOrder = open->order;
        }
    }
    if (oldest.isEmpty())
        return false;
    refuseAsBroken(oldest, reason);
    return true;
}

// The answer's last field stays empty, where parseSAE lists the missing segments of a transfer
// that may go on.
void QZ_VoiceInbox::refuseAsBroken(const QString &voiceId, const char *reason)
{
    qWarning().noquote() << "chat transfer refused as broken:" << reason;
    mInFlight.remove(voiceId, true);
    close(voiceId);
    mLink.sendText(QStringLiteral("ASA&1&%1&").arg(voiceId));
}

void QZ_VoiceInbox::close(const QString &voiceId)
{
    const auto open = mOpen.find(voiceId);
    if (open == mOpen.end())
        return;
    // Without giving these bytes back, the total would creep up until transfers well within the
    // bound were refused. A second close of the same id finds no entry and subtracts nothing.
    mBufferedBytes -= open->bytes;
    if (open->idleTimer) {
        open->idleTimer->stop();
        open->idleTimer->deleteLater(); // it may be the one firing
    }
    mOpen.erase(open);
}
