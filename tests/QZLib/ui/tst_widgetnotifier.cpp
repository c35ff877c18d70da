/*
 * Exercises the widget notifier's alerts, toasts, busy indicators, local notifications and badge
 * number against a bare key window. Most cases give the notifier a desktop object on an
 * unconnected D-Bus connection, so posted notifications end up in its record, where they can be
 * read back. The bus cases start a dbus-daemon of their own, put the fake service on one
 * connection and the notifier's desktop object on another, and wait for the delivered signal
 * before reading what the service received. Waiting is done with passTime in steps that land on
 * either side of a deadline.
 */
#include "QZTest.h"
#include "QZ_BaseViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_BusyIndicatorView.h"
#include "QZ_Clock.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_DesktopNotifications.h"
#include "QZTestWorld.h"
#include "QZ_CardAnimation.h"
#include "QZ_WidgetNotifier.h"
#include "RVZPromptView.h"
#include "ViewTestSupport.h"

#include <QDBusConnection>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace ViewTestSupport;

// Stands in for the desktop's notification service on a private bus.
class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Plain text only by default; a test that wants markup has to replace this before the notifier
    // asks.
    QStringList capabilities{"body"};
    QStringList summaries;
    QStringList bodies;
public slots:
    QStringList GetCapabilities() { return capabilities; }
    // QtDBus finds the slot by its parameter types, so these must keep matching the call's
    // signature even where the value is unused. The returned id is the count after appending: 1
    // for the first notification, never 0.
    uint Notify(const QString &, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &, const QVariantMap &, int)
    {
        summaries << summary;
        bodies << body;
        return uint(summaries.size());
    }
};

class TstWidgetNotifier : public QObject {
    Q_OBJECT
    // A bus of our own: the desktop's bus, if any, is never touched.
    QZ_DesktopNotifications *desktopWithoutService() { return new QZ_DesktopNotifications(QDBusConnection(QString()), this); }

private slots:
    // Qt Test runs this before each test function and each data row.
    void init() { QZTestWorld::reset(); }

