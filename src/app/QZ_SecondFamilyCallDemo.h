#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;
class QZ_DemoSteps;

// The demo's calls with second-family devices: the administrator sets the monitor password of the
// administered device, monitors it (calling, then the device's picture with the clock) and hangs
// up; the device rings the phone and the guardian answers; the other guardian's device asks for
// its password. Screenshots 330-336; then done() runs.
class QZ_SecondFamilyCallDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_SecondFamilyCallDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    void setPassword();
    void monitor();
    void monitorCalling();
    void hangUp(std::function<void()> then);
    void ringThePhone();
    void askOthersPassword();
    void tapOthersMonitor();

    QPointer<QWidget> mWindow;
    Screenshot mScreenshot;
    QZ_DemoSteps *mSteps;
};
