#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;
class QZ_NavigationController;
class QZ_WebViewController;

// The demo's tour of the page screen, every page opened through the screen table's web-page
// entry: a push payload's page (modal), the announcements and one of them after a link (with the
// close button), the user agreement, a partner page under its bottom mask and the English
// agreement shipped as text. A screenshot of the window after each; then done() runs.
class QZ_WebPagesDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_WebPagesDemo(QWidget *window, QZ_NavigationController *tabNavigation, Screenshot screenshot,
                    std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    void pushPayloadPage();
    void announcements();
    void announcementAfterLink();
    void agreement();
    void partnerWithMask();
    void englishAgreement();
    // Pushes a page on the tab's stack, waits for it to load (at most 15 s), saves the shot, runs next.
    void showPushed(const QString &url, const QString &title, int showType, const QString &localFile,
                    const QString &shot, std::function<void()> next);
    // Runs then once ready() holds or the attempts are used up, and the engine has painted.
    void pollUntil(std::function<bool()> ready, int attemptsLeft, std::function<void()> then);
    void whenLoaded(QZ_WebViewController *screen, std::function<void()> then);
    void popToRoot();

    QWidget *mWindow;
    QPointer<QZ_NavigationController> mNavigation;
    Screenshot mScreenshot;
    std::function<void()> mDone;
    QPointer<QZ_WebViewController> mCurrent;
};
