#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;
class QZ_MainViewController;

// The demo's look at the home tab: logged out (the guide, then the placeholders and the login
// button, and the Mine tab a visitor sees), and logged in (the watches' tabs with the first watch's
// grid, then the story toy's page). A screenshot of the window after each step; then done() runs.
class QZ_HomeTabDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_HomeTabDemo(QWidget *window, Screenshot screenshot, QObject *parent = nullptr);
    void showLoggedOut(std::function<void()> done);
    void showLoggedIn(std::function<void()> done);

private:
    // The banner after a drag, then the story toy's tab and the add-device sheet.
    void showStoryToyTab(std::function<void()> done);
    QZ_MainViewController *home() const;
    // Runs the step after the window has painted.
    void later(std::function<void()> step);
    void selectTab(int index);
    // A tap on an item of the root tab bar; -1 is the last (Mine).
    void tapRootTab(int index);

    QPointer<QWidget> mWindow;
    Screenshot mScreenshot;
};
