#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;
class QZ_CustomTabbarViewController;
class QZ_DemoSteps;
class QZ_LocationViewController;

// The demo's tour of the live location screen, opened by the home tab's "定位": the watch with its
// pin, circle and address (100), a refresh's progress bar (101), the phone replayed from the NMEA
// walk (102), all watches (103) and a pin's open callout (104); then the wearer slide list of the
// SDK host mode, open (105). Then done() runs.
class QZ_LiveLocationDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_LiveLocationDemo(QWidget *window, QZ_CustomTabbarViewController *tabs, Screenshot screenshot,
                        std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    void openFromHomeTab();
    void refresh();
    void phoneMode();
    void allWatches();
    void callout();
    void slideList();
    void close();
    void shoot(const QString &name);

    QZ_LocationViewController *screen() const;
    bool tilesShown() const;

    QPointer<QWidget> mWindow;
    QPointer<QZ_CustomTabbarViewController> mTabs;
    Screenshot mScreenshot;
    QZ_DemoSteps *mSteps;
};
