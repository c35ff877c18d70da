#pragma once

#include "QZ_KeyWindow.h"
#include "QZ_NavigationController.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_Timing.h"
#include "QZ_WebScreens.h"
#include "QZ_WebViewController.h"

#include <QCoreApplication>
#include <QWidget>
#include <memory>

// A phone-sized key window with a navigation stack whose root is a plain screen, and page screens
// opened through the factory table's web-page entry and pushed on it.
class WebScreenFixture {
public:
    WebScreenFixture()
    {
        QZ_WebScreens::registerScreens();
        mWindow = std::make_unique<QWidget>();
        mWindow->resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
        QZ_KeyWindow::setWindow(mWindow.get());
        mRoot = new QZ_BaseViewController;
        mNavigation = new QZ_NavigationController(mRoot, mWindow.get());
        mNavigation->setGeometry(mWindow->rect());
        mWindow->show();
    }
    ~WebScreenFixture() { QZ_KeyWindow::setWindow(nullptr); }

    QZ_WebViewController *push(const QZ_WebPage &page)
    {
        auto *screen = qobject_cast<QZ_WebViewController *>(QZ_ScreenFactoryTable::shared().createWebPage(page));
        mNavigation->pushViewController(screen);
        settle();
        return screen;
    }

    // Lets queued calls run and released screens go, as the event loop would.
    static void settle()
    {
        QZ_Timing::advance(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget *window() const { return mWindow.get(); }
    QZ_NavigationController *navigation() const { return mNavigation; }
    QZ_BaseViewController *root() const { return mRoot; }

private:
    std::unique_ptr<QWidget> mWindow;
    QZ_BaseViewController *mRoot;
    QZ_NavigationController *mNavigation;
};
