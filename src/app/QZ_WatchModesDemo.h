#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

// The demo's look at the first demo watch's mode screens: ring mode, factory reset and time
// calibration (with its picker) through the settings hub's rows, connection mode pushed directly (its row needs "sms" in the version),
// the motion games, collision and strap-drop detection through the function router (ids 7, 9
// and 10). A screenshot of each; then done() runs.
class QZ_WatchModesDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_WatchModesDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    struct Step {
        QString shot;
        std::function<void()> open;
    };
    void run(int index);
    void openFromHub(int settingId);
    void closeFlow();

    QPointer<QWidget> mWindow;
    Screenshot mScreenshot;
    std::function<void()> mDone;
    QList<Step> mSteps;
};
