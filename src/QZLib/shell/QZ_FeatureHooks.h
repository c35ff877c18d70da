#pragma once

#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <functional>

// What the start-up, life-cycle, router, logout and customer-hook paths need of later features: the
// Bluetooth accompany engine, the voice manager and the second device
// family. Each feature installs its operations at start-up into the shared set; an operation left
// empty is skipped, and a query left empty answers "nothing there".
struct QZ_FeatureHooks {
    static QZ_FeatureHooks &shared();

    // Bluetooth accompany engine
    std::function<void()> hangUpDistanceScan;
    std::function<void()> activateDistanceScan;
    std::function<void()> resetScanData;
    std::function<int(const QVariantMap &device)> onConnectBTWithInfo;
    std::function<int(const QString &imei)> getCurBlueToothInitState; // 0 off, 1 connecting, 2 connected

    // Voice chat: received, unplayed messages of a watch
    std::function<int(const QString &imei, const QString &wearId)> getUnreadMsgCount;
    // Converts an AMR file of the voice folder; the name of the WAV file written beside it.
    std::function<QString(const QString &amrName)> amrToWav;
    // Sends a WAV file of the voice folder as a voice message of the watch chat.
    std::function<void(const QString &imei, const QString &wavName, const QString &voiceId, int seconds)> sendVoiceTo;

    // Home-school reminder switch of a watch
    std::function<bool(const QString &imei)> getDeviceHSMinderSwh;

    // Second device family
    std::function<void(QWidget *root)> rx27DidFinishLaunching;
    std::function<void()> rx27DidEnterBackground;
    std::function<void()> rx27WillEnterForeground;
    std::function<void()> rx27WillTerminate;
    std::function<void()> logoutForRX27;
    std::function<void()> emobLogout;
    std::function<void()> loadRX27Array;
    std::function<void()> reLoginEmob;
};
