#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

class QZ_DemoSteps;

// The demo's watch firmware update on the vq71 over the loopback adapter the deployment scripts:
// the settings hub's row "手表固件升级", whose check and download open the idle update page; the
// first press restarts the watch into its boot loader and ends with the feedback alert; the second
// sends the image (shown mid-way) and ends with the success alert. A screenshot each (240-244);
// then done() runs.
class QZ_FirmwareUpdateDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_FirmwareUpdateDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    void openRow();
    void firstPress();
    void secondPress();
    void showSuccess();
    void closeHub();

    QWidget *mWindow;
    Screenshot mScreenshot;
    QZ_DemoSteps *mSteps;
    QVariantMap mWatch;
};
