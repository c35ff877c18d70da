#include "QZ_DemoDriver.h"
#include "QZ_DemoTourList.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_FixtureAudioRecorder.h"
#include "QZ_LoopbackBleWorld.h"
#include "QZ_LoopbackStoryToy.h"
#include "QZ_PhoneApplication.h"
#include "QZ_ScriptedAudioRoute.h"
#include "QZ_ScriptedCurrentWifi.h"
#include "QZ_ScriptedMotionSource.h"
#include "QZ_SingleInstance.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>
#include <cstdio>

namespace {

QtMessageHandler nextMessageHandler = nullptr;

// Offscreen, every window the tours open makes the platform say it cannot raise it, grab the
// keyboard or pass on size hints: true of any offscreen run and no news to whoever reads the
// terminal. Every other message passes on.
void quietOffscreenPlatformNotices(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support ")))
        return;
    if (nextMessageHandler)
        nextMessageHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

// The demo: the application on this machine's stand-ins for a phone (the deployment's scripted
// Bluetooth watches and story toy, a fixed WiFi network, a replayed walk, a squatting parent and a
// microphone that hears a quiet tone),
// logged in and toured screen by screen, with a screenshot of each.
int main(int argc, char *argv[])
{
    // The simulator's pages are signed by its own certificate authority, which the web engine
    // refuses, and logs as an error, before the application's trust decision accepts it: in the
    // demo those lines are no fault, so the engine reports only what stops it.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--log-level=3");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QZ_PhoneApplication::describe(app);
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        nextMessageHandler = qInstallMessageHandler(quietOffscreenPlatformNotices);

    QCommandLineParser parser;
    const QCommandLineOption loginOption(QStringLiteral("demo-login"),
                                         QStringLiteral("Log in with this account as name:password, save screenshots."),
                                         QStringLiteral("name:password"));
    const QCommandLineOption screenshotOption(QStringLiteral("screenshots"), QStringLiteral("Screenshot folder."),
                                              QStringLiteral("dir"), QStringLiteral("screenshots"));
    const QCommandLineOption quitOption(QStringLiteral("quit-after-demo"),
                                        QStringLiteral("End once the demo's screenshots are saved."));
    const QCommandLineOption phoneNmeaOption(QStringLiteral("phone-nmea"),
                                             QStringLiteral("Replay the phone's position from an NMEA file."),
                                             QStringLiteral("file"));
    const QCommandLineOption phoneWifiOption(QStringLiteral("phone-wifi"),
                                             QStringLiteral("Stand the phone on this WiFi network instead of the system's."),
                                             QStringLiteral("BSSID/SSID"));
    const QCommandLineOption toursOption(
        QStringLiteral("demo-tours"),
        QStringLiteral("After the login run only these tours, in the demo's order, for a quick look (one of: %1).")
            .arg(QZ_DemoTourList::names().join(QStringLiteral(", "))),
        QStringLiteral("name,name"));
    parser.addOptions({loginOption, screenshotOption, quitOption, phoneNmeaOption, phoneWifiOption, toursOption});
    if (!QZ_PhoneApplication::Options().process(parser, app))
        return 1;

    // A second start on a profile in use hands over to the running one.
    QZ_SingleInstance profile(QZ_PhoneApplication::profileFolder());
    if (profile.claim() == QZ_SingleInstance::Claim::HandedOver)
        return 0;

    QZ_PhoneApplication::StandIns standIns;
    standIns.positionReplayFile = parser.value(phoneNmeaOption);
    QZ_ScriptedCurrentWifi fixedWifi;
    if (const auto network = QZ_ScriptedCurrentWifi::networkOf(parser.value(phoneWifiOption))) {
        fixedWifi.join(*network);
        standIns.wifi = &fixedWifi;
    }
    // The deployment's scripted watches and story toy answer on a loopback adapter.
    const QJsonObject bluetoothWorld = QZ_DeploymentConfig::shared().bluetoothWorld();
    const std::unique_ptr<QZ_LoopbackBleWorld> scriptedBluetooth =
        bluetoothWorld.isEmpty() ? nullptr : QZ_LoopbackBleWorld::fromJson(bluetoothWorld);
    const auto storyToys = scriptedBluetooth ? QZ_LoopbackStoryToy::fromJson(scriptedBluetooth.get(), bluetoothWorld)
                                             : std::vector<std::unique_ptr<QZ_LoopbackStoryToy>>();
    QZ_ScriptedAudioRoute scriptedRoute;
    if (scriptedBluetooth) {
        standIns.bluetooth = scriptedBluetooth.get();
        standIns.audioRoute = &scriptedRoute;
    }
    // The parent squatting with the phone, as the deployment scripts it.
    QZ_ScriptedMotionSources scriptedMotion;
    const QJsonObject phoneMotion = QZ_DeploymentConfig::shared().phoneMotion();
    if (!phoneMotion.isEmpty()) {
        scriptedMotion.script = QZ_ScriptedMotionSources::scriptFromJson(phoneMotion);
        standIns.motion = &scriptedMotion;
    }

    // A machine without a microphone (a server, CI) still records the guardian's held voice.
    QZ_FixtureAudioRecorder microphone;
    standIns.recorder = &microphone;

    QList<QZ_DemoTourList::Entry> tours = QZ_DemoTourList::all();
    if (parser.isSet(toursOption)) {
        QStringList unknown;
        tours = QZ_DemoTourList::named(parser.value(toursOption).split(QLatin1Char(','), Qt::SkipEmptyParts), &unknown);
        if (!unknown.isEmpty() || tours.isEmpty()) {
            QTextStream(stderr) << "qzwatch-demo: no tour named " << unknown.join(QStringLiteral(", "))
                                << "; the tours are " << QZ_DemoTourList::names().join(QStringLiteral(", ")) << "\n";
            return 1;
        }
    }

    QZ_PhoneApplication phone(standIns);
    phone.launch();
    phone.showOnRequest(profile);
    std::unique_ptr<QZ_DemoDriver> demo;
    if (parser.isSet(loginOption)) {
        const QString account = parser.value(loginOption);
        const qsizetype colon = account.indexOf(QLatin1Char(':'));
        demo = std::make_unique<QZ_DemoDriver>(&phone.delegate(), account.left(colon),
                                               colon < 0 ? QString() : account.mid(colon + 1),
                                               parser.value(screenshotOption), parser.isSet(quitOption), tours);
        demo->start();
    }
    const int result = app.exec();
    demo.reset();
    return result;
}
