#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QZ_DemoSteps;

// The demo's story toy: the link started while the sound plays on the phone (the Bluetooth
// dialog), then again once the toy is the sound output (the waiting dialog and its animation,
// then "蓝牙连接成功"). A screenshot of each; then done() runs.
class QZ_StoryToyDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_StoryToyDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    void connectWithTheToyAsOutput();
    void showConnected();

    QWidget *mWindow;
    Screenshot mScreenshot;
    QZ_DemoSteps *mSteps;
};
