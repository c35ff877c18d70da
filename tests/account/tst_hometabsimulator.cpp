#include "AppOnDemoWorld.h"
#include "DevServerAccountWords.h"
#include "DevServerPeoplePlaces.h"
#include "QZTest.h"
#include "ScriptedStoryToy.h"
#include "WindowInput.h"
#include "QZ_AccountScreens.h"
#include "QZ_AddDeviceViewController.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_FixturePhotoSource.h"
#include "QZ_HomeStoryToyPanel.h"
#include "QZ_DeviceTabStrip.h"
#include "QZ_MMShortcutView.h"
#include "QZ_MainViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_ShortcutButton.h"
#include "QZ_ShortcutView.h"

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

// The home tab against the simulated device server with the demo world: its tabs after the
// login, and the server's words it follows (ARE, P_WISHES, R_G_WEARER_AVATAR, R_C_TELLER_MEMBER).
class TstHomeTabSimulator : public QObject {
    Q_OBJECT

    AppOnDemoWorld mApp;
    ScriptedStoryToy mToy;
    QZ_FixturePhotoSource mPhotos;
    QPointer<QZ_NavigationController> mNavigation;
    QPointer<QZ_MainViewController> mHome;

    void showHome()
    {
        mHome = new QZ_MainViewController;
        mNavigation = new QZ_NavigationController(mHome);
        mNavigation->presentIn(QZ_KeyWindow::window());
    }
    int tabOf(const QString &imei) const
    {
        for (int i = 0; i < mHome->mWearArray().size(); ++i)
            if (mHome->mWearArray().at(i).toMap().value("value").toMap().value("imei").toString() == imei)
                return i;
        return -1;
    }
    QZ_ShortcutView *grid(int page) const { return mHome->mShortcutViewArr().at(page)->findChild<QZ_ShortcutView *>(); }

private slots:
    void initTestCase() { QVERIFY(mApp.start()); }

    void init()
    {
        mApp.setUp();
        // A returning guardian: the guide of a first start would cover the tab.
        QZ_HomeGuideView::markShown();
        mToy = ScriptedStoryToy();
        QZ_StoryToy::install(&mToy);
    }

    void cleanup()
    {
        delete mNavigation.data();
        mApp.tearDown();
    }

    void loginBringsTheDemoWatches()
    {
        showHome();
        QCOMPARE(mHome->rightBarItems().size(), 1);
        QVERIFY(mApp.logIn("13800000000", "demo1234"));
        QCOMPARE(mHome->rightBarItems().size(), 0); // "ARE" with status "0"
        QStringList icons;
        for (QPushButton *tab : mHome->mIconScrollview()->buttons())
            icons << tab->property("normalIcon").toString();
        QCOMPARE(icons, (QStringList{"qzmain_watch4_n.png", "qzmain_p3708_n.png", "qzmain_watch3_n.png",
                                     "qzmain_rx27_n.png", "qzmain_mm_off.png"}));
        QCOMPARE(mHome->mDeviceNameLabel()->text(), "小明");
        QVERIFY(mHome->mHasLoadWatch());
    }

    void pushesOfTheCurrentWatch()
    {
        QVERIFY(mApp.logIn("13800000000", "demo1234"));
        // The wishes the world's p3708 already holds are read: only the pushed one is new.
        QVERIFY(mApp.roundTrip(QStringLiteral("Q_WEARER&20261214000000000"), QStringLiteral("R_Q_WEARER")));
        QZ_GlobalData::shareQZData()->readAllWishesList(QStringLiteral("860000000000029"));
        showHome();
        const QVariantMap p3708 = mHome->mWearArray().at(1).toMap().value("value").toMap();
        mHome->mIconScrollview()->buttons().at(1)->click();
        // A wish for the current watch lights the "more" dot.
        QVERIFY(!grid(1)->mRedForMoreView()->isVisibleTo(grid(1)));
        mApp.simulation->peoplePlaces().pushWishes(p3708.value("imei").toString(),
                                                   {QVariantMap{{"imei", p3708.value("imei")}, {"id", 901}, {"content", "想要一只小狗"}}});
        QVERIFY(mApp.waitForRead("P_WISHES"));
        QVERIFY(grid(1)->mRedForMoreView()->isVisibleTo(grid(1)));
        // A head image arriving unasked shows at once, clipped to a circle.
        QImage head(32, 32, QImage::Format_ARGB32);
        head.fill(Qt::darkGreen);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        head.save(&buffer, "PNG");
        const QString wearId = QString::number(p3708.value("wearID").toLongLong());
        mApp.simulation->peoplePlaces().setAvatar(wearId, png);
        // The login's own head-image replies may still be on their way: wait for this one.
        const auto shown = [this] { return mHome->mChildrenImgview()->pixmap().toImage(); };
        QVERIFY(mApp.simulation->peoplePlaces().pushAvatar(wearId));
        QTRY_COMPARE(shown().pixelColor(shown().rect().center()), QColor(Qt::darkGreen));
        QCOMPARE(mHome->portraitName(), QString());
        QCOMPARE(shown().pixelColor(0, 0).alpha(), 0);
    }

