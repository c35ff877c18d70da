#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;
class QZ_ActivityViewController;

// The demo's look at the activity page of the first demo watch, opened through the function
// router (id 14): a week back, where some days reached their target and their stars are lit, then
// today's target panel, then the date panel; then the health screen's sleep and heart-rate tabs
// (id 31). A screenshot of the window after each; then done() runs.
class QZ_ActivityDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_ActivityDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    QZ_ActivityViewController *page() const;
    void later(std::function<void()> step);
    void close();
    void showHealth();

    QPointer<QWidget> mWindow;
    Screenshot mScreenshot;
    std::function<void()> mDone;
};