    void alertIsACardAndAnswersLater()
    {
        auto window = makeKeyWindow();
        QZ_WidgetNotifier notifier(desktopWithoutService());
        // No button has index -1, so it stands for "not answered yet".
        int answered = -1;
        notifier.showAlert("温馨提示", "手表不在线", {"取消", "确定"}, [&](int index) { answered = index; });
        QCOMPARE(answered, -1); // nothing blocks
        auto alerts = window->findChildren<QZ_CustomTitleAlertView *>();
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first()->buttons().size(), 2);
        // Buttons follow the order of the titles, so index 1 is the second one, and the callback
        // has run by the time the click returns.
        QTest::mouseClick(alerts.first()->buttons().at(1), Qt::LeftButton);
        QCOMPARE(answered, 1);
        // The QPointer turns null when the card is deleted, which a raw pointer could not show.
        // The answer comes with the click, the deletion only after the shrink animation.
        QPointer<QZ_CustomTitleAlertView> alert = alerts.first();
        passTime(QZ_CardAnimation::kShrinkMsecs);
        QVERIFY(!alert);
    }

    void toastIsGoneAfterTwoAndAHalfSeconds()
    {
        auto window = makeKeyWindow();
        QZ_WidgetNotifier notifier(desktopWithoutService());
        notifier.showToast("设置成功");
        auto toasts = window->findChildren<RVZPromptView *>();
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first()->info(), QString("设置成功"));
        QPointer<RVZPromptView> toast = toasts.first();
        // Checks both sides of the limit: at 2499 ms the toast is still there, and one more
        // millisecond deletes it.
        passTime(2500 - 1);
        QVERIFY(toast);
        passTime(1);
        QVERIFY(!toast);
    }

    // A toast tells about the screen that raised it: a screen pushed over it, or its own pop, takes
    // it away at once; the next screen's toast is its own.
    void toastGoesWithTheScreenThatRaisedIt()
    {
        auto window = makeKeyWindow();
        QZ_WidgetNotifier notifier(desktopWithoutService());
        auto *first = new QZ_BaseViewController;
        auto *navigation = new QZ_NavigationController(first, window.get());
        navigation->setGeometry(window->rect());
        navigation->show();
        auto *next = new QPushButton("下一步", first);
        next->setGeometry(20, 100, 120, 44);
        next->show();
        QPointer<QZ_BaseViewController> second;
        // With the navigation controller as context, the connection ends with it. The lambda
        // captures locals by reference, so it may only run while this test function is active.
        connect(next, &QPushButton::clicked, navigation, [&] {
            second = new QZ_BaseViewController;
            auto *back = new QPushButton("返回", second);
            back->setGeometry(20, 100, 120, 44);
            connect(back, &QPushButton::clicked, navigation, &QZ_NavigationController::popViewController);
            navigation->pushViewController(second);
        });
        // The taps below go through the native window handle, so the window has to be exposed
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Clicks at the button's position in the window instead of on the button itself, so Qt's
        // own hit testing picks the receiver and anything lying on top would take the click. A
        // text that no visible button carries clicks nothing, and the check after the tap then
        // fails.
        const auto tap = [&](const QString &text) {
            for (QPushButton *button : window->findChildren<QPushButton *>())
                if (button->isVisible() && button->text() == text)
                    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, button->mapTo(window.get(), button->rect().center()));
            // Objects released with deleteLater would otherwise linger, since the test does not
            // return to an event loop between taps.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };

        notifier.showToast("已保存");
        QPointer<RVZPromptView> toast = window->findChild<RVZPromptView *>();
        QVERIFY(toast && toast->screen() == first);
        tap("下一步");
        QVERIFY(second && second->isVisible());
        // Hidden or already deleted both count as gone.
        QVERIFY(!toast || !toast->isVisible());

        notifier.showToast("设置成功");
        // Looks at visible toasts only, because the first one may still exist as a hidden child.
        QList<RVZPromptView *> shown = visibleChildren<RVZPromptView>(window.get());
        QCOMPARE(shown.size(), 1);
        toast = shown.first();
        QCOMPARE(toast->screen(), second.data());
        passTime(RVZPromptView::kFadeInMsecs);
        // Showing that the toast is still up just before the pop ties its disappearance to the pop
        // and not to its own time running out.
        QVERIFY(toast && toast->isVisible()); // its own screen still shows
        tap("返回");
        QVERIFY(!toast || !toast->isVisible());
        QVERIFY(visibleChildren<RVZPromptView>(window.get()).isEmpty());
    }

    void busyIndicatorHidesOnRequestOrAfterItsTimeout()
    {
        auto window = makeKeyWindow();
        QZ_WidgetNotifier notifier(desktopWithoutService());
        // A time-out of 0 means none: this indicator stays until hideBusy is called with its id,
        // while the other one goes by itself after 10 s.
        const int kept = notifier.showBusy("加载中...", 0);
        const int timed = notifier.showBusy("请稍候", 10000);
        QCOMPARE(visibleChildren<QZ_BusyIndicatorView>(window.get()).size(), 2);
        passTime(10000 + QZ_BusyIndicatorView::kAnimationMsecs); // its time-out, then its fade
        QCOMPARE(visibleChildren<QZ_BusyIndicatorView>(window.get()).size(), 1);
        QCOMPARE(visibleChildren<QZ_BusyIndicatorView>(window.get()).first()->labelText(), QString("加载中..."));
        notifier.hideBusy(kept);
        notifier.hideBusy(timed); // already gone: nothing happens
        passTime(QZ_BusyIndicatorView::kAnimationMsecs);
        // Uses findChildren, not visibleChildren: the views must be deleted, not merely hidden.
        QVERIFY(window->findChildren<QZ_BusyIndicatorView *>().isEmpty());
    }

    void localNotificationWithoutServiceIsRecorded()
    {
        QZ_WidgetNotifier notifier(desktopWithoutService());
        QVERIFY(!notifier.desktopNotifications()->serviceAvailable());
        // The last empty field is the fire date; without one the notification goes out at once.
        notifier.postLocalNotification({"宝贝已到校", "小明 08:05 到达学校", {}, {}, {}});
        QCOMPARE(notifier.desktopNotifications()->recorded().size(), 1);
        QCOMPARE(notifier.desktopNotifications()->recorded().first().body, QString("小明 08:05 到达学校"));
    }

    void scheduledNotificationWaitsForItsFireDate()
    {
        // With the clock fixed at 08:00:00, the fire date below is exactly 08:01:00.
        QZ_Clock::setFixedNow(QDateTime(QDate(2026, 12, 13), QTime(8, 0)));
        QZ_WidgetNotifier notifier(desktopWithoutService());
        // The trailing 2 is the badge number. It is applied when the notification fires, not when
        // it is scheduled, so the badge reads 0 until then.
        QZ_LocalNotification later{"闹钟", "起床", {}, {}, QZ_Clock::now().addSecs(60), 2};
        notifier.postLocalNotification(later);
        QCOMPARE(notifier.scheduledLocalNotificationCount(), 1);
        QVERIFY(notifier.desktopNotifications()->recorded().isEmpty());
        QCOMPARE(notifier.applicationIconBadgeNumber(), 0);
        // Nothing may happen at 59,999 ms; the next millisecond delivers the notification, empties
        // the schedule and sets the badge.
        passTime(60 * 1000 - 1);
        QVERIFY(notifier.desktopNotifications()->recorded().isEmpty());
        passTime(1);
        QCOMPARE(notifier.desktopNotifications()->recorded().size(), 1);
        QCOMPARE(notifier.scheduledLocalNotificationCount(), 0);
        QCOMPARE(notifier.applicationIconBadgeNumber(), 2);

        notifier.postLocalNotification({"闹钟", "再起床", {}, {}, QZ_Clock::now().addSecs(60), 3});
        notifier.cancelAllLocalNotifications();
        // Twice the delay of the cancelled notification, so it would have fired by now; the record
        // keeps its single entry.
        passTime(120 * 1000);
        QCOMPARE(notifier.desktopNotifications()->recorded().size(), 1);
    }

    void badgeNumberIsKeptAndNeverNegative()
    {
        QZ_WidgetNotifier notifier(desktopWithoutService());
        QCOMPARE(notifier.applicationIconBadgeNumber(), 0);
        notifier.setApplicationIconBadgeNumber(3);
        QCOMPARE(notifier.applicationIconBadgeNumber(), 3);
        // A negative number is stored as 0 and not ignored: the badge drops from 3 to 0.
        notifier.setApplicationIconBadgeNumber(-1);
        QCOMPARE(notifier.applicationIconBadgeNumber(), 0);
    }

    void localNotificationGoesToTheServiceOnTheBus()
    {
        // Declared first so that it is destroyed last, after the service and the desktop object
        // that use its connections.
        PrivateBus bus;
        if (!bus.start())
            QSKIP("dbus-daemon is not installed or does not start");
        FakeNotificationService service;
        QVERIFY(bus.registerService(&service));
        {
            QZ_DesktopNotifications desktop(bus.client());
            QZ_WidgetNotifier notifier(&desktop);
            QVERIFY(desktop.serviceAvailable());
            // The spy must exist before the post, or an early signal would be missed.
            QSignalSpy delivered(&desktop, &QZ_DesktopNotifications::delivered);
            notifier.postLocalNotification({"电子围栏报警", "小明离开了学校", {}, {}, {}});
            // The fake service lives in this same thread, so the event loop has to spin for its
            // slots to run and its reply to travel back.
            QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 1, QZTest::kEventMsecs);
            QCOMPARE(service.summaries, QStringList{"电子围栏报警"});
            QCOMPARE(service.bodies, QStringList{"小明离开了学校"});
            // A notification the service has taken does not also go into the record.
            QVERIFY(desktop.recorded().isEmpty());
        }
    }

    // A watch name is the peer's text: where the service draws markup it must arrive escaped.
    void peerTextReachesTheServiceAsText_data()
    {
        QTest::addColumn<QStringList>("capabilities");
        QTest::addColumn<QString>("expectedBody");
        const QString body = peerBody();
        // Escaping turns "<b>" into "&lt;b&gt;", so the service draws the characters instead of
        // obeying the tag.
        QTest::newRow("service draws markup and images") << QStringList{"body", "body-markup", "body-images"}
                                                         << body.toHtmlEscaped();
        // Without markup support the body must arrive unchanged, as entities would be shown
        // literally.
        QTest::newRow("service draws plain text only") << QStringList{"body"} << body;
    }

    void peerTextReachesTheServiceAsText()
    {
        QFETCH(QStringList, capabilities);
        QFETCH(QString, expectedBody);
        PrivateBus bus;
        if (!bus.start())
            QSKIP("dbus-daemon is not installed or does not start");
        FakeNotificationService service;
        // Has to be set before the first post, which depends on the service's answer about its
        // capabilities.
        service.capabilities = capabilities;
        QVERIFY(bus.registerService(&service));
        {
            QZ_DesktopNotifications desktop(bus.client());
            QZ_WidgetNotifier notifier(&desktop);
            QSignalSpy delivered(&desktop, &QZ_DesktopNotifications::delivered);
            // Two at once: the second waits for the same answer about the service's capabilities.
            notifier.postLocalNotification({"到达提醒", peerBody(), {}, {}, {}});
            notifier.postLocalNotification({"到达提醒", peerBody(), {}, {}, {}});
            QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 2, QZTest::kEventMsecs);
            QCOMPARE(service.bodies, QStringList({expectedBody, expectedBody}));
            // Checks the rule itself, apart from the expected string. The plain-text row is left
            // out because its body rightly contains "<".
            if (capabilities.contains("body-markup"))
                for (const QString &received : service.bodies)
                    QVERIFY2(!received.contains('<'), qPrintable(received));
        }
    }

