#include "AppDelegate.h"
#include "BTLinkDialogs.h"
#include "QZLib.h"
#include "QZ_AppStyle.h"
#include "QZ_AccountScreens.h"
#include "QZ_ApplicationState.h"
#include "QZ_BlueToothEngine.h"
#include "QZ_BluetoothScreens.h"
#include "QZ_ContactsScreens.h"
#include "QZ_CurrentWifi.h"
#include "QZ_FencesScreens.h"
#include "QZ_DemoDriver.h"
#include "QZ_DesktopPhotoSource.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_FirstFrame.h"
#include "QZ_HomeSchoolScreens.h"
#include "QZ_InfoScreens.h"
#include "QZ_Localizable.h"
#include "QZ_LocationScreens.h"
#include "QZ_RX27Screens.h"
#include "QZ_LocationServices.h"
#include "QZ_LoginScreenTiming.h"
#include "QZ_LoopbackBleWorld.h"
#include "QZ_LoopbackStoryToy.h"
#include "QZ_ScriptedAudioRoute.h"
#include "QZ_ScriptedMotionSource.h"
#include "QZ_ScriptedCurrentWifi.h"
#include "QZ_NetworkManagerWifi.h"
#include "QZ_NetworkReachability.h"
#include "QZ_Notifier.h"
#include "QZ_OnDemandAudioFilePlayers.h"
#include "QZ_OnDemandAudioPlayer.h"
#include "QZ_OnDemandAudioRoute.h"
#include "QZ_OnDemandAudioRecorder.h"
#include "QZ_OnDemandBleCentralSource.h"
#include "QZ_OnDemandMotionSources.h"
#include "QZ_Preferences.h"
#include "QZ_SettingsScreens.h"
#include "QZ_ShareService.h"
#include "QZ_VoiceScreens.h"
#include "QZ_TlsSetup.h"
#include "QZ_VoiceManagerment.h"
#include "QZ_WidgetNotificationSchedule.h"
#include "QZ_WebScreens.h"
#include "QZ_WidgetNotifier.h"
#include "QZ_StoryScreens.h"
#include "QZ_StoryToy.h"
#include "QZ_SystemConfig.h"
#include "QZ_TouchScrolling.h"
#include "VedeVeve.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDebug>
#include <QLocale>

