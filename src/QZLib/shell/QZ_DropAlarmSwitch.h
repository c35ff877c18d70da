#pragma once

#include <QObject>
#include <QVariantMap>

// The home tab's shortcut that turns the current watch's strap-drop alarm on or off: it sends the
// toggle, shows a busy indicator, and on the watch's answer stores the new setting and says so.
// Only the standalone application waits for that answer; a host application takes it itself.
class QZ_DropAlarmSwitch : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kNetHudTimeoutMsecs = 60 * 1000;

    QZ_DropAlarmSwitch();
    ~QZ_DropAlarmSwitch() override;

    // 1 when the toggle of the current watch's drop alarm was sent, 2 otherwise.
    int modifyDropAlertSwitch();
    // The setting sent and not yet answered, {key, value, imei}.
    QVariantMap mNewSetDic() const { return mNewSetDic_; }

private:
    void hideNetHud();

    QVariantMap mNewSetDic_;
    int mNetHud = 0;
};
