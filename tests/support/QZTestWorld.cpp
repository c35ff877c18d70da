/*
 * Owns the doubles a test process runs against and installs them in the application's global
 * slots. The constructor publishes the one world and calls reset(), which drops the application's
 * shared objects, empties the slots tests can fill, restores settings and files, and finally
 * clears and installs the doubles. The static accessors reach the same doubles through gWorld, so
 * a test reads there what the application did. The destructor takes the application down before
 * the doubles go.
 */
#include "QZTestWorld.h"

#include "AppDelegate.h"
#include "QZLib.h"
#include "QZ_AlertEnigne.h"
#include "QZ_AnalyticsService.h"
#include "QZ_AppRootHandover.h"
#include "QZ_ApplicationState.h"
#include "QZ_AudioPlayer.h"
#include "QZ_AudioRecorder.h"
#include "QZ_BluetoothAccompany.h"
#include "QZ_Clock.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_CorePorts.h"
#include "QZ_DamagedFiles.h"
#include "QZ_CustomerHooks.h"
#include "QZ_CurrentWifi.h"
#include "QZ_CustomerServiceChat.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_FMDBEngine.h"
#include "QZ_Geocoder.h"
#include "QZ_GlobalData.h"
#include "QZ_HomeSchoolReminders.h"
#include "QZ_HomeSchoolServerList.h"
#include "QZ_KeptFile.h"
#include "QZ_KeyWindow.h"
#include "QZ_LatestReportListeners.h"
#include "QZ_Localizable.h"
#include "QZ_MapServices.h"
#include "QZ_MapTileSource.h"
#include "QZ_NewHomeSchoolManager.h"
#include "HomeSchoolReminderManager.h"
#include "CommonFunction.h"
#include "QZ_Notifier.h"
#include "QZ_Paths.h"
#include "QZ_PhonePosition.h"
#include "QZ_PhotoSource.h"
#include "QZ_Preferences.h"
#include "QZ_PushService.h"
#include "QZ_QuenbyCustom.h"
#include "QZ_Reachability.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_HxCallScreen.h"
#include "QZ_RX27GlobalData.h"
#include "QZ_SecondFamily.h"
#include "QZ_StoryToy.h"
#include "QZ_SecretStore.h"
#include "QZ_ShareService.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketSession.h"
#include "QZ_StorageFull.h"
#include "QZ_SureLogout.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"
#include "QZ_UrlOpener.h"
#include "QZ_WebImageLoader.h"
#include "QZ_VoiceFrameHandler.h"
#include "QZ_VoiceManagerment.h"
#include "QZ_VoiceMessages.h"
#include "QZ_WatchUpgradeManager.h"
#include "QZ_WebViewFactory.h"

#include <QDir>

namespace {
// Set from the constructor's first statement to the destructor's last; it does not own the world.
QZTestWorld *gWorld = nullptr;

QZTestWorld &world()
{
    // The precondition of reset() and of the static accessors: they may be called only while a
    // world exists.
    Q_ASSERT_X(gWorld, "QZTestWorld", "the test main makes the world");
    return *gWorld;
}
} // namespace

QZTestWorld::QZTestWorld()
{
    // Must come before reset(), which finds the world through this pointer.
    gWorld = this;
    // The shipped deployment, read from the source tree as the application reads its own file.
    qputenv("QZ_DEPLOYMENT", QZ_SOURCE_DIR "/resources/deployment.json");
    reset();
}

QZTestWorld::~QZTestWorld()
{
    // The members are destroyed only after this body, so the application's objects can still reach
    // the doubles while they go. The slots are emptied afterwards, so that none keeps the address
    // of a member that is about to die.
    QZLib::destoryLib();
    QZ_NewHomeSchoolManager::destroyShareManager();
    HomeSchoolReminderManager::destroyShareManager();
    QZ_AlertEnigne::destroyShareQZAlert();
    QZ_FMDBEngine::destoryShareQZFMDBEngine();
    QZ_Timing::setManual(false);
    // The installed handler captures this world by reference and so must not outlive it.
    QZ_UrlOpener::setHandler(nullptr);
    QZ_LocalNotificationSchedule::setInstance(nullptr);
    QZ_SecretStore::setInstance(nullptr);
    QZ_Notifier::setInstance(nullptr);
    QZ_AudioPlayer::setInstance(nullptr);
    QZ_AudioFilePlayerSource::install(nullptr);
    QZ_MotionSources::install(nullptr);
    QZ_AudioRecorder::setInstance(nullptr);
    // Goes while the IM cloud is still installed, the same order as in reset().
    QZ_RX27GlobalData::destoryData();
    QZ_ImCloud::setInstance(nullptr);
    QZ_Preferences::useFile(QString());
    QZ_Paths::setDocumentsFolder(QString());
    gWorld = nullptr;
}

