/*
 * Runs one screen at a time against a simulated server and lets a test drive it with window input.
 * start() brings the world up, setUp() logs in and drops what the login left in the records, and
 * tearDown() undoes both the open screens and forced reachability. open() builds a new stack in
 * navigation, which top() and depth() then read.
 */
#pragma once

#include "AppOnDemoWorld.h"
#include "QZ_BaseViewController.h"
#include "QZ_ContactsScreens.h"
#include "QZ_NavigationController.h"
#include "QZ_Reachability.h"
#include "QZ_ScreenFactoryTable.h"
#include "RVZPromptView.h"
#include "WindowInput.h"

#include <QApplication>
#include <QJsonDocument>
#include <QPointer>

// The demo guardian logged in against the simulated demo world, with the family-number screens
// registered; a screen opens above a root screen, so closing it shows as the stack going back to
// one screen.
class FamilyNumbersFixture {
public:
    AppOnDemoWorld app;
    // Turns null when the controller is destroyed, so top() gives null and depth() 0 instead of
    // touching a dead stack.
    QPointer<QZ_NavigationController> navigation;

    bool start() { return app.start(); }
    bool setUp()
    {
        app.setUp();
        QZ_ContactsScreens::registerScreens();
        if (!app.logIn(QStringLiteral("13800000000"), QStringLiteral("demo1234")))
            return false;
        // Frames and alerts of the login are dropped, so later checks see just what the test
        // itself caused.
        app.server.clearReceived();
        app.notifier.clear();
        QWidget *window = QZ_KeyWindow::window();
        // Key clicks reach a focused widget, which needs an active window; setUp() fails if
        // activation takes too long.
        window->activateWindow();
        return QTest::qWaitForWindowActive(window, QZTest::kEventMsecs);
    }
    void tearDown()
    {
        // Screens go while the app's world still stands; deleting null is harmless if none was
        // opened.
        delete navigation.data();
        QZ_Reachability::shared()->setForcedReachable(true);
        app.tearDown();
    }

    static QVariantMap watchOf(const QString &productId)
    {
        // Product ids match regardless of case; no match gives an empty map, whose values read as
        // empty strings.
        for (const QVariant &entry : QZ_GlobalData::shareQZData()->getTotalDeviceArray())
            if (entry.toMap().value("productId").toString().compare(productId, Qt::CaseInsensitive) == 0)
                return entry.toMap();
        return {};
    }

    template<class Screen>
    Screen *open(const QString &name, const QVariantMap &args)
    {
        navigation = new QZ_NavigationController(new QZ_BaseViewController);
        navigation->presentIn(QZ_KeyWindow::window());
        auto *screen = qobject_cast<Screen *>(QZ_ScreenFactoryTable::shared().createNamedScreen(name, args));
        navigation->pushViewController(screen);
        return screen;
    }
    QZ_BaseViewController *top() const
    {
        return navigation && !navigation->viewControllers().isEmpty() ? navigation->viewControllers().last() : nullptr;
    }
    int depth() const { return navigation ? int(navigation->viewControllers().size()) : 0; }

    // The JSON records the server received with the word, in order.
    QVariantList bodiesOf(const QString &word) const
    {
        // A frame whose field 2 is no valid JSON still adds an entry, an invalid QVariant, so the
        // size equals the number of matching frames.
        QVariantList bodies;
        for (const DevServerFrame &frame : app.server.receivedFrames())
            if (frame.word() == word)
                bodies << QJsonDocument::fromJson(frame.field(2, true).toUtf8()).toVariant();
        return bodies;
    }

    static void tapSave(QZ_BaseViewController *screen) { WindowInput::tap(screen->rightBarItems().constFirst()); }
    static void tapBack(QZ_BaseViewController *screen) { WindowInput::tap(screen->leftBarItems().constLast()); }
    // Typed at the window: the focused widget gets the keys.
    static void type(const QString &text)
    {
        // Characters go through toLatin1(), so this types Latin text and digits; Chinese text
        // needs an input method event.
        QWindow *window = QZ_KeyWindow::window()->windowHandle();
        for (QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    }
    // One press removes one character before the cursor, so count must reach the text's length;
    // surplus presses change nothing.
    static void eraseAll(int count = 30)
    {
        for (int i = 0; i < count; ++i)
            QTest::keyClick(QZ_KeyWindow::window()->windowHandle(), Qt::Key_Backspace);
    }
    static QStringList toastsIn(QWidget *screen)
    {
        QStringList texts;
        for (const RVZPromptView *toast : screen->findChildren<RVZPromptView *>())
            texts << toast->info();
        return texts;
    }
};
