/*
 * Runs the chat with the watches as one shared object. Each kind of outgoing message is measured,
 * passes prepare, gets its path fields and goes to the outbox, which shares the in-flight list and
 * the link with the inbox. Reading joins stored rows with messages still in flight. Most reads
 * concern the current watch, which the constructor, updateVoiceInfo or initDeviceImeiWithWearId
 * sets, so switching watches must go through one of the latter two before the chat is read.
 */
#include "QZ_VoiceManagerment.h"

#include "QZ_ChatLog.h"
#include "QZ_Clock.h"
#include "QZ_EmoticonPack.h"
#include "QZ_FMDBEngine.h"
#include "QZ_FolderFile.h"
#include "QZ_GlobalData.h"
#include "QZ_SessionNotices.h"
#include "QZ_ReplyRouter.h"
#include "QZ_SharedInstance.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketLogin.h"
#include "QZ_SystemConfig.h"
#include "QZ_VoiceConverter.h"
#include "QZ_VoiceSegments.h"
#include "QZ_WatchCapabilities.h"

#include <QDebug>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
using Instance = QZ_SharedInstance<QZ_VoiceManagerment>;

// A file of the folder by a plain name; -1 when it is missing or the name leaves the folder.
qint64 fileSize(const QString &folder, const QString &name)
{
    // Checked before the path is built, as a name such as "../x" would reach outside the folder.
    // The -1 makes prepare refuse the message, while an empty file gives 0.
    if (!QZ_FolderFile::isPlainFileName(name))
        return -1;
    const QFileInfo info(folder + name);
    return info.isFile() ? info.size() : -1;
}
} // namespace

QZ_VoiceManagerment *QZ_VoiceManagerment::shareInstance()
{
    return Instance::get([] { return new QZ_VoiceManagerment; });
}

void QZ_VoiceManagerment::destroyInstance()
{
    // shareInstance passes a factory, so asking it without this check could create an object only
    // to destroy it.
    if (!Instance::exists())
        return;
    QZ_VoiceManagerment *voice = shareInstance();
    // Both registrations hold a plain pointer to this object and must be cleared before it is
    // destroyed. Another object installed in the meantime is left in place.
    if (QZ_VoiceMessages::installed() == voice)
        QZ_VoiceMessages::install(nullptr);
    if (QZ_VoiceFrameHandler::installed() == voice)
        QZ_VoiceFrameHandler::install(nullptr);
    Instance::destroy();
}

void QZ_VoiceManagerment::install()
{
    QZ_VoiceManagerment *voice = shareInstance();
    QZ_VoiceFrameHandler::install(voice);
    QZ_VoiceMessages::install(voice);
}

// The inbox keeps references to mInFlight and mLink, so the class must declare those two before
// it: members are built in that order and destroyed in reverse.
QZ_VoiceManagerment::QZ_VoiceManagerment()
    : mLink(QZ_VoiceLink::engine())
    , mOutbox(mInFlight, mLink)
    , mInbox(mInFlight, mLink)
{
    updateVoiceInfo();
    const QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    data->getLuvetraVoicePath(); // both folders exist from now on
    data->getLuvetraPhotoPath();
    QZ_AppEvent<QZ_LinkDropped>::subscribe(this, [this](const QZ_LinkDropped &) { mOutbox.linkLost(); });
    // A login opens the link again: the queued messages go on.
    QZ_ReplyRouter::shared().subscribe(this, QZ_SocketLogin::kLoginReplyWord, [this](const QZ_ReplyEvent &reply) {
        if (reply.succeeded())
            mOutbox.sendTheSuspendVoice();
    });
}

QZ_VoiceManagerment::~QZ_VoiceManagerment() = default;

// All checks come before the first assignment, so on false the voice is unchanged. The path fields
// are left to the caller, who sets them before enqueueing.
bool QZ_VoiceManagerment::prepare(QZ_LuvetraVoiceMode &voice, const QString &imei, const QString &voiceId,
                                  const QString &type, qint64 size) const
{
    const QChar separator = QLatin1Char('&');
    // "&" separates the fields of the chat's frames, so an id containing it would be read as two
    // fields.
    if (imei.isEmpty() || voiceId.isEmpty() || imei.contains(separator) || voiceId.contains(separator)) {
        qCDebug(lcChat) << "chat message not sent: no watch or id, or one with \"&\"";
        return false;
    }
    if (size < 0)
        return false;
    // Outgoing messages are looked up by id alone, so two would be confused if they shared one. A
    // failed message still in the list blocks its id too; a received one with the same id does
    // not.
    for (const QZ_LuvetraVoiceMode &inFlight : mInFlight.all()) {
        if (!inFlight.mIsRecieved && inFlight.mVoiceId == voiceId) {
            qCDebug(lcChat) << "chat message not sent: its id is in flight already";
            return false;
        }
    }
    const QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    voice.mImei = imei;
    voice.mWearId = data->getOneDeviceInfoByImei(imei).value(QZ_SocketKeys::kWearID).toString();
    // Recorded now because firstQueuedOf later picks queued messages by account.
    voice.mUserId = data->mLoginUidStr;
    voice.mVoiceId = voiceId;
    voice.mSourceType = type;
    voice.dataSize = size;
    voice.voiceSegment = QZ_VoiceSegments::countFor(size);
    voice.mIsRecieved = false;
    voice.mSendingTime = QZ_Clock::now().toString(QStringLiteral("yyyyMMddHHmmss"));
    return true;
}

