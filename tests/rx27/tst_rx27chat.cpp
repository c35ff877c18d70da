/*
 * Takes the start of a chat from the family object's entry point to the placed call, against a
 * simulated service and a recording IM cloud. A start either puts up the password pop-up or sends
 * a request at once; the tests wait for that request, then read what the service received, the
 * alerts shown, the stored record and the recorded cloud calls. init logs in, loads the device
 * list and empties both logs afterwards, so counts in a test cover its own traffic. Helpers that
 * move the clock settle right after, so that the effects of expired timers are in place before
 * anything is checked.
 */
#include "CallViewController.h"
#include "QZLib.h"
#include "QZTest.h"
#include "QZ_CardAnimation.h"
#include "QZ_HxGlobal.h"
#include "QZ_RX27ChatPasswordPopview.h"
#include "QZ_RX27Request.h"
#include "QZ_RX27Screens.h"
#include "RX27PhoneWindow.h"
#include "WindowInput.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kAdministered = QStringLiteral("868000000000017"); // 10001 administers it, no password yet
const QString kOthers = QStringLiteral("868000000000025");       // 10002 administers it, with a password
// Has to match the password the service holds for kOthers: the entry-mode row of popupChecks sends
// it and expects no alert.
const QString kOthersPassword = QStringLiteral("duoduo2017");
} // namespace

// Starting a chat with a second-family device: the monitor password pop-up driven through the
// window, operations 4 and 7 against the simulated service, and the call the IM link places.
class TstRX27Chat : public QObject {
    Q_OBJECT

    RX27ServiceWorld world;
    RX27PhoneWindow phone;

    QZ_RX27GlobalData *family() { return QZ_RX27GlobalData::shareRX27Data(); }
    QZ_RecordingImCloud &cloud() { return QZTestWorld::imCloud(); }

    static void settle() { RX27PhoneWindow::settle(); }

    // Waits for the family's request in flight, if any; false when none ended.
    bool waitForRequest()
    {
        // Looks the request up as a child object of the family, so call this right after the
        // action that starts it; once the request is gone the result is false.
        auto *job = family()->findChild<QZ_RX27Request *>();
        if (!job)
            return false;
        // The spy is connected before the event loop runs again, so a fast answer cannot be
        // missed.
        QSignalSpy done(job, &QZ_HttpJob::finished);
        const bool ended = done.wait(QZTest::kEventMsecs);
        settle();
        QZ_Timing::advance(0); // the IM login answers on the next turn
        settle();
        return ended;
    }

    bool reload()
    {
        family()->loadRX27Array();
        return waitForRequest();
    }

    // Returns a map by value: tests that insert keys into it change their own copy, not the loaded
    // list.
    QVariantMap record(const QString &imei) { return family()->getDeviceInfoByImei(imei); }

    QZ_RX27ChatPasswordPopview *popup() const
    {
        auto *view = phone.window->findChild<QZ_RX27ChatPasswordPopview *>();
        // A hidden or fading pop-up counts as gone, because its object can still be in the
        // window's tree while it closes.
        return view && view->isVisible() && !view->isFading() ? view : nullptr;
    }

    QZ_RX27ChatPasswordPopview *waitForPopup()
    {
        // Ten milliseconds past the pop-in length, so the animation is over before the fields are
        // looked at or tapped.
        QZ_Timing::advance(QZ_CardAnimation::kPopInMsecs + 10);
        settle();
        return popup();
    }

    static void type(QLineEdit *field, const QString &text)
    {
        WindowInput::tap(field);
        QTest::keyClicks(field, text);
    }

    QList<DevServerSecondFamily::Received> receivedOf(int opt) const
    {
        QList<DevServerSecondFamily::Received> of;
        for (const auto &in : world.service.received())
            if (in.opt == opt)
                of << in;
        return of;
    }

    QStringList alerts() const { return QZTestWorld::notifier().textsOfKind("alert"); }

private slots:
    void initTestCase() { QVERIFY(world.start()); }
    void init()
    {
        world.setUp();
        RX27ServiceWorld::logInAfterTheFacadeStarts();
        phone.open();
        QZ_RX27Screens::registerScreens();
        family()->setAppRootController(phone.base);
        // record() reads the loaded list, so the tests need this reload to have finished.
        QVERIFY(reload());
        // Cleared after the login and the reload, whose own traffic would otherwise upset the
        // exact comparisons of calls and received requests.
        cloud().calls.clear();
        world.service.clearReceived();
    }
    void cleanup()
    {
        phone.close();
        world.tearDown();
    }

