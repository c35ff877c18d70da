#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;
class QZ_DeviceSettingViewController;

// The demo's look at the period and schedule editors: through the hub's rows the vq71's silent
// periods (with the time picker slid up), the p3708's alarms and the vq71's sleep period; the
// automatic power screen pushed directly (its row is closed for every model); the health screen
// and the sedentary reminder through function ids 31 and 32. A screenshot of each, then done().
class QZ_ScheduleEditorsDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    // A step for the demo chain: runs this demo, then next.
    static std::function<void()> before(QWidget *window, Screenshot screenshot, std::function<void()> next, QObject *parent);

    QZ_ScheduleEditorsDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    void showAlarms();
    void openHub(const QString &productId, std::function<void()> shown);
    void selectRow(int settingId);
    void popToHub();
    void openRow(int settingId, const QString &shot, std::function<void()> then);
    void openFunction(int functionId, const QString &shot, std::function<void()> then);
    void closeLibScreens();
    void later(std::function<void()> step);
    QZ_DeviceSettingViewController *hub() const;

    QPointer<QWidget> mWindow;
    Screenshot mScreenshot;
    std::function<void()> mDone;
};
