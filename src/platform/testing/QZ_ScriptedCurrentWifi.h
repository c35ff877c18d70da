#pragma once

#include "QZ_CurrentWifi.h"

// The phone's WiFi as a test or the demo sets it: every question is answered on the next turn of
// the event loop with the network joined at that moment, and counted.
class QZ_ScriptedCurrentWifi : public QZ_CurrentWifi {
    Q_OBJECT
public:
    using QZ_CurrentWifi::QZ_CurrentWifi;

    // "BSSID/SSID" as the demo's command line gives it; nothing joined for a text without "/".
    static std::optional<QZ_WifiNetwork> networkOf(const QString &text);

    void join(const QZ_WifiNetwork &network) { mNetwork = network; }
    void leave() { mNetwork.reset(); }
    const std::optional<QZ_WifiNetwork> &network() const { return mNetwork; }
    int questions() const { return mQuestions; }
    void clearQuestions() { mQuestions = 0; }

    void currentNetwork(QObject *context, Answer answer) override;

private:
    std::optional<QZ_WifiNetwork> mNetwork;
    int mQuestions = 0;
};
