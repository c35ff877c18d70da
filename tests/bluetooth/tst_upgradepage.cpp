#include "DfuFixture.h"
#include "QZTest.h"
#include "QZ_BlueToothEngine.h"
#include "QZ_BluetoothScreens.h"
#include "QZ_Clock.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationController.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_WatchUpgradeDetailViewController.h"
#include "WindowInput.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimeZone>

// The upgrade page as the hub opens it, pressed on the window: the start button, the percent and
// bar through a transfer, the log, the success alert and leaving during a run.
class TstUpgradePage : public QObject {
    Q_OBJECT

    DfuFixture mFixture;
    std::unique_ptr<QWidget> mWindow;
    QPointer<QZ_NavigationController> mNavigation;
    QPointer<QZ_WatchUpgradeDetailViewController> mPage;

    void open()
    {
        mPage = qobject_cast<QZ_WatchUpgradeDetailViewController *>(
            QZ_ScreenFactoryTable::shared().createNamedScreen(QStringLiteral("QZ_WatchUpgradeDetailViewController"), {}));
        QVERIFY(mPage);
        mNavigation->pushViewController(mPage);
        QCoreApplication::processEvents();
    }
    QStringList log() const
    {
        QStringList entries;
        for (const QString &line : mPage->infoTextView()->toPlainText().split('\n'))
            entries.append(line.section(QStringLiteral("--"), 1));
        return entries;
    }
    QStringList alerts() const { return QZTestWorld::notifier().textsOfKind(QStringLiteral("alert")); }
    void tapBack() { WindowInput::tap(mPage->leftBarItems().value(0)); }
    int state() const { return mFixture.manager->model(); }
    // The page is off the stack (and released later).
    bool left() const { return mNavigation->viewControllers().size() == 1; }

private slots:
    void init()
    {
        QVERIFY(mFixture.setUp(3000));
        QZ_BluetoothScreens::registerScreens();
        mWindow = std::make_unique<QWidget>();
        mWindow->resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
        QZ_KeyWindow::setWindow(mWindow.get());
        mWindow->show();
        mNavigation = new QZ_NavigationController(new QZ_BaseViewController);
        mNavigation->presentIn(mWindow.get());
    }
    void cleanup()
    {
        delete mNavigation.data();
        QZ_KeyWindow::setWindow(nullptr);
        mWindow.reset();
        QZ_BlueToothEngine::destroyShareQZBlueTooth();
        mFixture.tearDown();
        QZ_Clock::reset();
    }

    // Two presses: the feedback alert after the first, the transfer and the success after the
    // second; the page shows 100 % and "升级成功" only once the boot loader has let go.
    void twoPressesUpdateTheWatch()
    {
        open();
        QVERIFY(mPage->upgradeButton()->isEnabled());
        QCOMPARE(mPage->progressLabel()->text(), "0 %");
        WindowInput::tap(mPage->upgradeButton());
        QVERIFY(!mPage->upgradeButton()->isEnabled());
        QVERIFY(DfuFixture::runUntil([this] { return !alerts().isEmpty(); }));
        QCOMPARE(alerts(), QStringList{mFixture.feedbackText()});
        QCOMPARE(log(), (QStringList{"开始升级", "蓝牙连接断开", "停止升级", mFixture.feedbackText(), "停止升级"}));
        QVERIFY(mPage->upgradeButton()->isEnabled());
        QZTestWorld::notifier().pressAlertButton(0);

        WindowInput::tap(mPage->upgradeButton());
        QVERIFY(DfuFixture::runUntil([this] { return mPage->upgradeProgress()->value() > 300; }));
        const int midway = mPage->progressLabel()->text().section(' ', 0, 0).toInt();
        QVERIFY(midway > 30 && midway < 100);
        QVERIFY(DfuFixture::runUntil([this] { return mFixture.events.contains("all"); }));
        QVERIFY(!log().contains("升级成功"));
        QVERIFY(DfuFixture::runUntil([this] { return left(); }));
        QCOMPARE(alerts().last(), "升级成功，由于手机功能限制，请重启手机蓝牙开关以确保蓝牙功能使用正常！");
        QCOMPARE(mNavigation->viewControllers().size(), 1);
        QCOMPARE(mFixture.bootLoader->received(), mFixture.binary);
    }

