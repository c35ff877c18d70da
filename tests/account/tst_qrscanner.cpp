/*
 * Drives the scanner screen from a picture to the bind request and on to what the reply does to
 * the screen. Each test starts logged in with fresh fixtures, calls open(), then feeds a frame or
 * clicks the photo button. The outcome is read from three places: the scanning and decoding flags,
 * the notices shown, and the frames the server received. Delays are passed by moving the QZ_Timing
 * clock, so no test sits through the restart delay.
 */
#include "AppOnDemoWorld.h"
#include "QZTest.h"
#include "QZ_AccountScreens.h"
#include "QZ_AddDeviceViewController.h"
#include "QZ_DeviceQRCodeViewController.h"
#include "QZ_FixtureCamera.h"
#include "QZ_FixturePhotoSource.h"
#include "QZ_NavigationController.h"
#include "QZ_QrCodeImage.h"
#include "QZ_Reachability.h"
#include "QZ_ScanCodeText.h"
#include "QZ_SessionNotices.h"
#include "QZ_SocketPackageSender.h"
#include "ZXingScannerViewController.h"

#include <QPainter>
#include <QPointer>
#include <QToolButton>

namespace {
const QString kSecondWatch = QStringLiteral("860000000000060"); // the second guardian's own watch

// A camera frame of 1280 x 720 with the family QR code of the text at its centre.
QImage frameShowing(const QString &text)
{
    QImage frame(1280, 720, QImage::Format_RGB32);
    frame.fill(Qt::white);
    // The temporary painter ends with this statement, so the drawing is finished before the frame
    // is returned.
    QPainter(&frame).drawImage((1280 - 180) / 2, (720 - 180) / 2, QZ_QrCodeImage::render(text, 180));
    return frame;
}
} // namespace

// The QR scanner against the simulated device server with the demo world: frames from a fixture
// camera and photos from the fixture photo layer, the bind by family code, and what each reply
// does to scanning.
class TstQrScanner : public QObject {
    Q_OBJECT

    AppOnDemoWorld app;
    QZ_FixturePhotoSource photos;
    QZ_FixtureCamera camera;
    // Both pointers turn null when their screens are deleted, which is why the closing checks
    // accept a null flow as well as one no longer presented.
    QPointer<ZXingScannerViewController> scanner;
    QPointer<QZ_NavigationController> flow;

    QString familyQrText()
    {
        return QZ_DeviceQRCodeViewController::qrText(
            app.server.world().description(kSecondWatch).value("familyCode").toString());
    }
    // Counts the C_WEARER frames whose field 1 is 8021 and leaves out other uses of the word. Each
    // true comparison adds 1.
    int codeBinds() const
    {
        int binds = 0;
        for (const DevServerFrame &frame : app.server.receivedFrames())
            binds += frame.word() == "C_WEARER" && frame.field(1) == "8021";
        return binds;
    }
    // Finds the screen by its type in the key window's tree. False means that it is missing or
    // hidden.
    bool open()
    {
        QZLib::shareQZ()->qzlibOpenAddVC(QZ_KeyWindow::window());
        scanner = QZ_KeyWindow::window()->findChild<ZXingScannerViewController *>();
        flow = scanner ? scanner->navigationController() : nullptr;
        return scanner && scanner->isVisible();
    }

private slots:
    void initTestCase() { QVERIFY(app.start()); }
    void init()
    {
        app.setUp();
        QZ_AccountScreens::registerScreens();
        // Both fixtures go back to their fresh state before they are linked, so that a camera set
        // as absent or an album answer from the test before does not carry over.
        photos = QZ_FixturePhotoSource();
        camera = QZ_FixtureCamera();
        photos.setLiveCamera(&camera);
        QZ_PhotoSource::install(&photos);
        QVERIFY(app.logIn("13800000000", "demo1234"));
        // Traffic from the login is dropped, so counts and word positions start with the scan.
        app.server.clearReceived();
    }
    void cleanup() { app.tearDown(); }

