#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;
class QZ_DemoSteps;
class QZ_NavigationController;

// The demo's older home-school reminder screens: the status screen, opened by name, of the vq71
// that has no reminder (the hint, the switch disabled); then the vq18w's: its settings filled
// through the place picker, a time picker and the weekday sheet (Monday to Friday), saved, and the
// status screen after "保存成功"; then its switch off and on again. A screenshot of each.
class QZ_ArrivalMarkReminderDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_ArrivalMarkReminderDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    void openStatus(const QString &productId, std::function<void()> then);
    void closeStatus();
    void showUnset();
    void showSettings();
    void pickHome();
    void pickTime();
    void pickDays();
    void save();
    void switchOffAndOn();

    QWidget *mWindow;
    Screenshot mScreenshot;
    QZ_DemoSteps *mSteps;
    QPointer<QZ_NavigationController> mFlow;
};