void QZTestWorld::reset()
{
    // Starts with the old doubles still installed and ends with them emptied or made anew, so the
    // order of the blocks below matters: application objects, plugged-in parts, settings and
    // files, doubles.
    QZTestWorld &w = world();

    // The application's objects go first: on their way out they may still reach the services below.
    QZLib::destoryLib(); // also the shared engine and the data facade
    QZ_QuenbyCustom::destoryInstance();
    QZ_SocketEngine::destoryShareSocket();
    QZ_SocketPackageSender::setSink({});
    QZ_SocketCommandTable::shared().clear();
    QZ_LatestReportListeners::shared().clear();
    // Dropped directly as well, so that the result does not depend on a test having gone through
    // QZLib.
    QZ_AlertEnigne::destroyShareQZAlert();
    QZ_GlobalData::destoryData();
    QZ_FMDBEngine::destoryShareQZFMDBEngine();
    QZ_SocketSession::setSessionSocket(nullptr);
    QZ_GlobalData::setSessionFlows(&QZ_SocketSession::shared());
    QZ_CorePorts::install();
    QZ_NewHomeSchoolManager::destroyShareManager();
    HomeSchoolReminderManager::destroyShareManager();
    CommonFunction::destroyShareManager();
    QZ_HomeSchoolServerList::destroyShareManager();
    // From here on, mostly slots where a test can plug in a part of its own. They are emptied so
    // that the next test class does not meet a part left by the last one.
    QZ_SocketSession::setHomeSchoolQuery(nullptr);
    QZ_CustomerHooks::install(nullptr);
    QZ_SureLogout::install(nullptr);
    QZ_AppRootHandover::install(nullptr);
    QZ_BluetoothAccompany::install(nullptr);
    QZ_VoiceManagerment::destroyInstance();
    QZ_VoiceMessages::install(nullptr);
    QZ_VoiceFrameHandler::install(nullptr);
    QZ_HomeSchoolReminders::install(nullptr);
    QZ_SecondFamily::install(nullptr);
    // The IM link leaves the cloud it registered with before that cloud is made anew.
    QZ_RX27GlobalData::destoryData();
    QZ_HxCallScreen::setFactory({});
    QZ_StoryToy::install(nullptr);
    QZ_WatchUpgradeManager::install(nullptr);
    QZ_ScreenFactoryTable::shared().clear();
    AppDelegate::setRootScreens({});
    QZ_WebViewFactory::install(nullptr);
    QZ_PushService::shared()->reset();
    QZ_CustomerServiceChat::shared()->reset();
    QZ_ShareService::shared()->reset();
    QZ_AnalyticsService::shared().reset();
    QZ_MapServices::shared().reset();
    QZ_MapTileSource::install(nullptr);
    QZ_Geocoder::install(nullptr);
    QZ_PhonePosition::install(nullptr);
    QZ_CurrentWifi::install(nullptr);
    QZ_PhotoSource::install(nullptr);
    QZ_KeyWindow::setWindow(nullptr);
    QZ_CommonViewMethod::setAlbumStatusProvider({});
    QZ_CommonViewMethod::setCameraStatusProvider({});
    // The deployment returns to its defaults before the system configuration is reset, the order
    // AppSession::setUp() also keeps when it loads a deployment of its own.
    QZ_DeploymentConfig::shared().loadDefaults();
    QZ_SystemConfig::resetShared();

    // The file is chosen before clear(): if a test had pointed the preferences elsewhere, clearing
    // first would empty that other file and leave the sandbox's values in place.
    QZ_Preferences::useFile(w.mDir.filePath(QStringLiteral("preferences.ini")));
    QZ_Preferences::standard().clear();
    // A file an earlier test found damaged is not the next one's to tell.
    QZ_DamagedFiles::takeUntold();
    const QString documents = w.mDir.filePath(QStringLiteral("Documents"));
    // On the first reset the folder does not exist yet and there is nothing to remove. The shared
    // instances were dropped above, before their files go.
    QDir(documents).removeRecursively();
    QZ_Paths::setDocumentsFolder(documents);
    QZ_KeptFile::setForcedFull(false);
    QZ_StorageFull::reset();
    // A fixed language, so that expected texts do not depend on the machine's locale.
    QZ_Localizable::useLanguage(QStringLiteral("zh"));
    QZ_Clock::reset();
    QZ_Timing::setManual(true);
    QZ_Reachability::shared()->setForcedReachable(true);
    QZ_Reachability::shared()->setForcedNetworkKind(std::nullopt);
    QZ_ApplicationState::shared()->setForcedBackground(false);

    // The notifier is emptied, not replaced, so a reference from notifier() stays valid across
    // resets; AppSession keeps one in a field for its whole life.
    w.mNotifier.clear();
    QZ_Notifier::setInstance(&w.mNotifier);
    w.mSecrets.clear();
    // A test may have made the store unavailable, so this is put back explicitly along with the
    // contents.
    w.mSecrets.setAvailable(true);
    QZ_SecretStore::setInstance(&w.mSecrets);
    w.mAudio.clear();
    QZ_AudioPlayer::setInstance(&w.mAudio);
    w.mFilePlayers.clear();
    QZ_AudioFilePlayerSource::install(&w.mFilePlayers);
    // Only the script is replaced; the source object stays where it is.
    w.mMotion.script = QZ_ScriptedMotionSource::Script();
    QZ_MotionSources::install(&w.mMotion);
    QZ_WebImageLoader::setQueueSuspended(false);
    // Assigning a fresh value resets the recorder's state but keeps its address, so references
    // from recorder() still hold. The schedule below is renewed in the same way.
    w.mRecorder = QZ_FixtureAudioRecorder();
    QZ_AudioRecorder::setInstance(&w.mRecorder);
    // The assignment destroys the previous cloud, so the slot is pointed at the new one right
    // after it, and nothing that uses the cloud may come between the two lines.
    w.mImCloud = std::make_unique<QZ_RecordingImCloud>();
    QZ_ImCloud::setInstance(w.mImCloud.get());
    w.mSchedule = QZ_LocalNotificationSchedule();
    QZ_LocalNotificationSchedule::setInstance(&w.mSchedule);
    w.mOpened.clear();
    // Answers true, as for an address that was opened, while the address is only added to the
    // list.
    QZ_UrlOpener::setHandler([&w](const QUrl &url) {
        w.mOpened << url;
        return true;
    });
}

