#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;
class QZ_NavigationController;

// The demo's tour of the location screens the router opens for the first demo watch: its history
// with the first point's address and with the day picker open (49, 74), continuous location with
// the weekday sheet and after a save (75, 76), and the location mode before and after a save
// (77, 78); then done() runs.
class QZ_LocationDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_LocationDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    void history();
    void continuousLocation();
    void locationMode();
    void finish();
    // Opens the function for the first demo watch through the router; nullptr when it opened nothing.
    QZ_NavigationController *open(int functionId);
    void close();
    void after(int msecs, std::function<void()> step);
    // Runs then once the test holds (at most attempts polls), and the window had time to paint.
    void when(std::function<bool()> test, std::function<void()> then, int attempts = 50);

    QPointer<QWidget> mWindow;
    Screenshot mScreenshot;
    std::function<void()> mDone;
};
