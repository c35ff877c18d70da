#pragma once

// The watch-setting words of the simulated device server: immediate watch commands (CMD / ACM),
// tariff, ring, connect-mode, SMS-location and auto-answer, silent periods, forbid ranges and
// alarms, tracker settings, work mode (plain and weekly), activity and the health words
// of the *_YN line. Each watch of the server's world gets a settings record: sensible defaults
// under what the world's description sets for it; set requests change it, queries answer from
// it, and push() sends any of the P_ words from it.
//
//   DevServer server;
//   DevServerSettingsWords settings(server);            // installs every word
//   settings.push("P_WORK_MODE", imei);                 // one push frame to every client
//   settings.state(imei).value("ringMode");             // what the watch now holds
//
// A request naming a watch the world does not know is answered with status "1" and a message.
// Wire forms the protocol leaves open are answered as the application reads them: the step target
// query R_G_ACT_CFG carries {"wearerId", "stepsTarget"} as its fourth field, and the sleep history
// MQ_SPS_YN is answered by AMQ_SPS_YN&<status>&<echo>&<JSON>.

#include <QByteArray>
#include <QByteArrayList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>

class DevServer;
struct DevServerFrame;

class DevServerSettingsWords {
public:
    explicit DevServerSettingsWords(DevServer &server);

    // The words push() can build: P_RI, P_CM, P_SMS_LOC, P_AA, P_TARIFFS, P_MUTE_RANGE,
    // P_FORBID_RANGE, P_ALARM_RING, P_TM, P_AUTO_POWER, P_WORK_MODE, P_WORK_MODE_HV,
    // SEND_GAME_STATUS, PM_SLS_YN, PM_RT_YN, PM_SPS_YN.
    static const QStringList &pushWords();
    QByteArray pushPayload(const QString &word, const QString &imei) const;
    void push(const QString &word, const QString &imei);

    // P_TARIFFS follows an accepted Q_TARIFFS after this many milliseconds of QZ_Timing (0: with
    // the reply, kNever: not at all), to the connection that asked.
    static constexpr qint64 kNever = -1;
    void setTariffDelayMs(qint64 delayMs) { mTariffDelayMs = delayMs; }

    // The watch's settings record (created with the defaults on first use).
    QVariantMap state(const QString &imei);

    // CMD: the immediate watch commands.
    QByteArrayList watchCommand(const DevServerFrame &frame);

private:
    bool knows(const QString &imei) const;
    // The defaults overlaid with the settings the world's description gives the watch.
    QVariantMap withWorldSettings(const QString &imei) const;
    QVariantMap &stateRef(const QString &imei);
    QString wearerIdOf(const QString &imei) const;
    QString imeiOfWearer(const QString &wearerId) const;

    QByteArrayList feeAndModes(const DevServerFrame &frame);
    QByteArrayList silentAndAlarms(const DevServerFrame &frame);
    QByteArrayList trackerSettings(const DevServerFrame &frame);
    QByteArrayList workMode(const DevServerFrame &frame);
    QByteArrayList activity(const DevServerFrame &frame);
    QByteArrayList health(const DevServerFrame &frame);

    DevServer &mServer;
    QMap<QString, QVariantMap> mStates;
    qint64 mTariffDelayMs = 0;
    QObject mDelayedPushes; // ends the delayed pushes still waiting when this goes
};