    // What reaches the service and the IM cloud when a chat starts without a pop-up, and what the
    // call screen says once the device accepts.
    void chatStart_data()
    {
        QTest::addColumn<int>("chatType");
        QTest::addColumn<QString>("storedPassword"); // set on the device first (and in the record)
        QTest::addColumn<QString>("recordPassword"); // what the record then holds
        QTest::addColumn<QString>("alert");          // empty: op 4 succeeds
        QTest::addColumn<QString>("placed");
        QTest::addColumn<QString>("acceptedStatus");
        QTest::addColumn<bool>("resumed");
        QTest::newRow("chat type 1 sends an empty password and asks for both ways")
            << 1 << QString() << QString() << QString() << "place rx868000000000017 video" << "可以说话了..." << true;
        // The record holds secret99, yet the check in chatStart expects an empty chatPassword,
        // because type 1 leaves the password out.
        QTest::newRow("chat type 1 ignores a stored monitor password")
            << 1 << "secret99" << "secret99" << QString() << "place rx868000000000017 video" << "可以说话了..." << true;
        QTest::newRow("monitoring with the stored password sends it at once, receive-only")
            << 2 << "secret99" << "secret99" << QString() << "place rx868000000000017 video receive-only" << "监控中..."
            << false;
        // The device is given secret99 while the record passed in says secret00, so the request
        // goes out and it is the service that refuses it.
        QTest::newRow("a wrong stored password shows the service's message; no call")
            << 2 << "secret99" << "secret00" << "监控密码错误" << QString() << QString() << false;
    }
    void chatStart()
    {
        QFETCH(int, chatType);
        QFETCH(QString, storedPassword);
        QFETCH(QString, recordPassword);
        QFETCH(QString, alert);
        QFETCH(QString, placed);
        QFETCH(QString, acceptedStatus);
        QFETCH(bool, resumed);
        // Copied before the password is set, so it does not pick up the new one; the insert below
        // decides what the chat start sees.
        QVariantMap device = record(kAdministered);
        if (!storedPassword.isEmpty()) {
            // Sets the password through operation 7, then drops its alert and its request so that
            // the checks below see just the chat start.
            family()->httpCallSetChatMonitorPasswordWithPassword(device, storedPassword);
            QVERIFY(waitForRequest());
            QZTestWorld::notifier().clear();
            world.service.clearReceived();
        }
        device.insert("chatPassword", recordPassword);
        // Another device is current: the relation type sent is the chatted device's (1 when missing).
        QZ_GlobalData::shareQZData()->setMCurDeviceInfo({{"imei", kOthers}, {"relationshipType", 3}});

        family()->prepareForChatWithChatType(device, chatType);
        QVERIFY(!popup());
        QVERIFY(waitForRequest());

        const auto sent = receivedOf(4);
        // A failed QCOMPARE leaves the test at once, so first() below is not reached with an empty
        // list.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().problem, QString());
        QCOMPARE(sent.first().info.value("chatType").toInt(), chatType);
        QCOMPARE(sent.first().info.value("relationshipType").toInt(), 1);
        QCOMPARE(sent.first().info.value("chatPassword").toString(), chatType == 2 ? recordPassword : QString());
        QCOMPARE(sent.first().info.value("tellerChatId").toString(), QStringLiteral("rx868000000000017"));
        QCOMPARE(sent.first().info.value("appChatId").toString(), QStringLiteral("u10001"));
        QCOMPARE(family()->mVideoChatType(), chatType);
        if (!alert.isEmpty()) {
            QCOMPARE(alerts(), QStringList{alert});
            QVERIFY(!cloud().calls.join(',').contains("place"));
            // The refused device stays pending for another try.
            QCOMPARE(family()->mCurRequestChatDevice().value("imei").toString(), kAdministered);
            return;
        }
        QVERIFY(!family()->hasRequestChatDevice());
        // Logged in with the list's reload: the call goes out at once.
        QCOMPARE(cloud().calls, QStringList{placed});
        QPointer<CallViewController> screen = RX27PhoneWindow::callScreen();
        QVERIFY(screen && screen->isVisible());
        QCOMPARE(screen->statusLabel()->text(), QStringLiteral("正在呼叫..."));
        QVERIFY(screen->cancelButton()->isVisible());
        QVERIFY(!screen->answerButton()->isVisible());

        const QZ_ImCall call = cloud().lastPlaced();
        cloud().connectCall(call);
        // The pause is recorded on connecting, with no settle in between and before the other side
        // accepts, for both chat types.
        QVERIFY(cloud().calls.contains("pause " + call.callId));
        cloud().acceptCall(call);
        settle();
        QCOMPARE(screen->statusLabel()->text(), acceptedStatus);
        // Accepting a type 1 call resumes it; a type 2 call stays paused, which fits the
        // receive-only mark in its placed text.
        QCOMPARE(cloud().calls.contains("resume " + call.callId), resumed);
        QVERIFY(screen->timeLabel()->isVisible());
    }

