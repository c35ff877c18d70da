/*
 * Tests the screen that shows a watch's QR code, from the request to the device server to the
 * picture, its labels and the share sheet. Before each test the account is logged in, so that the
 * watch can be looked up by its number; open() then creates the screen through the screen table,
 * presents it and waits until the code's reply has been read. The simulated server answers from
 * the demo world unless a test replaces its handler, and the requests it counts start from zero
 * after the login.
 */
#include "AppOnDemoWorld.h"
#include "QZTest.h"
#include "QZ_AccountScreens.h"
#include "QZ_DeviceQRCodeViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_QrCodeReader.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_ShareService.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {
const QString kVq71 = QStringLiteral("860000000000011");
// The edition for which the screen states 5 minutes, whatever validity the server sends.
constexpr int kEditionFiveMinutes = 20004;
} // namespace

// A watch's family QR code against the simulated device server with the demo world: the code
// drawn and readable, its creation time and validity, a new code on return, and the share sheet.
class TstFamilyQrCode : public QObject {
    Q_OBJECT

    AppOnDemoWorld app;
    // Guarded pointers: this class does not delete the screen or its navigation controller, and
    // both pointers become null when the objects go.
    QPointer<QZ_DeviceQRCodeViewController> screen;
    QPointer<QZ_NavigationController> flow;

    // Returns true once the server's answer has been read, so the image and labels can be checked
    // at once. False means either that no screen is registered under the name or that no answer
    // came in time.
    bool open()
    {
        // The cast is unchecked and relies on the name being registered for exactly this class.
        screen = static_cast<QZ_DeviceQRCodeViewController *>(QZ_ScreenFactoryTable::shared().createNamedScreen(
            "QZ_DeviceQRCodeViewController", QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(kVq71)));
        if (!screen)
            return false;
        flow = new QZ_NavigationController(screen);
        flow->presentIn(QZ_KeyWindow::window());
        return app.waitForRead("R_G_BINDING_VALIDATION_CODE");
    }
    // The label must exist under this object name: a missing one would be a null dereference, not
    // an empty text.
    QString label(const char *name) const { return screen->findChild<QLabel *>(name)->text(); }
    // Call it before open(), so that the key and the installed apps are known when the screen
    // decides on its share button.
    void installApps(bool wechat, bool qq)
    {
        QZ_SystemConfig::shareSystemConfig()->setOtherSDKAppKey(QVariantMap{{"um_appkey", "share-key"}});
        QZ_ShareService::shared()->setAppsInstalled(wechat, qq);
    }

private slots:
    void initTestCase() { QVERIFY(app.start()); }
    // The order matters: the login needs the world set up, and the received requests are cleared
    // last so that the login's own traffic is not counted.
    void init()
    {
        app.setUp();
        QZ_AccountScreens::registerScreens();
        QVERIFY(app.logIn("13800000000", "demo1234"));
        app.server.clearReceived();
    }
    void cleanup() { app.tearDown(); }

    // The time comes as year, month, day, hour, minute and second without separators, 14 digits in
    // all. Fewer give an empty text, and digits beyond the fourteenth are ignored.
    void creationTime_data()
    {
        QTest::addColumn<QString>("createdTime");
        QTest::addColumn<QString>("shown");
        QTest::newRow("13 digits: too short") << "2026121409301" << "";
        QTest::newRow("14 digits") << "20261214093015" << "2026-12-14 09:30:15";
        QTest::newRow("15 digits: the last dropped") << "202612140930159" << "2026-12-14 09:30:15";
    }
    void creationTime()
    {
        QFETCH(QString, createdTime);
        QFETCH(QString, shown);
        QCOMPARE(QZ_DeviceQRCodeViewController::creationTimeText(createdTime), shown);
    }