int main(int argc, char *argv[])
{
    // The web engine, loaded with the first page, shares its GL contexts with the application's.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QZWatch"));
    QApplication::setApplicationVersion(QStringLiteral("4.0.0"));
    app.setProperty("bundleVersion", QStringLiteral("4.0.0.41"));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption deploymentOption(QStringLiteral("deployment"), QStringLiteral("Deployment file."),
                                              QStringLiteral("file"));
    const QCommandLineOption preferencesOption(QStringLiteral("preferences"),
                                               QStringLiteral("Preferences file (default: the user's store)."),
                                               QStringLiteral("file"));
    const QCommandLineOption demoOption(QStringLiteral("demo-login"),
                                        QStringLiteral("Log in with this account as name:password, save screenshots."),
                                        QStringLiteral("name:password"));
    const QCommandLineOption screenshotOption(QStringLiteral("screenshots"), QStringLiteral("Screenshot folder."),
                                              QStringLiteral("dir"), QStringLiteral("screenshots"));
    const QCommandLineOption quitOption(QStringLiteral("quit-after-demo"),
                                        QStringLiteral("End once the demo's screenshots are saved."));
    const QCommandLineOption timingOption(QStringLiteral("timing-login-screen"),
                                          QStringLiteral("Open the login screen at once, paint it and end (start-up timing)."));
    const QCommandLineOption phoneNmeaOption(QStringLiteral("phone-nmea"),
                                             QStringLiteral("Replay the phone's position from an NMEA file."),
                                             QStringLiteral("file"));
    const QCommandLineOption phoneWifiOption(QStringLiteral("phone-wifi"),
                                             QStringLiteral("Stand the phone on this WiFi network instead of the system's."),
                                             QStringLiteral("BSSID/SSID"));
    parser.addOptions({deploymentOption, preferencesOption, demoOption, screenshotOption, quitOption, timingOption,
                       phoneNmeaOption, phoneWifiOption});
    parser.process(app);
    QZ_Localizable::useSystemLanguage(QLocale::system().uiLanguages());

    QString error;
    if (!QZ_DeploymentConfig::shared().loadFromArguments(QApplication::arguments(), &error)) {
        // Nothing runs without the deployment's hosts and keys.
        qCritical().noquote() << "qzwatch: cannot start:" << error;
        return 1;
    }
    if (parser.isSet(preferencesOption))
        QZ_Preferences::useFile(parser.value(preferencesOption));
    QZ_AppStyle::install();
    // Every list and page scrolls under a finger or a mouse drag, as on a phone.
    QZ_TouchScrolling::enableEverywhere();

    QZ_WidgetNotifier notifier;
    QZ_Notifier::setInstance(&notifier);
    QZ_WidgetNotificationSchedule schedule(&notifier);
    QZ_LocalNotificationSchedule::setInstance(&schedule);
    QZ_OnDemandAudioPlayer audio;
    QZ_AudioPlayer::setInstance(&audio);
    QZ_OnDemandAudioRoute audioRoute;
    QZ_AudioRoute::setInstance(&audioRoute);
    QZ_OnDemandAudioFilePlayers filePlayers;
    QZ_AudioFilePlayerSource::install(&filePlayers);
    QZ_OnDemandAudioRecorder recorder;
    QZ_AudioRecorder::setInstance(&recorder);
    QZ_DesktopPhotoSource photos;
    QZ_PhotoSource::install(&photos);
    QZ_ShareService::shared()->setSharesThroughClipboard(true);
    // The phone's WiFi: NetworkManager's, or a fixed network the demo names.
    QZ_NetworkManagerWifi systemWifi;
    QZ_ScriptedCurrentWifi fixedWifi;
    if (const auto network = QZ_ScriptedCurrentWifi::networkOf(parser.value(phoneWifiOption))) {
        fixedWifi.join(*network);
        QZ_CurrentWifi::install(&fixedWifi);
    } else {
        QZ_CurrentWifi::install(&systemWifi);
    }

    QZ_AccountScreens::registerScreens();
    QZ_WebScreens::registerScreens();
    QZ_VoiceManagerment::install();
    QZ_SettingsScreens::registerScreens();
    QZ_InfoScreens::registerScreens();
    QZ_VoiceScreens::registerScreens();
    QZ_LocationScreens::registerScreens();
    QZ_ContactsScreens::registerScreens();
    // A test bed's scripted watches stand in for the phone's Bluetooth adapter.
    QZ_OnDemandBleCentralSource adapter;
    const std::unique_ptr<QZ_LoopbackBleWorld> scriptedBluetooth =
        QZ_DeploymentConfig::shared().bluetoothWorld().isEmpty()
            ? nullptr
            : QZ_LoopbackBleWorld::fromJson(QZ_DeploymentConfig::shared().bluetoothWorld());
    QZ_BleCentralSource::install(scriptedBluetooth ? static_cast<QZ_BleCentralSource *>(scriptedBluetooth.get()) : &adapter);
    // The scripted story toy, and a sound route that the demo can point at it.
    const auto storyToys = scriptedBluetooth
        ? QZ_LoopbackStoryToy::fromJson(scriptedBluetooth.get(), QZ_DeploymentConfig::shared().bluetoothWorld())
        : std::vector<std::unique_ptr<QZ_LoopbackStoryToy>>();
    QZ_ScriptedAudioRoute scriptedRoute;
    if (scriptedBluetooth)
        QZ_AudioRoute::setInstance(&scriptedRoute);
    // The phone's motion: its sensor, or the test bed's parent squatting with it.
    QZ_OnDemandMotionSources motionSensors;
    QZ_ScriptedMotionSources scriptedMotion;
    const QJsonObject phoneMotion = QZ_DeploymentConfig::shared().phoneMotion();
    scriptedMotion.script = QZ_ScriptedMotionSources::scriptFromJson(phoneMotion);
    QZ_MotionSources::install(phoneMotion.isEmpty() ? static_cast<QZ_MotionSources *>(&motionSensors) : &scriptedMotion);
    BTLinkDialogs::install();
    QZ_BluetoothScreens::registerScreens();
    QZ_FencesScreens::registerScreens();
    QZ_RX27Screens::registerScreens();
    QZ_HomeSchoolScreens::registerScreens();
    QZ_StoryScreens::registerScreens();
    AppDelegate delegate;
    QObject::connect(QZ_ApplicationState::shared(), &QZ_ApplicationState::backgroundChanged, &delegate,
                     [&delegate, wentToBackground = false](bool background) mutable {
                         if (background) {
                             wentToBackground = true;
                             delegate.applicationDidEnterBackground();
                             return;
                         }
                         if (wentToBackground)
                             delegate.applicationWillEnterForeground();
                         delegate.applicationDidBecomeActive();
                     });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, [&delegate] { delegate.applicationWillTerminate(); });
    delegate.applicationDidFinishLaunchingWithOptions({});
    // The story toy's facade, once the edition says whether the module is enabled.
    if (QZ_SystemConfig::shareSystemConfig()->isVedeVeveEnabled())
        VedeVeve::installAsStoryToy();
    // Until the system's network state is known the link counts as reachable; no screen asks for
    // positions, map tiles or places before the first frame.
    QZ_FirstFrame::afterFirstPaint(delegate.window(), [phoneNmea = parser.value(phoneNmeaOption)] {
        QZ_TlsSetup::loadLibraryInBackground();
        QZ_NetworkReachability::install();
        QZ_LocationServices::install(phoneNmea);
    });

    std::unique_ptr<QZ_DemoDriver> demo;
    if (parser.isSet(timingOption)) {
        QZ_LoginScreenTiming::start(&delegate);
    } else if (parser.isSet(demoOption)) {
        const QString account = parser.value(demoOption);
        const qsizetype colon = account.indexOf(QLatin1Char(':'));
        demo = std::make_unique<QZ_DemoDriver>(&delegate, account.left(colon), colon < 0 ? QString() : account.mid(colon + 1),
                                               parser.value(screenshotOption), parser.isSet(quitOption));
        demo->start();
    }

    const int result = app.exec();
    demo.reset();
    QZLib::destoryLib();
    QZ_BlueToothEngine::destroyShareQZBlueTooth();
    QZ_BleCentralSource::install(nullptr);
    QZ_CurrentWifi::install(nullptr);
    QZ_StoryToy::install(nullptr);
    QZ_VoiceManagerment::destroyInstance();
    QZ_HomeSchoolScreens::unregisterScreens();
    QZ_LocalNotificationSchedule::setInstance(nullptr);
    QZ_Notifier::setInstance(nullptr);
    QZ_AudioPlayer::setInstance(nullptr);
    QZ_AudioFilePlayerSource::install(nullptr);
    QZ_MotionSources::install(nullptr);
    QZ_AudioRecorder::setInstance(nullptr);
    return result;
}