void QZ_VoiceManagerment::sendVoiceTo(const QString &imei, const QString &wavName, const QString &voiceId, int seconds)
{
    if (imei.isEmpty() || wavName.isEmpty() || voiceId.isEmpty())
        return;
    const QString amrName = QZ_VoiceConverter::wavToAmr(wavName);
    const qint64 size = amrName.isEmpty() ? -1 : fileSize(QZ_GlobalData::shareQZData()->getLuvetraVoicePath(), amrName);
    QZ_LuvetraVoiceMode voice;
    // Stricter than prepare, which lets 0 through: an empty AMR file is not sent, nor is a WAV
    // that could not be converted. The size is that of the AMR, not of the recording.
    if (size <= 0 || !prepare(voice, imei, voiceId, QStringLiteral("DF"), size))
        return;
    voice.mVoiceAmrPath = amrName;
    voice.mVoiceWavPath = wavName;
    voice.mVoiceDuration = float(seconds);
    mOutbox.enqueue(voice);
}

void QZ_VoiceManagerment::sendExpression(const QString &imei, const QString &expressionName, const QString &voiceId)
{
    if (expressionName.isEmpty())
        return;
    const QVariantMap device = QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(imei);
    const bool smallScreen = QZ_WatchCapabilities::watchIsProductIdAndLargerThanVerNumWithWatchInfo(QStringLiteral("p3704c"), 0, device);
    // For an expression "smile" this gives "smile_48x64.gif" or "smile.gif". Only this GIF is
    // checked and measured; the PNG name below is stored unchecked.
    const QString gifName = expressionName + (smallScreen ? QStringLiteral("_48x64.gif") : QStringLiteral(".gif"));
    const qint64 size = fileSize(QZ_GlobalData::shareQZData()->getChatEmoPath(), gifName);
    QZ_LuvetraVoiceMode voice;
    if (!prepare(voice, imei, voiceId, QStringLiteral("EI"), size))
        return;
    voice.mVoiceAmrPath = gifName;
    voice.mVoiceWavPath = expressionName + QStringLiteral(".png");
    mOutbox.enqueue(voice);
}

void QZ_VoiceManagerment::sendPosition(const QString &imei, const QVariantMap &positionInfo, const QString &voiceId)
{
    for (const char *key : {"address", "lon", "lat"})
        if (!positionInfo.contains(QLatin1String(key)))
            return;
    QJsonObject record = QJsonObject::fromVariantMap(positionInfo);
    // Replaces a txtType the caller may have put in the map. 0 stands for a position and 1 for a
    // text, the value by which the inbox's store tells them apart.
    record.insert(QStringLiteral("txtType"), 0);
    sendRecord(imei, record, voiceId, QStringLiteral("PO"));
}

void QZ_VoiceManagerment::sendText(const QString &imei, const QString &content, const QString &voiceId)
{
    if (content.isEmpty())
        return;
    sendRecord(imei, {{QStringLiteral("txtType"), 1}, {QZ_SocketKeys::kContent, content}}, voiceId, QStringLiteral("TX"));
}

void QZ_VoiceManagerment::sendRecord(const QString &imei, const QJsonObject &record, const QString &voiceId,
                                     const QString &type)
{
    // The message carries its record's JSON text, and keeps it in both path fields.
    const QString json = QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact));
    QZ_LuvetraVoiceMode voice;
    // The size is counted in UTF-8 bytes, not characters: "您" is one character but 3 bytes, and
    // the number of segments follows from the bytes.
    if (!prepare(voice, imei, voiceId, type, json.toUtf8().size()))
        return;
    voice.mVoiceAmrPath = json;
    voice.mVoiceWavPath = json;
    mOutbox.enqueue(voice);
}

void QZ_VoiceManagerment::sendImage(const QString &imei, const QString &imageFileName, const QString &voiceId)
{
    if (imageFileName.isEmpty())
        return;
    const qint64 size = fileSize(QZ_GlobalData::shareQZData()->getLuvetraPhotoPath(), imageFileName);
    QZ_LuvetraVoiceMode voice;
    if (!prepare(voice, imei, voiceId, QStringLiteral("DI"), size))
        return;
    voice.mVoiceAmrPath = imageFileName;
    voice.mVoiceWavPath = imageFileName;
    mOutbox.enqueue(voice);
}

void QZ_VoiceManagerment::parseGetAllEmo(const QByteArray &payload)
{
    QZ_EmoticonPack::parseGetAllEmo(payload);
}

