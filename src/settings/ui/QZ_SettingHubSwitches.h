#pragma once

#include <QObject>

class QZ_SettingHubRequests;
class QZ_SettingSwitch;

// The settings hub's switch rows: allow all calls and the SMS location ask first (an alert the
// guardian confirms), the wrist-flip answer changes at once. A change that is refused or cannot
// go out leaves the switch showing what the cache holds.
class QZ_SettingHubSwitches : public QObject {
    Q_OBJECT
public:
    static constexpr int kAlertTagSmsOn = 1001;
    static constexpr int kAlertTagFnsOn = 1002;
    static constexpr int kAlertTagFnsOff = 1003;

    QZ_SettingHubSwitches(QZ_SettingHubRequests *requests, QObject *parent);

    // The switch of the row with this settings id, set and acting for that row alone.
    void bindSwitch(QZ_SettingSwitch *control, int id, int row, bool on);
    static void removeAllTargets(QZ_SettingSwitch *control);

    void fnsSwitchAction(QZ_SettingSwitch *control);
    void smsSwitchAction(QZ_SettingSwitch *control);
    void paSwitchAction(QZ_SettingSwitch *control);
    void alertViewClickedButtonAtIndex(int tag, int buttonIndex);

signals:
    // The switches go back to what the cache holds.
    void switchesStale();

private:
    void confirm(int tag, const QString &message);

    QZ_SettingHubRequests *mRequests;
};
