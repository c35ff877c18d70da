#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;
class QZ_DemoSteps;
class QZ_BaseViewController;
class QZ_CustomTabbarViewController;
class QZ_MineViewController;
class QZ_NavigationController;

// The demo's tour of the Mine tab, logged in as the demo guardian: the simulator pushes a notice
// (the unread marker), then personal information in view and edit mode (a nickname saved), the
// mobile number change counting down and done, the password change, the map choice (Google Maps:
// the guardian logs in again and the simulator's control channel reports the login line's
// provider; then back to AMap), the clear-cache question and the logout question (both
// cancelled). Screenshots 30-39a; then done() runs.
class QZ_MineTabDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_MineTabDemo(QWidget *window, QZ_CustomTabbarViewController *tabs, Screenshot screenshot,
                   std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    void showMineTab();
    void openPersonalInfo();
    void editAndSave();
    void changeNumber();
    void confirmNumber();
    void openPasswordChange();
    void chooseGoogleMaps();
    void askProvider(int attemptsLeft);
    void chooseAMapAgain();
    void askToCleanCache();
    void askToLogOut();

    QZ_MineViewController *mine() const;
    QZ_NavigationController *mineFlow() const;
    QZ_BaseViewController *top() const;
    void tapRow(int rowId);

    QPointer<QWidget> mWindow;
    QPointer<QZ_CustomTabbarViewController> mTabs;
    Screenshot mScreenshot;
    QZ_DemoSteps *mSteps;
    QString mGuardian; // the login the tour began with
    QString mPassword;
};