    void backInIdleLeavesAtOnce()
    {
        open();
        tapBack();
        QCoreApplication::processEvents();
        QVERIFY(alerts().isEmpty());
        QCOMPARE(mNavigation->viewControllers().size(), 1);
    }

    // During a run back asks first: "取消" stays, "确定" leaves and the run goes on; a page opened
    // again starts disabled.
    void backDuringARunAsks()
    {
        open();
        WindowInput::tap(mPage->upgradeButton());
        QCOMPARE(state(), int(QZ_WatchAutoDFUManager::UpgradeLooking));
        tapBack();
        QCOMPARE(alerts(), QStringList{"升级过程中退出有可能导致升级失败，确定退出？"});
        QZTestWorld::notifier().pressAlertButton(0);
        QCoreApplication::processEvents();
        QVERIFY(mPage);
        QCOMPARE(mNavigation->topViewController(), mPage.data());
        tapBack();
        QZTestWorld::notifier().pressAlertButton(1);
        QVERIFY(DfuFixture::runUntil([this] { return left(); }, 1000));
        QVERIFY(state() != 1002);
        open();
        QVERIFY(!mPage->upgradeButton()->isEnabled());
        WindowInput::tap(mPage->upgradeButton());
        QVERIFY(!log().contains("开始升级"));
        QVERIFY(DfuFixture::runUntil([this] { return mFixture.watch->rebootCommands() == 1; }));
    }

    // "停止升级" during a transfer ends the run at once: the boot loader is told to reset, the page
    // is ready for another press, and that press goes through the whole update.
    void cancelDuringTheTransfer()
    {
        open();
        QVERIFY(mPage->cancelButton()->isHidden());
        WindowInput::tap(mPage->upgradeButton());
        QVERIFY(mPage->cancelButton()->isVisible());
        QVERIFY(DfuFixture::runUntil([this] { return !alerts().isEmpty(); }));
        QZTestWorld::notifier().pressAlertButton(0);
        WindowInput::tap(mPage->upgradeButton());
        QVERIFY(DfuFixture::runUntil([this] { return mPage->upgradeProgress()->value() > 100; }));
        WindowInput::tap(mPage->cancelButton());
        QCOMPARE(state(), 1002);
        QCOMPARE(log().last(), "停止升级");
        QCOMPARE(mFixture.bootLoader->exchange().last(), "cp:06");
        QVERIFY(mPage->upgradeButton()->isEnabled());
        QVERIFY(mPage->cancelButton()->isHidden());
        QCOMPARE(mPage->progressLabel()->text(), "0 %");
        DfuFixture::run(20000);
        QVERIFY(!alerts().contains("升级成功，由于手机功能限制，请重启手机蓝牙开关以确保蓝牙功能使用正常！"));
    }

    // Each entry starts with the time it was written on the phone's clock, in whatever zone the
    // phone is, and "--" before its text.
    void entriesAreStampedWithThePhonesClockTime()
    {
        open();
        const QDateTime instant(QDate(2026, 12, 12), QTime(15, 38, 39), QTimeZone::utc());
        QZ_Clock::setFixedNow(instant);
        WindowInput::tap(mPage->upgradeButton());
        QCOMPARE(mPage->infoTextView()->toPlainText().split('\n').first(),
                 instant.toLocalTime().toString("yyyy-MM-dd HH:mm:ss") + "--开始升级");
    }

    void errorWithoutTextChangesNothing()
    {
        open();
        WindowInput::tap(mPage->upgradeButton());
        const QString before = mPage->infoTextView()->toPlainText();
        emit mFixture.manager->didError(QString());
        QCOMPARE(mPage->infoTextView()->toPlainText(), before);
        QVERIFY(!mPage->upgradeButton()->isEnabled());
    }
};

QZ_TEST_REGISTER(TstUpgradePage)
#include "tst_upgradepage.moc"
