#pragma once

#include "QZTestWorld.h"
#include "QZ_BaseViewController.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationController.h"
#include "QZ_ScriptedWebView.h"
#include "QZ_Timing.h"
#include "QZ_WebScreens.h"
#include "QZ_WebViewController.h"

#include <QCoreApplication>
#include <QWidget>
#include <memory>

// A phone-sized key window holding one navigation stack whose root is the screen under test, with
// scripted web views (their loads and taps played by the test) and the page screen registered for
// the links the screen pushes. hide()/show() of the stack leaves and re-enters the tab.
class InfoScreenFixture {
public:
    explicit InfoScreenFixture(QZ_BaseViewController *root)
    {
        QZ_ScriptedWebView::installAsMaker();
        QZ_WebScreens::registerScreens();
        mWindow = std::make_unique<QWidget>();
        mWindow->resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
        QZ_KeyWindow::setWindow(mWindow.get());
        mNavigation = new QZ_NavigationController(root, mWindow.get());
        mNavigation->setGeometry(mWindow->rect());
        mWindow->show();
        settle();
    }
    ~InfoScreenFixture() { QZ_KeyWindow::setWindow(nullptr); }

    // Leaves the tab and comes back.
    void reappear()
    {
        mNavigation->hide();
        settle();
        mNavigation->show();
        settle();
    }

    // The root's own page view.
    static QZ_ScriptedWebView *rootPage(QZ_WebView *view) { return QZ_ScriptedWebView::behind(view); }

    QZ_WebViewController *pushedPage() const
    {
        return qobject_cast<QZ_WebViewController *>(mNavigation->topViewController());
    }

    static void settle()
    {
        QZ_Timing::advance(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QZ_NavigationController *navigation() const { return mNavigation; }

private:
    std::unique_ptr<QWidget> mWindow;
    QZ_NavigationController *mNavigation;
};
