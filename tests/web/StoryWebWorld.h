/*
 * Builds a shown window around a navigation stack, serves pages from a local host and pushes web
 * screens made by the factory table. setUp() has to succeed before the other helpers are used,
 * because they go through pages, window and navigation directly. tearDown() takes it all down
 * again, after which the same object can be set up for the next test. The lookup helpers count
 * only visible widgets, so covered screens and hidden dialogs stay out of the results.
 */
#pragma once

#include "QZTest.h"
// The simulator's pages behind a phone-sized key window with a navigation stack on which the
// story module's web screens open by name, as the link and the game screens open them.

#include "BTHelper.h"
#include "BTMachineWebviewController.h"
#include "BTPopupDialog.h"
#include "QZTestWorld.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationBar.h"
#include "QZ_NavigationController.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_StoryScreens.h"
#include "QZ_Timing.h"
#include "WebEngineWorld.h"
#include "WindowInput.h"

#include <QLabel>
#include <QVBoxLayout>
#include <memory>
#include <optional>

struct StoryWebWorld {
    // Real page loads on a small machine under the sanitizers.
    static constexpr int kLoadMsecs = QZTest::kEventMsecs;

    // Declared before the window, so that even without tearDown() the window and its views are
    // destroyed before the host that serves them.
    std::unique_ptr<WebEngineWorld> pages;
    std::unique_ptr<QWidget> window;
    // Owned by the window once the layout takes it in; stale after tearDown() until the next
    // setUp().
    QZ_NavigationController *navigation = nullptr;
    QZ_BaseViewController *root = nullptr;

    bool setUp()
    {
        QZTestWorld::reset();
        QZ_StoryScreens::registerScreens();
        pages = std::make_unique<WebEngineWorld>();
        if (!pages->deploy())
            return false;
        window = std::make_unique<QWidget>();
        window->resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
        QZ_KeyWindow::setWindow(window.get());
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        root = new QZ_BaseViewController;
        root->setTitle(QStringLiteral("root"));
        navigation = new QZ_NavigationController(root);
        layout->addWidget(navigation);
        BTHelper::getInstance()->setSelectedNav(navigation);
        window->show();
        // The lookups test isVisible(), which is true only below a shown window.
        return QTest::qWaitForWindowExposed(window.get(), QZTest::kEventMsecs);
    }

    void tearDown()
    {
        // The order matters: the key window is cleared before its widget dies, and deferred
        // deletions run while the page host still exists.
        QZ_KeyWindow::setWindow(nullptr);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pages.reset();
    }

    QString page(const QString &name) const { return pages->page(name); }

    // The sale page as the link opens it: tool bar on, link hidden.
    BTMachineWebviewController *openSale(const QString &url, const QString &title = QStringLiteral("vaz"),
                                         bool showToolBar = true, bool hideLink = true)
    {
        auto *screen = qobject_cast<BTMachineWebviewController *>(QZ_ScreenFactoryTable::shared().createNamedScreen(
            QStringLiteral("BTMachineWebviewController"),
            {{QStringLiteral("url"), url}, {QStringLiteral("title"), title}, {QStringLiteral("hideLink"), hideLink},
             {QStringLiteral("showToolBar"), showToolBar}}));
        // Null when the table gives no screen of this class; nothing is pushed then, and callers
        // check the result.
        if (screen) {
            navigation->pushViewController(screen);
            settle();
        }
        return screen;
    }

    static void settle()
    {
        QZ_Timing::advance(0);
        // Comes second because the calls run just before may release screens with deleteLater().
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static QString pageTitle(BTWebViewController *screen)
    {
        QZ_WebView *view = screen->theWebView()->webView();
        return view ? view->title() : QString();
    }

    QString barTitle() const
    {
        const auto labels = navigation->navigationBar()->findChildren<QLabel *>(QStringLiteral("BTNavTitleLabel"));
        for (QLabel *label : labels)
            if (label->isVisible())
                return label->text();
        return {};
    }

    // A null name matches dialogs of any name, which lets a test check that none is up.
    QList<BTPopupDialog *> dialogs(const QString &name) const
    {
        QList<BTPopupDialog *> shown;
        for (BTPopupDialog *dialog : window->findChildren<BTPopupDialog *>(name))
            if (dialog->isVisible())
                shown << dialog;
        return shown;
    }

    static QStringList texts(QWidget *widget)
    {
        QStringList found;
        for (QLabel *label : widget->findChildren<QLabel *>())
            if (label->isVisible() && !label->text().isEmpty())
                found << label->text();
        return found;
    }

    // A script run in the page, its answer waited for.
    static QVariant run(BTWebViewController *screen, const QString &script)
    {
        // Shared with the callback, because an answer arriving after the wait has timed out would
        // otherwise write to a dead local. A time-out returns an invalid QVariant, whose toInt()
        // is 0, so scripts should answer something else.
        auto answer = std::make_shared<std::optional<QVariant>>();
        screen->theWebView()->webView()->evaluateJavaScript(script, [answer](const QVariant &value) { *answer = value; });
        (void)QTest::qWaitFor([answer] { return answer->has_value(); }, kLoadMsecs);
        return answer->value_or(QVariant());
    }
};
