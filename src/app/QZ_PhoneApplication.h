#pragma once

#include "AppDelegate.h"
#include "QZ_DesktopCustomerServicePages.h"
#include "QZ_DesktopPhotoSource.h"
#include "QZ_NetworkManagerWifi.h"
#include "QZ_OnDemandAudioFilePlayers.h"
#include "QZ_OnDemandAudioPlayer.h"
#include "QZ_OnDemandAudioRecorder.h"
#include "QZ_OnDemandAudioRoute.h"
#include "QZ_OnDemandBleCentralSource.h"
#include "QZ_OnDemandMotionSources.h"
#include "QZ_WidgetNotificationSchedule.h"
#include "QZ_WidgetNotifier.h"

#include <QCommandLineOption>
#include <QString>

#include <memory>

class QCommandLineParser;
class QCoreApplication;
class QZ_AudioRecorder;
class QZ_AudioRoute;
class QZ_BleCentralSource;
class QZ_CurrentWifi;
class QZ_MotionSources;
class QZ_SingleInstance;

// The application as a user installs it: its phone-service layers, its screens and its delegate,
// set up in the order start-up needs and taken down in reverse. A host program (the demo) may stand
// layers of its own in for the phone's where this machine has none.
class QZ_PhoneApplication {
public:
    // Layers a host stands in for the phone's; each left empty is the phone's own.
    struct StandIns {
        QZ_CurrentWifi *wifi = nullptr;
        QZ_BleCentralSource *bluetooth = nullptr;
        QZ_AudioRoute *audioRoute = nullptr;
        QZ_AudioRecorder *recorder = nullptr;
        QZ_MotionSources *motion = nullptr;
        QString positionReplayFile; // NMEA; else the system's position source
    };

    // The options every program built on the application takes: the deployment file and the
    // preferences file.
    class Options {
    public:
        Options();
        // Reads the command line with these options beside the program's own (already added to
        // the parser), then readies the process for the screens: language, deployment,
        // preferences, style, touch scrolling. False (with the reason printed) when nothing can run.
        bool process(QCommandLineParser &parser, const QCoreApplication &application) const;

    private:
        QCommandLineOption mDeployment;
        QCommandLineOption mPreferences;
    };

    // Names the application and its version on the process's QApplication, and keeps the web
    // engine's start-up notes out of the terminal.
    static void describe(QCoreApplication &application);
    // The folder of this user's data: one running instance each (see QZ_SingleInstance).
    static QString profileFolder();

    QZ_PhoneApplication();
    explicit QZ_PhoneApplication(const StandIns &standIns);
    ~QZ_PhoneApplication();
    QZ_PhoneApplication(const QZ_PhoneApplication &) = delete;
    QZ_PhoneApplication &operator=(const QZ_PhoneApplication &) = delete;

    AppDelegate &delegate() { return *mDelegate; }
    // Raises and activates the window when a later start on this profile hands over to this one.
    void showOnRequest(QZ_SingleInstance &instance);
    // Opens the first screen; what no screen needs before the first frame starts after it.
    void launch();

private:
    void installPhoneLayers(const StandIns &standIns);
    static void registerScreens();
    void followApplicationState();

    QString mPositionReplayFile;
    QZ_WidgetNotifier mNotifier;
    QZ_WidgetNotificationSchedule mSchedule{&mNotifier};
    QZ_OnDemandAudioPlayer mAudio;
    QZ_OnDemandAudioRoute mAudioRoute;
    QZ_OnDemandAudioFilePlayers mFilePlayers;
    QZ_OnDemandAudioRecorder mRecorder;
    QZ_DesktopPhotoSource mPhotos;
    QZ_DesktopCustomerServicePages mServicePages;
    QZ_NetworkManagerWifi mSystemWifi;
    QZ_OnDemandBleCentralSource mBluetoothAdapter;
    QZ_OnDemandMotionSources mMotionSensors;
    // Made once every screen is registered.
    std::unique_ptr<AppDelegate> mDelegate;
};