void QZ_VoiceManagerment::initDeviceImeiWithWearId(const QString &imei, const QString &wearId)
{
    // The two ids change together or not at all; a new IMEI beside an old wearer id would match no
    // stored rows of either watch.
    if (imei.isEmpty() || wearId.isEmpty())
        return;
    mCurrentImei = imei;
    mCurrentWearId = wearId;
}

void QZ_VoiceManagerment::updateVoiceInfo()
{
    // Without a current device both ids become empty, unlike in initDeviceImeiWithWearId, which
    // keeps the old ones.
    const QVariantMap device = QZ_GlobalData::shareQZData()->mCurDeviceInfo();
    mCurrentImei = device.value(QZ_SocketKeys::kImei).toString();
    mCurrentWearId = device.value(QZ_SocketKeys::kWearID).toString();
}

QList<QZ_LuvetraVoiceMode> QZ_VoiceManagerment::getVoiceInfoArray() const
{
    // Messages in flight follow the stored ones whatever their times.
    return QZ_FMDBEngine::shareQZFMDBEngine()->getLuvetraVoiceWithWearIDWithImei(mCurrentWearId, mCurrentImei)
           + inFlightOfCurrentWatch();
}

QList<QZ_LuvetraVoiceMode> QZ_VoiceManagerment::storedPage(int skippedNewest, int count) const
{
    // Stored rows only; a caller that pages gets the unfinished messages from
    // inFlightOfCurrentWatch.
    return QZ_FMDBEngine::shareQZFMDBEngine()->getLuvetraVoicePageWithWearIDWithImei(mCurrentWearId, mCurrentImei,
                                                                                   skippedNewest, count);
}

QList<QZ_LuvetraVoiceMode> QZ_VoiceManagerment::inFlightOfCurrentWatch() const
{
    QList<QZ_LuvetraVoiceMode> voices;
    // Returns copies, which stay valid when the list changes; later changes of state do not show
    // in them.
    for (const QZ_LuvetraVoiceMode &voice : mInFlight.all())
        if (voice.mImei == mCurrentImei)
            voices.append(voice);
    return voices;
}

std::optional<QZ_LuvetraVoiceMode> QZ_VoiceManagerment::storedMessage(const QString &voiceId) const
{
    const QList<QZ_LuvetraVoiceMode> stored
        = QZ_FMDBEngine::shareQZFMDBEngine()->getLuvetraVoiceWithWearIDWithImeiWithViceID(mCurrentWearId, mCurrentImei, voiceId);
    if (stored.isEmpty())
        return std::nullopt;
    return stored.first();
}

int QZ_VoiceManagerment::getUnreadMsgCount(const QString &imei, const QString &wearId)
{
    return QZ_FMDBEngine::shareQZFMDBEngine()->unreadCountOfWatch(wearId, imei);
}

void QZ_VoiceManagerment::signAreadyRead(const QString &voiceId)
{
    QZ_FMDBEngine *db = QZ_FMDBEngine::shareQZFMDBEngine();
    const QList<QZ_LuvetraVoiceMode> stored
        = db->getLuvetraVoiceWithWearIDWithImeiWithViceID(mCurrentWearId, mCurrentImei, voiceId);
    // A message still in flight has no row to mark, so the call does nothing for it.
    if (stored.isEmpty())
        return;
    QZ_LuvetraVoiceMode voice = stored.first();
    voice.mIsPlayed = true;
    db->updateLuvetraVoice(voice);
}

bool QZ_VoiceManagerment::canDelete(const QZ_LuvetraVoiceMode &voice)
{
    using State = QZ_LuvetraVoiceMode::State;
    // In these states the outbox or inbox still has work to do on the message, so its entry and
    // files must stay.
    return voice.mVoiceState != State::Queued && voice.mVoiceState != State::Sending
        && voice.mVoiceState != State::Receiving;
}

bool QZ_VoiceManagerment::deleteMessage(const QZ_LuvetraVoiceMode &voice)
{
    if (!canDelete(voice) || voice.mVoiceId.isEmpty())
        return false;
    voice.deleteLocalAudioFile();
    const QZ_LuvetraVoiceMode *inFlight = mInFlight.find(voice.mVoiceId, voice.mIsRecieved);
    // find goes by id and direction only, so the entry may belong to another watch; the IMEI
    // decides. The answer is kept in a bool because the pointer is no longer valid after remove.
    const bool wasInFlight = inFlight && inFlight->mImei == voice.mImei;
    if (wasInFlight)
        mInFlight.remove(voice.mVoiceId, voice.mIsRecieved);
    const bool rowGone = QZ_FMDBEngine::shareQZFMDBEngine()->deleteLuvetraVoiceWithImeiWithSoundId(voice.mImei,
                                                                                                   voice.mVoiceId);
    // Either place is enough: a failed message that has no row yet still counts as deleted once it
    // has left the list.
    return rowGone || wasInFlight;
}

QString QZ_VoiceManagerment::amrToWav(const QString &amrName)
{
    return QZ_VoiceConverter::amrToWav(amrName);
}
