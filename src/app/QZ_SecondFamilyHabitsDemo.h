#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;
class QZ_DemoSteps;
class QZ_MainViewController;
class QZ_NavigationController;
class QZ_RX27HabitSubListViewController;

// The demo's anti-addiction settings and good habits of the second-family device the demo
// guardian administers: the loaded set, the time panel, a save with "设置成功"; the habit
// categories, the editable category, the add screen with a new habit, and a habit sent to the
// device with its toast. Screenshots 270-276; then done() runs.
class QZ_SecondFamilyHabitsDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_SecondFamilyHabitsDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    void showTimePanel();
    void save();
    void openHabits();
    void openEditableCategory();
    void addHabit();
    void sendHabit(QZ_RX27HabitSubListViewController *habits);

    bool toastShows() const;

    QPointer<QWidget> mWindow;
    Screenshot mScreenshot;
    QZ_DemoSteps *mSteps;
};