    void twoFramesWithACodeBindOnceThenLocateAndClose()
    {
        QVERIFY(open());
        QCOMPARE(scanner->property("state").toInt(), 10001);
        QVERIFY(camera.isPreviewing());
        QVERIFY(scanner->isScanning());
        // The notification marks its moment on the wire: the locate-now must be ahead of it.
        int flowState = 0;
        QZ_AppEvent<QZ_CompleteProfileOffer>::subscribe(this, [&flowState](const QZ_CompleteProfileOffer &offer) {
            flowState = offer.flowState;
            QZ_SocketPackageSender::send("Q_WEARER&1");
        });
        camera.feedFrame(frameShowing(familyQrText()));
        // This frame comes in before the reply to the first has been waited for. It must be
        // dropped, or codeBinds would give 2.
        camera.feedFrame(frameShowing(familyQrText()));
        QVERIFY(!scanner->isDecoding());
        QVERIFY(app.waitForRead("R_C_WEARER"));
        QVERIFY(QTest::qWaitFor([this] { return app.server.countOf("Q_WEARER") == 1; }, QZTest::kEventMsecs));
        QZ_AppEvent<QZ_CompleteProfileOffer>::unsubscribe(this);
        QCOMPARE(codeBinds(), 1);
        QCOMPARE(flowState, 10001);
        const QStringList words = app.server.wordsReceived();
        const int locate = words.indexOf("CMD");
        // indexOf gives -1 for a missing word, so this comes before the index is used on
        // receivedFrames. Both lists must keep the same order for the index to fit.
        QVERIFY(locate >= 0);
        QVERIFY(locate < words.indexOf("Q_WEARER"));
        QVERIFY(app.server.receivedFrames().at(locate).text().contains(kSecondWatch + "&vq*cxwz"));
        QVERIFY(!flow || !flow->isPresented());
    }

    void refusalWithAMessageResumesWhenTheAlertCloses()
    {
        app.server.on("C_WEARER", [](const DevServerFrame &request) {
            // The reply repeats the request's field 1 and adds a message, which brings up the
            // alert. The next test leaves the message out and gets a toast instead.
            return QByteArrayList{"R_C_WEARER&E202&" + request.field(1).toUtf8() + "&绑定码已过期"};
        });
        QVERIFY(open());
        camera.feedFrame(frameShowing(familyQrText()));
        QVERIFY(app.waitForRead("R_C_WEARER"));
        QVERIFY(app.alertTexts().last().endsWith("|绑定码已过期"));
        QVERIFY(!scanner->isScanning());
        QVERIFY(!scanner->isDecoding());
        QVERIFY(app.notifier.pressAlertButton(0));
        QVERIFY(scanner->isScanning());
        QVERIFY(scanner->isDecoding());
        QVERIFY(flow && flow->isPresented());
    }

    void refusalWithoutAMessageResumesAfterTenSeconds()
    {
        app.server.on("C_WEARER", [](const DevServerFrame &request) {
            return QByteArrayList{QByteArray("R_C_WEARER&E202&") + request.field(1).toUtf8()};
        });
        QVERIFY(open());
        camera.feedFrame(frameShowing(familyQrText()));
        QVERIFY(app.waitForRead("R_C_WEARER"));
        QVERIFY(app.notifier.shownOfKind("toast").last().text == "请将二维码填充于方框中");
        // The refused code is not sent again by itself, nor read from the frames still coming.
        camera.feedFrame(frameShowing(familyQrText()));
        // The delay is split into all but 1 ms and then that 1 ms, so a restart that comes early
        // fails the first check and a late one fails the second.
        QZ_Timing::advance(ZXingScannerViewController::kRestartDelayMsecs - 1);
        QVERIFY(!scanner->isDecoding());
        QZ_Timing::advance(1);
        QVERIFY(scanner->isScanning());
        QCOMPARE(codeBinds(), 1);
    }

