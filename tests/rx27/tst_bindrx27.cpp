/*
 * Drives the bind screen by taps and typed text, then compares what it shows with what reached the
 * simulated services. Each test gets reset services, a logged-in guardian and a new window; open()
 * puts the screen on a navigation stack, and the test fills fields, taps submit and waits for the
 * request, the alert or the screen's departure. The services, the notifier and the photo source
 * outlive the single test, so init() has to run before a test relies on their state.
 */
#include "QZTest.h"
#include "QZ_BindRX27ViewController.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_FixturePhotoSource.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationController.h"
#include "QZ_RX27Screens.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_Timing.h"
#include "RX27PhoneWindow.h"
#include "RX27ServiceWorld.h"
#include "WindowInput.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
// Has fifteen digits, so it passes the check on submit, and the service accepts it as a new
// binding.
const QString kSpareImei = QStringLiteral("868000000000041");
} // namespace

// The bind screen in a phone window, opened by name as the scanner opens it, against the simulated
// service and upload service: its checks, its bind and its portrait upload, driven through the window.
class TstBindRX27 : public QObject {
    Q_OBJECT

    RX27ServiceWorld world;
    // Bound once, when the test object is built, so the test world has to keep the same notifier
    // object through its resets.
    QZ_RecordingNotifier &notifier = QZTestWorld::notifier();
    QZ_FixturePhotoSource photos;
    std::unique_ptr<QWidget> mWindow;
    // This pointer and mFlow are guarded because the tests do not decide alone when their targets
    // die: the stack goes with its window, and a successful bind closes the presented flow.
    QPointer<QZ_NavigationController> mBase;
    QPointer<QZ_NavigationController> mFlow;

