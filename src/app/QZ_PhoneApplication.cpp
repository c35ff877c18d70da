#include "QZ_PhoneApplication.h"

#include "BTLinkDialogs.h"
#include "QZLib.h"
#include "QZ_AccountScreens.h"
#include "QZ_AlertEnigne.h"
#include "QZ_AppStyle.h"
#include "QZ_ApplicationState.h"
#include "QZ_BlueToothEngine.h"
#include "QZ_BluetoothScreens.h"
#include "QZ_ChatFiles.h"
#include "QZ_ContactsScreens.h"
#include "QZ_DamagedFiles.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_FencesScreens.h"
#include "QZ_FirstFrame.h"
#include "QZ_HomeSchoolScreens.h"
#include "QZ_InfoScreens.h"
#include "QZ_Localizable.h"
#include "QZ_LocationScreens.h"
#include "QZ_LocationServices.h"
#include "QZ_NetworkReachability.h"
#include "QZ_Paths.h"
#include "QZ_Preferences.h"
#include "QZ_RX27Screens.h"
#include "QZ_SettingsScreens.h"
#include "QZ_ShareService.h"
#include "QZ_SingleInstance.h"
#include "QZ_StoryScreens.h"
#include "QZ_StoryToy.h"
#include "QZ_SystemConfig.h"
#include "QZ_TlsSetup.h"
#include "QZ_TouchScrolling.h"
#include "QZ_VoiceManagerment.h"
#include "QZ_VoiceScreens.h"
#include "QZ_WebScreens.h"
#include "VedeVeve.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDebug>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QLoggingCategory>
#include <QTextStream>
#include <QWidget>

QZ_PhoneApplication::Options::Options()
    : mDeployment(QStringLiteral("deployment"), QStringLiteral("Deployment file."), QStringLiteral("file")),
      mPreferences(QStringLiteral("preferences"), QStringLiteral("Preferences file (default: the user's store)."),
                   QStringLiteral("file"))
{
}

bool QZ_PhoneApplication::Options::process(QCommandLineParser &parser, const QCoreApplication &application) const
{
    parser.addHelpOption();
    parser.addOptions({mDeployment, mPreferences});
    parser.process(application);
    QZ_Localizable::useSystemLanguage(QLocale::system().uiLanguages());
    QString error;
    if (!QZ_DeploymentConfig::shared().loadFromArguments(QCoreApplication::arguments(), &error)) {
        // Nothing runs without the deployment's hosts and keys.
        qCritical().noquote() << QFileInfo(QCoreApplication::applicationFilePath()).fileName() + QStringLiteral(": cannot start:")
                              << error;
        return false;
    }
    if (parser.isSet(mPreferences))
        QZ_Preferences::useFile(parser.value(mPreferences));
    QZ_AppStyle::install();
    // Every list and page scrolls under a finger or a mouse drag, as on a phone.
    QZ_TouchScrolling::enableEverywhere();
    return true;
}

void QZ_PhoneApplication::describe(QCoreApplication &application)
{
    QCoreApplication::setApplicationName(QStringLiteral("QZWatch"));
    QCoreApplication::setApplicationVersion(QStringLiteral("4.0.0"));
    // A desktop (Wayland above all) matches the window to its menu entry and icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("qzwatch"));
    application.setProperty("bundleVersion", QStringLiteral("4.0.0.41"));
    // The web engine describes its graphics set-up at every start: a note for whoever asks for it
    // (QT_LOGGING_RULES="qt.webenginecontext.info=true"), not for the terminal.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
}

QString QZ_PhoneApplication::profileFolder()
{
    // The database and the pictures live there.
    return QZ_Paths::documentsFolder();
}

QZ_PhoneApplication::QZ_PhoneApplication() : QZ_PhoneApplication(StandIns()) {}

QZ_PhoneApplication::QZ_PhoneApplication(const StandIns &standIns) : mPositionReplayFile(standIns.positionReplayFile)
{
    installPhoneLayers(standIns);
    registerScreens();
    mDelegate = std::make_unique<AppDelegate>();
    followApplicationState();
}

QZ_PhoneApplication::~QZ_PhoneApplication()
{
    QZLib::destoryLib();
    QZ_BlueToothEngine::destroyShareQZBlueTooth();
    // Its judgement thread ends while the application still runs: a thread started just before a
    // quick exit would otherwise open its event loop with no application left.
    QZ_AlertEnigne::destroyShareQZAlert();
    QZ_BleCentralSource::install(nullptr);
    QZ_CurrentWifi::install(nullptr);
    QZ_CustomerServicePages::install(nullptr);
    QZ_StoryToy::install(nullptr);
    QZ_VoiceManagerment::destroyInstance();
    QZ_HomeSchoolScreens::unregisterScreens();
    QZ_LocalNotificationSchedule::setInstance(nullptr);
    QZ_Notifier::setInstance(nullptr);
    QZ_AudioPlayer::setInstance(nullptr);
    QZ_AudioFilePlayerSource::install(nullptr);
    QZ_MotionSources::install(nullptr);
    QZ_AudioRecorder::setInstance(nullptr);
}