private:
    // Mixes a bold tag, a link and an image from a local file into ordinary text, so each kind of
    // markup is covered.
    static QString peerBody()
    {
        return QStringLiteral("<b>小明</b><a href=\"https://example.invalid/\">点我</a><img src=\"file:///etc/passwd\"/> 08:05 到达学校");
    }

    // A session bus of the test's own, with the fake service's and the notifier's connections.
    class PrivateBus {
    public:
        // Connection names are shared by the whole process. Unless both are dropped here, the next
        // PrivateBus would be handed the old connections to a daemon that has ended.
        ~PrivateBus()
        {
            QDBusConnection::disconnectFromBus("notifier-client");
            QDBusConnection::disconnectFromBus("fake-notifications");
            if (mDaemon.state() != QProcess::NotRunning) {
                mDaemon.terminate();
                mDaemon.waitForFinished(5000);
            }
        }
        // Returns false when the program is missing, the directory is invalid, or the daemon does
        // not start, print its address or accept a connection; callers then skip.
        bool start()
        {
            const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
            if (daemon.isEmpty() || !mDir.isValid())
                return false;
            // With --nofork the daemon stays the child that mDaemon can terminate, and
            // --print-address=1 writes its address to standard output, which is read below.
            mDaemon.start(daemon, {"--session", "--nofork", "--print-address=1", "--address=unix:path=" + mDir.filePath("bus")});
            if (!mDaemon.waitForStarted(5000))
                return false;
            // Output may arrive in pieces, so wait for a whole line.
            while (!mDaemon.canReadLine())
                if (!mDaemon.waitForReadyRead(QZTest::kEventMsecs))
                    return false;
            mAddress = QString::fromUtf8(mDaemon.readLine()).trimmed();
            return QDBusConnection::connectToBus(mAddress, "fake-notifications").isConnected();
        }
        bool registerService(QObject *service)
        {
            // The name already exists from start(), so this returns that open connection and makes
            // no new one.
            QDBusConnection serviceSide = QDBusConnection::connectToBus(mAddress, "fake-notifications");
            // The object is exported before the name is claimed, so whoever sees the name finds
            // the object ready.
            return serviceSide.registerObject("/org/freedesktop/Notifications", service, QDBusConnection::ExportAllSlots)
                   && serviceSide.registerService("org.freedesktop.Notifications");
        }
        // A separate name gives a separate connection, so calls pass through the daemon as they
        // would from another program.
        QDBusConnection client() const { return QDBusConnection::connectToBus(mAddress, "notifier-client"); }

    private:
        // Declared before the process so that it is removed after it: the daemon's socket lies in
        // this directory.
        QTemporaryDir mDir;
        QProcess mDaemon;
        QString mAddress;
    };
};

// The Q_OBJECT classes are defined in this source file, so moc's output has to be included after
// them.
QZ_TEST_REGISTER(TstWidgetNotifier)
#include "tst_widgetnotifier.moc"