    // Runs what is due now on virtual time, then carries out pending deleteLater() calls, which
    // would otherwise wait for an event loop. The advance comes first so that deletions requested
    // by the actions it fires are included.
    static void settle()
    {
        QZ_Timing::advance(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The bind screen pushed on a stand-in for the scanner, in a flow presented over the window
    // (scanFlow) or pushed on the window's own stack.
    QZ_BindRX27ViewController *open(const QString &imei = {}, bool scanFlow = true)
    {
        auto *scanner = new QZ_BaseViewController;
        // The name lets a test see that the bind screen has gone and that the screen below it is
        // on top again.
        scanner->setObjectName("scannerStandIn");
        if (scanFlow) {
            mFlow = new QZ_NavigationController(scanner);
            mFlow->presentIn(mWindow.get());
        } else {
            mBase->pushViewController(scanner);
        }
        QZ_NavigationController *navigation = scanFlow ? mFlow.data() : mBase.data();
        // Without an IMEI no parameter is passed at all, as for manual entry.
        QZ_BaseViewController *screen = QZ_ScreenFactoryTable::shared().createNamedScreen(
            QStringLiteral("QZ_BindRX27ViewController"), imei.isEmpty() ? QVariantMap() : QVariantMap{{"mImeiStr", imei}});
        navigation->pushViewController(screen);
        settle();
        // Null if the factory made a screen of another type.
        return qobject_cast<QZ_BindRX27ViewController *>(screen);
    }

    // An empty text still taps the field and deletes its content. That is how the row without a
    // guardian phone gets an empty field, although the screen prefills it from the login.
    static void fill(QZ_BindRX27ViewController *screen, const QString &imei, const QString &relation, const QString &phone)
    {
        RX27PhoneWindow::replaceText(screen->mImeiField(), imei);
        RX27PhoneWindow::replaceText(screen->mRelationField(), relation);
        RX27PhoneWindow::replaceText(screen->mRelationMobileField(), phone);
    }

    // Waits for the screen's request to end.
    static bool waitForSlot(QZ_BindRX27ViewController *screen)
    {
        QZ_HttpJob *job = screen->mHttpHandler();
        if (!job)
            return false;
        // The spy sees only signals sent after this line, so call this while the request is
        // running; for one that has already finished, the wait would time out and give false.
        QSignalSpy done(job, &QZ_HttpJob::finished);
        return done.wait(QZTest::kEventMsecs);
    }

    // Sets the album's answer before opening the sheet, so it is there when the sheet's button
    // asks for a picture. On return the screen is already uploading.
    void pickPortrait(QZ_BindRX27ViewController *screen, QColor colour)
    {
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(colour);
        photos.setAnswer(QZ_PhotoSource::Origin::Album, {picture, {}});
        WindowInput::tap(screen->mPortraitBtn());
        auto *sheet = mWindow->findChild<QZ_CustomTitleAlertView *>("mPhotoSheet");
        QVERIFY(sheet);
        // The sheet slides in on virtual time; its button is pressed as the home tab's tests press it.
        sheet->buttons().at(2)->click(); // "从相册中选择"
    }

private slots:
    void initTestCase()
    {
        QVERIFY(world.start());
    }
    // The photo source is a member of this object, so it is taken out of use before the object is
    // destroyed.
    void cleanupTestCase() { QZ_PhotoSource::install(nullptr); }
    void init()
    {
        // Has to come first, because it resets the application and leaves nobody logged in; a
        // login made earlier would be lost.
        world.setUp();
        QZ_PhotoSource::install(&photos);
        RX27ServiceWorld::logIn();
        QZ_RX27Screens::registerScreens();
        mWindow = std::make_unique<QWidget>();
        mWindow->resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
        QZ_KeyWindow::setWindow(mWindow.get());
        mBase = new QZ_NavigationController(new QZ_BaseViewController, mWindow.get());
        mBase->setGeometry(mWindow->rect());
        mWindow->show();
        settle();
    }
    void cleanup()
    {
        // If the test has already closed the flow, the guarded pointer is null and the delete does
        // nothing.
        delete mFlow.data();
        // Cleared before the window is destroyed, so that nothing finds a dead key window. The
        // family data goes last, after settle() has deleted what the screens left behind.
        QZ_KeyWindow::setWindow(nullptr);
        mWindow.reset();
        settle();
        world.tearDown();
    }

    void prefillsFromTheScanAndAPhoneLogin_data()
    {
        QTest::addColumn<QString>("imei");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("phone");
        QTest::newRow("scanned IMEI, phone login") << kSpareImei << "13800000000" << "13800000000";
        QTest::newRow("manual entry, a login name with letters") << "" << "guardian_01" << "";
    }
    void prefillsFromTheScanAndAPhoneLogin()
    {
        QFETCH(QString, imei);
        QFETCH(QString, login);
        QFETCH(QString, phone);
        // Replaces the login from init() and must precede open(), so that the screen finds this
        // name when it fills in the phone.
        RX27ServiceWorld::logIn(RX27ServiceWorld::kGuardianUid, login);
        QZ_BindRX27ViewController *screen = open(imei);
        QVERIFY(screen);
        QCOMPARE(screen->title(), QStringLiteral("绑定"));
        QCOMPARE(screen->mImeiField()->text(), imei);
        QCOMPARE(screen->mRelationMobileField()->text(), phone);
        // Typing stops at 15 characters in every field.
        RX27PhoneWindow::replaceText(screen->mRelationField(), QString(22, u'a'));
        QCOMPARE(screen->mRelationField()->text(), QString(15, u'a'));
    }

    void submitChecksTheFieldsInOrder_data()
    {
        QTest::addColumn<QString>("imei");
        QTest::addColumn<QString>("relation");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("message");
        // The rows go through the checks in their order: with all three fields empty only the IMEI
        // is reported, and the rows about the relation and the phone have the earlier fields
        // filled in correctly.
        QTest::newRow("all empty: the IMEI first") << "" << "" << "" << "请输入15位IMEI号码";
        QTest::newRow("14 digits") << "86800000000004" << "爸爸" << "13800000000" << "请输入15位IMEI号码";
        QTest::newRow("letters") << "8680000000000ab" << "爸爸" << "13800000000" << "请输入15位IMEI号码";
        QTest::newRow("no relation name") << kSpareImei << "" << "13800000000" << "请输入监护关系名称";
        QTest::newRow("relation name of blanks only") << kSpareImei << "   " << "13800000000" << "请输入监护关系名称";
        QTest::newRow("no guardian phone") << kSpareImei << "爸爸" << "" << "请输入监护人电话号码";
    }
    void submitChecksTheFieldsInOrder()
    {
        QFETCH(QString, imei);
        QFETCH(QString, relation);
        QFETCH(QString, phone);
        QFETCH(QString, message);
        QZ_BindRX27ViewController *screen = open();
        fill(screen, imei, relation, phone);
        WindowInput::tap(screen->mSubmitBtn());
        QCOMPARE(notifier.textsOfKind("alert"), QStringList{message});
        // Gives anything scheduled for now the chance to run before the test claims that no
        // request was made.
        settle();
        QVERIFY(!screen->mHttpHandler());
        QVERIFY(world.service.received().isEmpty());
    }

    void bindWithAPortraitClosesTheScannerFlow()
    {
        QZ_RX27GlobalData *family = QZ_RX27GlobalData::shareRX27Data();
        // Set so that the check after the bind can show that success clears it.
        family->setMIsScanAddRX27(true);
        QZ_BindRX27ViewController *screen = open(kSpareImei);
        RX27PhoneWindow::replaceText(screen->mRelationField(), QStringLiteral("爸爸"));
        pickPortrait(screen, Qt::darkCyan);
        // The upload runs: neither "提交" nor the portrait take a tap until it ends.
        QVERIFY(screen->mHttpHandler() && screen->mHttpHandler()->isRunning());
        QVERIFY(!screen->mSubmitBtn()->isEnabled());
        // This tap must have no effect; the service's empty list after the upload has ended proves
        // that no bind was sent.
        WindowInput::tap(screen->mSubmitBtn());
        QVERIFY(waitForSlot(screen));
        QVERIFY(screen->mSubmitBtn()->isEnabled());
        QCOMPARE(world.service.received().size(), 0);

        QCOMPARE(world.uploads.uploads().size(), 1);
        const DevServerImageUploads::Upload upload = world.uploads.uploads().first();
        QCOMPARE(upload.fields, (QList<QPair<QString, QString>>{{"needThumbnail", "0"}, {"width", "0"}}));
        QCOMPARE(upload.fileField, QStringLiteral("file"));
        QCOMPARE(upload.fileName, QStringLiteral("temp.jpg"));
        QCOMPARE(upload.fileType, QStringLiteral("image/jpeg"));
        // A JPEG file starts with these bytes, so the content has to agree with the declared type
        // and not just the name.
        QVERIFY(upload.file.startsWith("\xFF\xD8\xFF"));
        QCOMPARE(screen->mPortraitUrlStr(), QStringLiteral("upload-1.png"));

        QPointer<QZ_NavigationController> flow = mFlow;
        WindowInput::tap(screen->mSubmitBtn());
        // A null pointer means that the whole flow has been deleted, the bind screen with it, so
        // screen must not be used from here on.
        QTRY_VERIFY_WITH_TIMEOUT(!flow, QZTest::kEventMsecs);
        QCOMPARE(notifier.textsOfKind("alert"), QStringList{"添加成功"});
        QVERIFY(!family->mIsScanAddRX27());

        const DevServerSecondFamily::Received &bind = world.service.received().first();
        QCOMPARE(bind.opt, 1);
        QCOMPARE(bind.problem, QString()); // keys and JSON types as the service takes them
        QCOMPARE(bind.info.value("relationshipId").toString(), RX27ServiceWorld::kGuardianUid);
        QCOMPARE(bind.info.value("relationshipType").toInt(), 1);
        QCOMPARE(bind.info.value("bindingType").toInt(), 1);
        QCOMPARE(bind.info.value("imei").toString(), kSpareImei);
        QCOMPARE(bind.info.value("relationshipName").toString(), QStringLiteral("爸爸"));
        QCOMPARE(bind.info.value("relationshipMobile").toString(), RX27ServiceWorld::kGuardianLogin);
        // The name that the upload service gave the picture has to come back in the bind request.
        QCOMPARE(bind.info.value("relationshipPicture").toString(), QStringLiteral("upload-1.png"));
        QCOMPARE(family->getDeviceInfoByImei(kSpareImei).value("relationshipEnable").toInt(), 1);
        // The list is reloaded right after.
        QTRY_COMPARE_WITH_TIMEOUT(world.service.received().size(), 2, QZTest::kEventMsecs);
        QCOMPARE(world.service.received().last().opt, 2);
    }

    void aServiceRefusalKeepsTheEntries()
    {
        // Replaces the service's answer to opt 1, the bind. The alert has to show the msg text of
        // this reply.
        world.service.scriptRawReply(1, R"({"error":3,"msg":"您已绑定该设备"})");
        QZ_BindRX27ViewController *screen = open(kSpareImei, false);
        RX27PhoneWindow::replaceText(screen->mRelationField(), QStringLiteral("爸爸"));
        // Must be set before the tap. It also makes the test fail if the warning does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed: error 3"));
        WindowInput::tap(screen->mSubmitBtn());
        QVERIFY(waitForSlot(screen));
        QCOMPARE(notifier.textsOfKind("alert"), QStringList{"您已绑定该设备"});
        // The screen stays on top with its IMEI in place, so the user can correct an entry and
        // submit again.
        QCOMPARE(mBase->topViewController(), screen);
        QCOMPARE(screen->mImeiField()->text(), kSpareImei);
    }

    void successWithoutRelationStillReloadsAndLeaves()
    {
        // The reply reports success but carries no relation record, so there is nothing to add to
        // the local list and the look-up by IMEI below stays empty.
        world.service.scriptRawReply(1, R"({"error":0})");
        QZ_BindRX27ViewController *screen = open(kSpareImei, false);
        RX27PhoneWindow::replaceText(screen->mRelationField(), QStringLiteral("妈妈"));
        WindowInput::tap(screen->mSubmitBtn());
        // On the window's own stack, success goes back to the screen below, whereas a presented
        // flow closes as a whole.
        QTRY_VERIFY_WITH_TIMEOUT(mBase->topViewController() && mBase->topViewController()->objectName() == "scannerStandIn",
                                 10000);
        QCOMPARE(notifier.textsOfKind("alert"), QStringList{"添加成功"});
        QVERIFY(QZ_RX27GlobalData::shareRX27Data()->getDeviceInfoByImei(kSpareImei).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(world.service.received().size(), 2, QZTest::kEventMsecs);
        QCOMPARE(world.service.received().last().opt, 2);
    }
};

QZ_TEST_REGISTER(TstBindRX27)
#include "tst_bindrx27.moc"
