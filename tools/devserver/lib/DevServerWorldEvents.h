#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class DevServer;
class DevServerAccountWords;
class DevServerLatestDataWords;
class QZ_Timer;

// The server's own events in its world, each one switchable, each heard by the guardians of the
// watch it is about:
//   Moving     each watch with a route steps to its next point every route period (the world's
//              "periodSeconds", or setPeriodMs for all) and its report goes out as a TLD push;
//   FenceAlarm a step that crosses the watch's fence pushes P_ALERT_MSG {imei, content,
//              occurrenceTime};
//   BatteryFall each step lowers the battery in the report's status text by the route's
//              "batteryDropPerStep" (never below 0).
// The timers run on QZ_Timing: on virtual time in tests, on real time in the standalone simulator.
// The one-off events a test or the control channel raises:
//   changeSim(imei, number)       the watch's SIM number changes: TRACKER_CHANGED_SIM
//   removeMember(login, imei)     the guardian loses the watch: P_WADC action 1 to that guardian
//   makeAdministrator(login, imei) the guardian administers the watch: P_WADC action 2
//   reportBattery(imei, percent)  the watch reports now with its battery at percent: a TLD push
//   reportStrap(imei, takenOff)   the watch reports now with its strap off the wrist, or back on
//   moveTo(imei, lat, lon)        the watch reports now from this position (a fence it crosses
//                                 alarms as on a step)
//   pressSos(imei)                the watch's SOS key: its notice (P_TRACKER_NOTICE_TO_MEMBER) at
//                                 once, stamped now, placed where the watch last reported
//   setOffline(imei, true)        requests that must reach the watch are answered W001 (a watch
//                                 command: ACM with status "2") until it is back
class DevServerWorldEvents : public QObject {
    Q_OBJECT
public:
    enum class Event { Moving, FenceAlarm, BatteryFall };

    DevServerWorldEvents(DevServer &server, DevServerAccountWords &accounts, DevServerLatestDataWords &latestData);
    ~DevServerWorldEvents() override;

    void setEnabled(Event event, bool on);
    bool isEnabled(Event event) const { return !mOff.contains(int(event)); }
    // Every watch steps on this period instead of its route's own; 0 goes back to the routes'.
    void setPeriodMs(qint64 periodMs);
    // One step of the watch along its route, at once (what its timer does).
    void step(const QString &imei);

    void changeSim(const QString &imei, const QString &number);
    void reportBattery(const QString &imei, int percent);
    void reportStrap(const QString &imei, bool takenOff);
    void moveTo(const QString &imei, double lat, double lon);
    void pressSos(const QString &imei);
    bool removeMember(const QString &loginName, const QString &imei);
    bool makeAdministrator(const QString &loginName, const QString &imei);
    void setOffline(const QString &imei, bool offline);
    bool isOffline(const QString &imei) const { return mOffline.contains(imei); }

private:
    void restartTimers();
    // The watch's report changed in place, kept and pushed at once (an offline watch reports nothing).
    void reportNow(const QString &imei, const std::function<QVariantMap(QVariantMap)> &change);
    qint64 periodOf(const QString &imei) const;
    // The report at a new position with the battery lower by batteryDrop, kept and pushed, and the
    // fence alarm when it crossed the fence.
    void reportFrom(const QString &imei, double lat, double lon, int batteryDrop);
    void pushMembership(const QString &loginName, int action, const QString &imei, const QString &desc);
    // To every connection of a guardian the watch is bound to; no one else hears of it.
    void pushToGuardiansOf(const QString &imei, const QByteArray &payload);
    // Requests about an offline watch that must reach it: the W001 (or ACM "2") answer, else nothing.
    QByteArray offlineAnswer(const QString &word, const QByteArray &payload) const;

    DevServer &mServer;
    DevServerAccountWords &mAccounts;
    DevServerLatestDataWords &mLatestData;
    QHash<QString, QZ_Timer *> mTimers;
    QHash<QString, int> mRouteIndex;
    QSet<int> mOff; // the events switched off
    QSet<QString> mOffline;
    qint64 mPeriodMs = 0;
};