    void closedSendGateResumesAfterTenSeconds()
    {
        QVERIFY(open());
        // Closed only after the login and the opening, so that it is the bind that meets the
        // closed gate.
        QZ_Reachability::shared()->setForcedReachable(false);
        camera.feedFrame(frameShowing(familyQrText()));
        QVERIFY(QTest::qWaitFor([this] { return !scanner->isScanning(); }, QZTest::kEventMsecs));
        QVERIFY(QTest::qWaitFor([this] { return !app.notifier.shownOfKind("toast").isEmpty(); }, QZTest::kEventMsecs));
        // Being reachable again must not restart scanning by itself: it stays off until the delay
        // has run out.
        QZ_Reachability::shared()->setForcedReachable(true);
        QZ_Timing::advance(ZXingScannerViewController::kRestartDelayMsecs - 1);
        QVERIFY(!scanner->isScanning());
        QZ_Timing::advance(1);
        QVERIFY(scanner->isScanning());
        QVERIFY(scanner->isDecoding());
        QCOMPARE(codeBinds(), 0);
    }

    void unreadableTextsAreRefusedAndScanningResumes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("blank") << "   ";
        // Without a key the whole text is the value, here one character over the cap.
        QTest::newRow("over the length cap") << QString(QZ_ScanCodeText::kMaxValueLength + 1, 'A');
    }
    void unreadableTextsAreRefusedAndScanningResumes()
    {
        QFETCH(QString, text);
        QVERIFY(open());
        camera.feedFrame(frameShowing(text));
        QVERIFY(QTest::qWaitFor([this] { return !app.notifier.shownOfKind("toast").isEmpty(); }, QZTest::kEventMsecs));
        QCOMPARE(app.notifier.shownOfKind("toast").last().text, QString("请将二维码填充于方框中"));
        // The clock is not moved here: a text refused by the screen itself resumes without the
        // delay that follows a refused bind.
        QVERIFY(scanner->isScanning());
        QCOMPARE(codeBinds(), 0);
    }

    void withoutACameraThePhotoPathBinds()
    {
        camera.setPresent(false);
        QImage picture(600, 900, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter(&picture).drawImage(150, 300, QZ_QrCodeImage::render(familyQrText(), 300));
        // The answer has to be in place before the button is clicked. The code sits in the middle
        // of the photo: (600 - 300) / 2 = 150 and (900 - 300) / 2 = 300.
        photos.setAnswer(QZ_PhotoSource::Origin::Album, {picture, {}});
        QVERIFY(open());
        QVERIFY(!scanner->isScanning());
        QVERIFY(!scanner->scanLine()->isVisible());
        QVERIFY(scanner->findChild<QToolButton *>("phontBtn")->isVisible());
        scanner->findChild<QToolButton *>("phontBtn")->click();
        QVERIFY(app.waitForRead("R_C_WEARER"));
        QCOMPARE(codeBinds(), 1);
        QVERIFY(!flow || !flow->isPresented());
        // The new watch must also be in the app's own device data; a closed screen alone would not
        // show that.
        QVERIFY(QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(kSecondWatch).value("imei") == kSecondWatch);
    }

    void manualEntryTappedTwicePushesOneScreen()
    {
        QVERIFY(open());
        scanner->manualAction();
        scanner->manualAction();
        // The scanner and one entry screen make 2; a second push would make 3.
        QCOMPARE(flow->viewControllers().size(), 2);
        auto *add = qobject_cast<QZ_AddDeviceViewController *>(flow->topViewController());
        QVERIFY(add);
        QCOMPARE(add->mShowType(), int(QZ_AddDeviceViewController::Add));
        QVERIFY(!camera.isPreviewing());
    }
};

QZ_TEST_REGISTER(TstQrScanner)
#include "tst_qrscanner.moc"