QZ_RecordingNotifier &QZTestWorld::notifier()
{
    return world().mNotifier;
}

QZ_FixtureAudioRecorder &QZTestWorld::recorder()
{
    return world().mRecorder;
}

QZ_VirtualAudioFilePlayers &QZTestWorld::filePlayers()
{
    return world().mFilePlayers;
}

QZ_ScriptedMotionSources &QZTestWorld::motion()
{
    return world().mMotion;
}

QZ_RecordingImCloud &QZTestWorld::imCloud()
{
    // Valid only until the next reset(), which replaces the cloud; a test has to fetch it again
    // after that.
    return *world().mImCloud;
}

QZ_RecordingAudioPlayer &QZTestWorld::audio()
{
    return world().mAudio;
}

QZ_MemorySecretStore &QZTestWorld::secrets()
{
    return world().mSecrets;
}

QZ_LocalNotificationSchedule &QZTestWorld::schedule()
{
    return world().mSchedule;
}

const QList<QUrl> &QZTestWorld::openedUrls()
{
    // The live list, not a copy: it grows with each address opened and is emptied by reset(), so a
    // test that compares before and after must copy it.
    return world().mOpened;
}

QString QZTestWorld::path()
{
    // The folder stays the same through resets and is deleted with the world.
    return world().mDir.path();
}
