#pragma once

#include "CallViewController.h"
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_BaseHttpViewController.h"
#include "QZ_HttpJob.h"
#include "QZ_HxGlobal.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationController.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_Timing.h"
#include "RX27ServiceWorld.h"
#include "WindowInput.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <memory>

// A phone-sized window with a navigation stack on a plain root screen, for opening the second
// family's screens by name as the home tab does and waiting for their requests.
class RX27PhoneWindow {
public:
    std::unique_ptr<QWidget> window;
    QPointer<QZ_NavigationController> base;

    void open()
    {
        window = std::make_unique<QWidget>();
        window->resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
        QZ_KeyWindow::setWindow(window.get());
        base = new QZ_NavigationController(new QZ_BaseViewController, window.get());
        base->setGeometry(window->rect());
        window->show();
        settle();
    }

    void close()
    {
        QZ_KeyWindow::setWindow(nullptr);
        window.reset();
        settle();
    }

    // Replaces the field's text as a user does: tap, select all, delete, then Latin text key by key
    // and Chinese as an input method commits it.
    static void replaceText(QLineEdit *field, const QString &text)
    {
        WindowInput::tap(field);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        const bool latin = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
        if (latin) {
            QTest::keyClicks(field, text);
            return;
        }
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(field, &commit);
    }

    // The call screen the IM link shows; nullptr when none.
    static CallViewController *callScreen()
    {
        return qobject_cast<CallViewController *>(QZ_HxGlobal::shareInstance()->callController());
    }

    static void settle()
    {
        QZ_Timing::advance(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Waits for the screen's request in flight; false when there is none or it did not end.
    static bool waitForSlot(QZ_BaseHttpViewController *screen)
    {
        QZ_HttpJob *job = screen ? screen->mHttpHandler() : nullptr;
        if (!job)
            return false;
        QSignalSpy done(job, &QZ_HttpJob::finished);
        const bool ended = done.wait(QZTest::kEventMsecs);
        settle();
        return ended;
    }

    template <typename Screen>
    Screen *push(const QString &name, const QVariantMap &device, bool wait = true)
    {
        QZ_BaseViewController *screen = QZ_ScreenFactoryTable::shared().createNamedScreen(name, {{"device", device}});
        base->pushViewController(screen);
        settle();
        auto *typed = qobject_cast<Screen *>(screen);
        if (typed && wait)
            waitForSlot(typed);
        return typed;
    }

    static QVariantMap deviceRecord(const RX27ServiceWorld &world, const QString &imei)
    {
        for (const QJsonValue &device : world.service.devicesOf(RX27ServiceWorld::kGuardianUid))
            if (device.toObject().value("imei").toString() == imei)
                return device.toObject().toVariantMap();
        return {};
    }
};