    void administratorSetsThePasswordThenMonitors()
    {
        // The record is administered and holds no password, the combination that opens the pop-up
        // in set mode.
        family()->prepareForChatWithChatType(record(kAdministered), 2);
        QZ_RX27ChatPasswordPopview *view = waitForPopup();
        QVERIFY(view);
        QCOMPARE(view->mTitleLabel()->text(), QStringLiteral("设置监控密码"));
        QVERIFY(view->mConfirmField()->isVisible());
        QCOMPARE(view->mInputFiled()->echoMode(), QLineEdit::Password);
        type(view->mInputFiled(), "leyou2024");
        type(view->mConfirmField(), "leyou2024");
        WindowInput::tap(view->sureButton());
        QVERIFY(waitForRequest());

        QCOMPARE(receivedOf(7).size(), 1);
        QCOMPARE(receivedOf(7).first().info.value("chatPassword").toString(), QStringLiteral("leyou2024"));
        // Setting the password does not go on to the chat: no operation 4, no pending device and
        // no call until the guardian taps again.
        QVERIFY(receivedOf(4).isEmpty());
        QCOMPARE(alerts(), QStringList{"监控密码设置成功"});
        QCOMPARE(record(kAdministered).value("chatPassword").toString(), QStringLiteral("leyou2024"));
        QVERIFY(!family()->hasRequestChatDevice());
        QVERIFY(!cloud().calls.join(',').contains("place"));

        // The next tap finds the stored password: no pop-up, straight to op 4.
        family()->prepareForChatWithChatType(record(kAdministered), 2);
        // Waits out the pop-in time, so a pop-up that was about to open would be seen.
        QVERIFY(!waitForPopup());
        QVERIFY(waitForRequest());
        QCOMPARE(receivedOf(4).size(), 1);
        QCOMPARE(receivedOf(4).first().info.value("chatPassword").toString(), QStringLiteral("leyou2024"));
        QCOMPARE(cloud().calls.last(), QStringLiteral("place rx868000000000017 video receive-only"));
    }

