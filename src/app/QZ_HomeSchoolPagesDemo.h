#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QZ_DemoSteps;

// The demo's home-school pages: function 12 on the vq71 (the main page, complete and on, with its
// latest event), the time-set page with its picker up and its weekday sheet, the event list over
// three days, and a save of the times that the redrawn main page confirms with "保存成功".
class QZ_HomeSchoolPagesDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_HomeSchoolPagesDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    void showTimeSet();
    void showWeekdays();
    void saveTimes();
    void showEvents();
    void closeFlow();

    QWidget *mWindow;
    Screenshot mScreenshot;
    QZ_DemoSteps *mSteps;
};
