#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

class QZ_CustomTabbarViewController;
class QZ_DemoSteps;

// The demo's accompany mode on the vq71 over the loopback adapter the deployment scripts, from the
// home tab with the vq71 selected: "亲子随行" opens the radar while connecting (no head), then connected (round head, the success
// toast); "后台运行" shows the home grid's connected look; the scripted link drop raises the weak
// alert; the watch comes back and connects again; the live-location screen shows it where the
// phone is, and the watch's signal weakens until the out-of-range alert. A screenshot each
// (200-206); then accompany mode ends quietly and done() runs.
class QZ_AccompanyDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_AccompanyDemo(QWidget *window, QZ_CustomTabbarViewController *tabs, Screenshot screenshot,
                     std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    void openRadar();
    void showConnected();
    void runInBackground();
    void dropLink();
    void showReturn();
    void showPhoneStandIn();
    void goOutOfRange();

    QWidget *mWindow;
    QZ_CustomTabbarViewController *mTabs;
    Screenshot mScreenshot;
    QZ_DemoSteps *mSteps;
    QVariantMap mWatch;
};