    // The guardian taps the portrait, edits the profile, picks a photo and saves: the profile
    // shows the photo while it uploads, and once the server has it stored both the profile and
    // the home tab show it; a refused photo gives way to the head from before.
    void aSavedHeadPhotoShowsOnceStored_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::newRow("stored") << QByteArray("0");
        QTest::newRow("refused") << QByteArray("1");
    }
    void aSavedHeadPhotoShowsOnceStored()
    {
        QFETCH(QByteArray, status);
        mPhotos = QZ_FixturePhotoSource();
        QZ_PhotoSource::install(&mPhotos);
        QImage photo(120, 90, QImage::Format_RGB32);
        photo.fill(Qt::darkMagenta);
        mPhotos.setAnswer(QZ_PhotoSource::Origin::Album, {photo, {}});
        QZ_AccountScreens::registerScreens();
        QVERIFY(mApp.logIn("13800000000", "demo1234"));
        showHome();
        const auto centre = [](const QLabel *label) {
            const QImage shown = label->pixmap().toImage();
            return shown.pixelColor(shown.rect().center());
        };
        QVERIFY(centre(mHome->mChildrenImgview()) != QColor(Qt::darkMagenta));
        // The upload's answer waits until the test gives it.
        QString echo;
        mApp.server.on("C_WEARER_AVATAR", [&echo](const DevServerFrame &request) {
            echo = request.field(1);
            return QByteArrayList{};
        });

        WindowInput::tap(mHome->mChildrenImgview());
        QPointer<QZ_AddDeviceViewController> profile = QZ_KeyWindow::window()->findChild<QZ_AddDeviceViewController *>();
        QVERIFY(profile);
        QTRY_VERIFY(profile->isVisible());
        QCOMPARE(profile->rightBarItems().size(), 1);
        WindowInput::tap(profile->rightBarItems().first()); // edit
        QCOMPARE(profile->mShowType(), int(QZ_AddDeviceViewController::Edit));
        WindowInput::tap(profile->findChild<QPushButton *>("mOpenCamera"));
        auto *sheet = QZ_KeyWindow::window()->findChild<QZ_CustomTitleAlertView *>("mPhotoSheet");
        QVERIFY(sheet);
        sheet->buttons().at(2)->click(); // "从相册中选择"
        WindowInput::tap(profile->rightBarItems().first()); // save
        QVERIFY(mApp.waitForRead("R_U_WEARER"));
        QVERIFY(mApp.server.waitForWord("C_WEARER_AVATAR"));
        QCOMPARE(profile->mShowType(), int(QZ_AddDeviceViewController::View));
        auto *head = profile->findChild<QLabel *>("mHeadImgview");
        QCOMPARE(centre(head), QColor(Qt::darkMagenta)); // the photo on its way
        QVERIFY(centre(mHome->mChildrenImgview()) != QColor(Qt::darkMagenta)); // not stored yet

        mApp.server.push("R_C_WEARER_AVATAR&" + status + "&" + echo.toUtf8() + "&{\"wearerId\":5001,\"lut\":\"20261214093015\"}");
        if (status == "0") {
            QTRY_COMPARE(centre(mHome->mChildrenImgview()), QColor(Qt::darkMagenta));
            QCOMPARE(centre(head), QColor(Qt::darkMagenta));
            QVERIFY(!QZ_GlobalData::shareQZData()->getOneDeviceHeadImg(5001).isNull());
        } else {
            QTRY_VERIFY(centre(head) != QColor(Qt::darkMagenta));
            QVERIFY(centre(mHome->mChildrenImgview()) != QColor(Qt::darkMagenta));
        }
    }

    void serverLocksTheStoryPanel()
    {
        QVERIFY(mApp.logIn("13800000000", "demo1234"));
        showHome();
        mHome->mIconScrollview()->buttons().at(tabOf("qz_vedeveve"))->click();
        QZ_MMShortcutView *panel = mHome->storyToyPanel()->mMMFunctionView();
        mToy.btName = "VedeVeve-01";
        mToy.mac = "0a:1b:2c:3d:4e:5f";
        mApp.simulation->accounts().setToyStatus("1");
        mHome->storyToyPanel()->initVedeveveSDK();
        mToy.changeLink(ScriptedStoryToy::Connected);
        QVERIFY(mApp.waitForRead("R_C_TELLER_MEMBER"));
        QCOMPARE(panel->mConnectBtn()->text(), "连接成功");
        QCOMPARE(panel->mMacCheckResult(), 1);
        QCOMPARE(mApp.alertTexts().last(), "温馨提示|该故事机已绑定其他账号");
        mToy.calls.clear();
        panel->mConnectBtn()->click();
        QVERIFY(mToy.calls.isEmpty());
        // The next registration is answered "2": the panel opens again.
        mApp.simulation->accounts().setToyStatus("2");
        mToy.changeLink(ScriptedStoryToy::Connected);
        QVERIFY(mApp.waitForRead("R_C_TELLER_MEMBER", 2));
        QCOMPARE(panel->mMacCheckResult(), 2);
        panel->mConnectBtn()->click();
        QCOMPARE(mToy.calls, QStringList{"stopConnectBT"});
    }
};

QZ_TEST_REGISTER(TstHomeTabSimulator)
#include "tst_hometabsimulator.moc"
