#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class AppDelegate;
class QZ_MainViewController;

// The demo's look at the launch: the operator's splash when an earlier run downloaded it, or on a
// first run the guide's first and last pages and its enter button, until the tab bar shows; and
// the home tab's banner with the simulator's ads and the page of the one it shows. A screenshot of the window after each step
// (numbers 20-29); then done() runs.
class QZ_LaunchDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_LaunchDemo(AppDelegate *app, Screenshot screenshot, QObject *parent = nullptr);
    void start(std::function<void()> done);
    void showAds(std::function<void()> done);
    // The launch opened on the splash: a returning user's start.
    bool sawSplash() const { return mSawSplash; }

private:
    void tourGuide();
    void waitForTabs(int attemptsLeft);
    void waitForAds(int attemptsLeft);
    void openAd();
    void waitForAdPage(int attemptsLeft);
    QZ_MainViewController *home() const;

    AppDelegate *mApp;
    Screenshot mScreenshot;
    std::function<void()> mDone;
    bool mSawSplash = false;
};
