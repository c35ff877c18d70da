#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;
class QZ_DemoSteps;
class QZ_BaseViewController;
class QZ_CustomTabbarViewController;
class QZ_NavigationController;

// The demo's tour of the information screens: the news tab and an article from it, the discovery
// tab for the guardian's number, the about page (from the Mine tab), the contact page, the
// complaint page with its query, and the feedback form (function 28) sent and closed by the
// server's reply. A screenshot after each (90-96); then done() runs.
class QZ_InfoPagesDemo : public QObject {
    Q_OBJECT
public:
    using Screenshot = std::function<void(const QString &name)>;

    QZ_InfoPagesDemo(QWidget *window, QZ_CustomTabbarViewController *tabs, Screenshot screenshot,
                     std::function<void()> done, QObject *parent = nullptr);
    void start();

private:
    void openArticle();
    void showDiscovery();
    void openAbout();
    void openContact();
    void openComplaintPage();
    void openFeedbackForm();
    void sendFeedback();

    QZ_NavigationController *tab(int index) const;
    void selectTab(int index);

    QWidget *mWindow;
    QPointer<QZ_CustomTabbarViewController> mTabs;
    Screenshot mScreenshot;
    QZ_DemoSteps *mSteps;
    QPointer<QZ_BaseViewController> mFeedbackForm;
};