void QZ_PhoneApplication::installPhoneLayers(const StandIns &standIns)
{
    QZ_Notifier::setInstance(&mNotifier);
    QZ_LocalNotificationSchedule::setInstance(&mSchedule);
    QZ_AudioPlayer::setInstance(&mAudio);
    QZ_AudioRoute::setInstance(standIns.audioRoute ? standIns.audioRoute : &mAudioRoute);
    QZ_AudioFilePlayerSource::install(&mFilePlayers);
    QZ_AudioRecorder::setInstance(standIns.recorder ? standIns.recorder : &mRecorder);
    QZ_PhotoSource::install(&mPhotos);
    QZ_CustomerServicePages::install(&mServicePages);
    QZ_ShareService::shared()->setSharesThroughClipboard(true);
    QZ_CurrentWifi::install(standIns.wifi ? standIns.wifi : &mSystemWifi);
    QZ_BleCentralSource::install(standIns.bluetooth ? standIns.bluetooth
                                                    : static_cast<QZ_BleCentralSource *>(&mBluetoothAdapter));
    QZ_MotionSources::install(standIns.motion ? standIns.motion : static_cast<QZ_MotionSources *>(&mMotionSensors));
}

void QZ_PhoneApplication::registerScreens()
{
    QZ_AccountScreens::registerScreens();
    QZ_WebScreens::registerScreens();
    QZ_VoiceManagerment::install();
    QZ_SettingsScreens::registerScreens();
    QZ_InfoScreens::registerScreens();
    QZ_VoiceScreens::registerScreens();
    QZ_LocationScreens::registerScreens();
    QZ_ContactsScreens::registerScreens();
    BTLinkDialogs::install();
    QZ_BluetoothScreens::registerScreens();
    QZ_FencesScreens::registerScreens();
    QZ_RX27Screens::registerScreens();
    QZ_HomeSchoolScreens::registerScreens();
    QZ_StoryScreens::registerScreens();
}

void QZ_PhoneApplication::followApplicationState()
{
    AppDelegate *delegate = mDelegate.get();
    QObject::connect(QZ_ApplicationState::shared(), &QZ_ApplicationState::backgroundChanged, delegate,
                     [delegate, wentToBackground = false](bool background) mutable {
                         if (background) {
                             wentToBackground = true;
                             delegate->applicationDidEnterBackground();
                             return;
                         }
                         if (wentToBackground)
                             delegate->applicationWillEnterForeground();
                         delegate->applicationDidBecomeActive();
                     });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, delegate,
                     [delegate] { delegate->applicationWillTerminate(); });
}

void QZ_PhoneApplication::showOnRequest(QZ_SingleInstance &instance)
{
    AppDelegate *delegate = mDelegate.get();
    QObject::connect(&instance, &QZ_SingleInstance::activationRequested, delegate, [delegate] {
        QWidget *window = delegate->window();
        if (!window)
            return;
        QTextStream(stderr) << QFileInfo(QCoreApplication::applicationFilePath()).fileName()
                            << ": another start on this profile: showing the window\n";
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->activateWindow();
    });
}

void QZ_PhoneApplication::launch()
{
    mDelegate->applicationDidFinishLaunchingWithOptions({});
    // The library has installed the chat's message store, and no picture is written before the
    // login that follows: the pictures the last run wrote without their rows go now.
    QZ_ChatFiles::removeUnnamedPhotos();
    // The preferences and the database have been opened by now: a file of theirs found damaged
    // was kept aside and replaced, which the user hears of once, over the first screen.
    for (const QZ_DamagedFiles::Kind kind : QZ_DamagedFiles::takeUntold())
        QZ_Notifier::showPlainAlert(QZ_DamagedFiles::notice(kind));
    // The story toy's facade, once the edition says whether the module is enabled.
    if (QZ_SystemConfig::shareSystemConfig()->isVedeVeveEnabled())
        VedeVeve::installAsStoryToy();
    // Until the system's network state is known the link counts as reachable; no screen asks for
    // positions, map tiles or places before the first frame.
    QZ_FirstFrame::afterFirstPaint(mDelegate->window(), [positionReplayFile = mPositionReplayFile] {
        QZ_TlsSetup::loadLibraryInBackground();
        QZ_NetworkReachability::install();
        QZ_LocationServices::install(positionReplayFile);
    });
}