    void showsAReadableCodeWithItsTimeAndValidity_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QString>("minutes");
        QTest::newRow("main edition: the server's 30") << int(QZ_SystemConfig::kEditionMain) << "30";
        QTest::newRow("edition 20004: always 5") << kEditionFiveMinutes << "5";
    }
    void showsAReadableCodeWithItsTimeAndValidity()
    {
        QFETCH(int, edition);
        QFETCH(QString, minutes);
        // Set before the screen opens, because the validity text is written when the reply
        // arrives.
        QZ_SystemConfig::shareSystemConfig()->setVersionType(edition);
        QVERIFY(open());
        QCOMPARE(screen->title(), QString("小明的二维码"));
        const QString code = app.server.world().code("bindingCode");
        // The picture is decoded again and compared with the text built from the server's code,
        // not with the bare code, since the QR code carries more than the code itself.
        QCOMPARE(QZ_QrCodeReader::readWhole(screen->qrImage()), QZ_DeviceQRCodeViewController::qrText(code));
        // Only the day is compared, because the exact second the code was created is not known
        // here.
        QVERIFY(label("mTimeLabel").startsWith("二维码生成时间:" + QDate::currentDate().toString("yyyy-MM-dd")));
        QVERIFY(label("mPromptLabel").endsWith("二维码单次" + minutes + "分钟内有效."));
    }

    void returningClearsTheCodeAndAsksForANewOne()
    {
        QVERIFY(open());
        QVERIFY(!screen->qrImage().isNull());
        // Covering the screen and uncovering it again is what counts as returning to it.
        flow->pushViewController(new QZ_BaseViewController);
        flow->popViewController();
        QVERIFY(screen->isVisible());
        // Checked before the event loop runs again, so the new reply cannot have arrived yet. An
        // old code must not stay in sight while a new one is on its way.
        QVERIFY(screen->qrImage().isNull());
        // The count includes the reply that open() waited for, so the second one is the new code.
        QVERIFY(app.waitForRead("R_G_BINDING_VALIDATION_CODE", 2));
        QVERIFY(!screen->qrImage().isNull());
        QCOMPARE(app.server.countOf("G_BINDING_VALIDATION_CODE"), 2);
    }

    // Whoever scanned a code of the bare landing address would send the whole address as the
    // code: a success without a code, like a refusal, keeps the code shown and the server says why.
    void aReplyWithoutACodeKeepsThePreviousImage_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QByteArray>("last"); // the reply's JSON or message
        QTest::addColumn<QString>("alert");
        QTest::newRow("success without code") << QByteArray("0")
                                              << QByteArray("{\"code\":\"\",\"msg\":\"请稍后再试\",\"survival\":5}")
                                              << "请稍后再试";
        QTest::newRow("success with a null code") << QByteArray("0") << QByteArray("{\"code\":null,\"survival\":5}") << "";
        QTest::newRow("refusal") << QByteArray("E301") << QByteArray("手表不存在") << "手表不存在";
    }
    void aReplyWithoutACodeKeepsThePreviousImage()
    {
        QFETCH(QByteArray, status);
        QFETCH(QByteArray, last);
        QFETCH(QString, alert);
        QVERIFY(open());
        // The image and both texts are remembered while they come from a good reply; each must be
        // the same after the bad one.
        const QImage first = screen->qrImage();
        const QString time = label("mTimeLabel");
        const QString prompt = label("mPromptLabel");
        QVERIFY(!first.isNull());
        // Replaced only after open(), so the first code is a normal one. The reply repeats the
        // request's first field between the status and the last part, for example
        // "R_G_BINDING_VALIDATION_CODE&0&<field>&{...}".
        app.server.on("G_BINDING_VALIDATION_CODE", [status, last](const DevServerFrame &request) {
            return QByteArrayList{"R_G_BINDING_VALIDATION_CODE&" + status + "&" + request.field(1).toUtf8() + "&" + last};
        });
        // Dropped here so that the alerts compared at the end come from the refresh alone.
        app.notifier.clear();
        QPushButton *refresh = screen->findChild<QPushButton *>("mRefreshBtn");
        QWidget *window = refresh->window();
        // The click is sent to the native window at the button's mapped centre, so it fails to
        // reach a button that is covered or disabled.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, refresh->mapTo(window, refresh->rect().center()));
        QVERIFY(app.waitForRead("R_G_BINDING_VALIDATION_CODE", 2));
        QCOMPARE(screen->qrImage(), first);
        QCOMPARE(label("mTimeLabel"), time);
        QCOMPARE(label("mPromptLabel"), prompt);
        QCOMPARE(app.notifier.textsOfKind("alert"), alert.isEmpty() ? QStringList() : QStringList{alert});
    }

    // The apps offered follow from what is installed, and with none there is no button at all. The
    // oversea edition has no button even with both apps installed.
    void shareButton_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<bool>("wechat");
        QTest::addColumn<bool>("qq");
        QTest::addColumn<QStringList>("platforms"); // empty: no button
        QTest::newRow("WeChat and QQ") << int(QZ_SystemConfig::kEditionMain) << true << true << QStringList{"wxsession", "qq"};
        QTest::newRow("QQ only") << int(QZ_SystemConfig::kEditionMain) << false << true << QStringList{"qq"};
        QTest::newRow("neither") << int(QZ_SystemConfig::kEditionMain) << false << false << QStringList();
        QTest::newRow("oversea") << int(QZ_SystemConfig::kEditionOversea) << true << true << QStringList();
    }
    void shareButton()
    {
        QFETCH(int, edition);
        QFETCH(bool, wechat);
        QFETCH(bool, qq);
        QFETCH(QStringList, platforms);
        QZ_SystemConfig::shareSystemConfig()->setVersionType(edition);
        // Earlier shares are forgotten first, and the apps are set after that, so that exactly one
        // share is counted below.
        QZ_ShareService::shared()->reset();
        installApps(wechat, qq);
        QVERIFY(open());
        // The navigation bar holds the screen's bar items.
        auto *share = QZ_KeyWindow::window()->findChild<QPushButton *>("mShareBtn");
        QCOMPARE(share != nullptr, !platforms.isEmpty());
        // For the rows without platforms the missing button is the whole result.
        if (!share)
            return;
        share->click();
        QCOMPARE(QZ_ShareService::shared()->shares().size(), 1);
        const QVariantMap sheet = QZ_ShareService::shared()->shares().first();
        QCOMPARE(sheet.value("appKey").toString(), QString("share-key"));
        QCOMPARE(sheet.value("platforms").toStringList(), platforms);
        QCOMPARE(sheet.value("text").toString(), QString("分享二维码给家庭成员"));
        // The shared picture has to be the very code on the screen.
        QCOMPARE(sheet.value("content").toMap().value("image").value<QImage>(), screen->qrImage());
    }

    // The server is told to answer with nothing, so no code ever arrives. The screen is therefore
    // created by hand: open() would wait for a reply that never comes.
    void shareBeforeTheCodeDoesNothing()
    {
        QZ_ShareService::shared()->reset();
        installApps(true, true);
        app.server.on("G_BINDING_VALIDATION_CODE", [](const DevServerFrame &) { return QByteArrayList{}; });
        screen = new QZ_DeviceQRCodeViewController;
        screen->setMDeviceInfo(QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(kVq71));
        flow = new QZ_NavigationController(screen);
        flow->presentIn(QZ_KeyWindow::window());
        screen->shareAction();
        QVERIFY(QZ_ShareService::shared()->shares().isEmpty());
    }
};

QZ_TEST_REGISTER(TstFamilyQrCode)
#include "tst_familyqrcode.moc"
