/*
 * Connects the core's ports to the objects that answer them. The account and watch-record adapters
 * read the shared global data at each call and cache nothing, while the chat-record adapter passes
 * its calls to the shared database engine and reduces the message rows it gets to voice file
 * names. Installing hands one long-lived instance of each adapter to its port, then subscribes the
 * drop alarms.
 */
#include "QZ_CorePorts.h"

#include "QZ_ChatRecordStore.h"
#include "QZ_DatabaseAccount.h"
#include "QZ_DropAlarmRegistration.h"
#include "QZ_FMDBEngine.h"
#include "QZ_GlobalData.h"
#include "QZ_WatchRecordLookup.h"

namespace {
class FacadeAccount : public QZ_DatabaseAccount {
public:
    QString loginUid() const override { return QZ_GlobalData::shareQZData()->mLoginUidStr; }
};

class FacadeWatchRecords : public QZ_WatchRecordLookup {
public:
    QVariantMap deviceInfoByImei(const QString &imei) const override
    {
        return QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(imei);
    }
};

class DatabaseChatRecords : public QZ_ChatRecordStore {
public:
    QStringList voiceFilesOfWatch(const QString &wearId, const QString &imei) override
    {
        return voiceFilesOf(db()->getLuvetraVoiceWithWearIDWithImei(wearId, imei));
    }
    QStringList voiceFilesOfMessage(const QString &wearId, const QString &imei, const QString &voiceId) override
    {
        return voiceFilesOf(db()->getLuvetraVoiceWithWearIDWithImeiWithViceID(wearId, imei, voiceId));
    }
    bool removeMessage(const QString &voiceId) override { return db()->deleteLuvetraVoiceWithSoundId(voiceId); }
    bool removeWatchMessages(const QString &imei) override { return db()->deleteLuvetraVoiceWithDeviceImei(imei); }
    bool removeAllMessages() override { return db()->dropTabelLuvetra_voice(); }
    std::optional<QSet<QString>> fileNamesOfAllMessages() override { return db()->fileNamesOfEveryAccount(); }

private:
    static QZ_FMDBEngine *db() { return QZ_FMDBEngine::shareQZFMDBEngine(); }

    // Only voice messages have files in the voice folder; the path fields of the other types hold
    // picture names of other folders or the message's own text.
    static QStringList voiceFilesOf(const QList<QZ_LuvetraVoiceMode> &messages)
    {
        QStringList names;
        for (const QZ_LuvetraVoiceMode &message : messages) {
            // Each voice message adds two names, the amr before the wav, so three "DF" rows among
            // five messages give six names.
            if (message.mSourceType == QLatin1String("DF"))
                names << message.mVoiceAmrPath << message.mVoiceWavPath;
        }
        return names;
    }
};
} // namespace

void QZ_CorePorts::install()
{
    // Function statics outlive this call, so the addresses given to the ports stay valid; a second
    // call passes the same objects again.
    static FacadeAccount account;
    static FacadeWatchRecords watchRecords;
    static DatabaseChatRecords chatRecords;
    QZ_DatabaseAccount::install(&account);
    QZ_WatchRecordLookup::install(&watchRecords);
    QZ_ChatRecordStore::install(&chatRecords);
    QZ_DropAlarmRegistration::install();
}