    // The pop-up's checks, typed and tapped as a guardian would.
    void popupChecks_data()
    {
        QTest::addColumn<QString>("imei");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<int>("opt"); // what is sent; 0 nothing
        QTest::addColumn<QString>("sentPassword");
        QTest::newRow("five characters are refused in set mode")
            << kAdministered << "abc12" << "abc12" << "密码长度最小为6位" << 0 << QString();
        QTest::newRow("five characters are refused in entry mode")
            << kOthers << "abc12" << QString() << "密码长度最小为6位" << 0 << QString();
        // Both texts have six characters and pass the length check, so the comparison is what
        // refuses them.
        QTest::newRow("six characters differing in one are refused")
            << kAdministered << "abc123" << "abc124" << "两次密码输入不一致" << 0 << QString();
        // Nineteen letters, a to s, are typed into both fields; each keeps a to p, so they still
        // match and the sixteen are sent.
        QTest::newRow("typing stops at sixteen characters")
            << kAdministered << "abcdefghijklmnopqrs" << "abcdefghijklmnopqrs" << "监控密码设置成功" << 7
            << "abcdefghijklmnop";
        // The texts differ as typed and match after cleaning, so the cleaning has to come before
        // the comparison.
        QTest::newRow("spaces around the password are cleaned away")
            << kAdministered << " abc123 " << "abc123" << "监控密码设置成功" << 7 << "abc123";
        QTest::newRow("entry mode asks for monitoring with the password, type 2")
            << kOthers << kOthersPassword << QString() << QString() << 4 << kOthersPassword;
        QTest::newRow("a wrong entered password shows the service's message")
            << kOthers << "notright1" << QString() << "监控密码错误" << 4 << "notright1";
    }
    void popupChecks()
    {
        QFETCH(QString, imei);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, alert);
        QFETCH(int, opt);
        QFETCH(QString, sentPassword);
        const QVariantMap device = record(imei);
        QVERIFY(!device.isEmpty());
        family()->prepareForChatWithChatType(device, 2);
        QZ_RX27ChatPasswordPopview *view = waitForPopup();
        QVERIFY(view);
        // The administrator's flag in the record decides the mode: with it a title for setting and
        // a second field, without it entry and one field.
        const bool admin = device.value("isAdmin").toBool();
        QCOMPARE(view->mIsAdmin(), admin);
        QCOMPARE(view->mConfirmField()->isVisible(), admin);
        QCOMPARE(view->mTitleLabel()->text(), admin ? QStringLiteral("设置监控密码") : QStringLiteral("输入监控密码"));
        type(view->mInputFiled(), password);
        if (admin)
            type(view->mConfirmField(), confirmation);
        WindowInput::tap(view->sureButton());
        settle();
        if (opt == 0) {
            QCOMPARE(alerts(), QStringList{alert});
            QVERIFY(popup()); // it stays for another try
            QVERIFY(world.service.received().isEmpty());
            // No request object either, so nothing is still on its way that the empty log would
            // miss.
            QVERIFY(!family()->findChild<QZ_RX27Request *>());
            return;
        }
        QVERIFY(waitForRequest());
        QVERIFY(!popup());
        const auto sent = receivedOf(opt);
        // Counts every operation, so setting a password must not bring an operation 4 along, nor
        // entering one an operation 7.
        QCOMPARE(world.service.received().size(), 1);
        QCOMPARE(sent.first().problem, QString());
        QCOMPARE(sent.first().info.value("chatPassword").toString(), sentPassword);
        if (opt == 4)
            QCOMPARE(sent.first().info.value("chatType").toInt(), 2);
        QCOMPARE(alerts(), alert.isEmpty() ? QStringList() : QStringList{alert});
        // A password another guardian entered is never kept.
        if (!admin)
            QCOMPARE(record(imei).value("chatPassword").toString(), QString());
    }

    void cancelSendsNothingAndKeepsTheDevicePending()
    {
        family()->prepareForChatWithChatType(record(kOthers), 2);
        QZ_RX27ChatPasswordPopview *view = waitForPopup();
        QVERIFY(view);
        type(view->mInputFiled(), kOthersPassword);
        // A tap beside the fields only ends editing.
        WindowInput::tap(view, QPoint(5, 5));
        settle();
        QVERIFY(popup());
        QVERIFY(!view->mInputFiled()->hasFocus());
        WindowInput::tap(view->cancelButton());
        settle();
        QZ_Timing::advance(QZ_CardAnimation::kShrinkMsecs + 10);
        settle();
        QVERIFY(!popup());
        QVERIFY(world.service.received().isEmpty());
        QCOMPARE(family()->mCurRequestChatDevice().value("imei").toString(), kOthers);
    }

    void editScreenResetAsksInSetMode()
    {
        QVariantMap device = record(kOthers);
        device.insert("isAdmin", true); // the edit screen offers it to administrators only
        // The flag is changed in the copy only. Next to the entry mode that popupChecks sees for
        // the same device, this shows that the mode follows the record passed in.
        family()->wantToModifyChatPassword(device);
        QZ_RX27ChatPasswordPopview *view = waitForPopup();
        QVERIFY(view);
        QVERIFY(view->mConfirmField()->isVisible());
        QCOMPARE(family()->mCurRequestChatDevice().value("imei").toString(), kOthers);
    }
};

// The .moc include below is needed because the Q_OBJECT class is declared in a source file instead
// of a header.
QZ_TEST_REGISTER(TstRX27Chat)
#include "tst_rx27chat.moc"
