#include "AccompanyFixture.h"
#include "QZLib.h"
#include "QZTest.h"
#include "QZTestDeployment.h"
#include "QZ_BlueToothAccompanyViewController.h"
#include "QZ_BluetoothScreens.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_MainViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_ShortcutButton.h"
#include "QZ_ShortcutView.h"
#include "WindowInput.h"

#include <QFile>
#include <QJsonDocument>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

// The home tab's "亲子随行" button with the real engine on the loopback adapter and the real
// radar: what the button shows (and whether it can be tapped) follows the watch's link as the
// guardian opens the radar, leaves it running, opens it again and closes it.
class TstAccompanyHomeGrid : public QObject {
    Q_OBJECT

    AccompanyFixture mFixture;
    std::unique_ptr<QWidget> mWindow;
    QPointer<QZ_NavigationController> mNavigation;
    QPointer<QZ_MainViewController> mHome;

    // The shipped deployment with the banner's news host where nothing listens.
    static QJsonObject deployment()
    {
        QFile file(QZ_SOURCE_DIR "/resources/deployment.json");
        file.open(QIODevice::ReadOnly);
        QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        QJsonObject hosts = root.value("hosts").toObject();
        hosts.insert("N1", "127.0.0.1:9");
        root.insert("hosts", hosts);
        return root;
    }

    static QZ_BlueToothAccompanyViewController *radar()
    {
        QZ_NavigationController *navigation = QZLib::shareQZ()->getLibNavi();
        return navigation ? qobject_cast<QZ_BlueToothAccompanyViewController *>(navigation->topViewController()) : nullptr;
    }

    QZ_ShortcutButton *accompanyButton() const
    {
        auto *grid = mHome->mShortcutViewArr().at(0)->findChild<QZ_ShortcutView *>();
        return grid ? grid->buttonForId(5) : nullptr;
    }

    // What the button shows: "off", "connecting" (greyed, no tap) or "on".
    QString shown() const
    {
        QZ_ShortcutButton *button = accompanyButton();
        if (!button->isEnabled())
            return QStringLiteral("connecting");
        return button->isSelected() ? QStringLiteral("on") : QStringLiteral("off");
    }

    void run(qint64 msecs)
    {
        QZ_Timing::advance(msecs);
        QCoreApplication::processEvents();
    }

    // The radar is left with "关闭" (close) or "后台运行".
    void leaveRadar(bool close)
    {
        QPointer<QZ_BlueToothAccompanyViewController> page = radar();
        QVERIFY(page);
        WindowInput::tap(close ? page->backBtn() : page->backGroudBtn());
        run(0);
        QTRY_VERIFY_WITH_TIMEOUT(!page, QZTest::kEventMsecs);
        run(0);
    }

private slots:
    void init()
    {
        mFixture.setUp();
        QVERIFY(loadTestDeployment(QZTestWorld::path(), deployment()));
        QZLib::shareQZ();
        QZ_BluetoothScreens::registerScreens();
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->setMLoginSuccess(true);
        data->saveNewDeviceArray({QVariantMap{{"imei", AccompanyFixture::vq71Imei}, {"wearID", 7001}, {"wearName", "小明"},
                                              {"productId", "vq71"}, {"sVer", "V_sv80_x"}}});
        mWindow = std::make_unique<QWidget>();
        mWindow->resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
        QZ_KeyWindow::setWindow(mWindow.get());
        mWindow->show();
        // A returning guardian: the guide of a first start would cover the tab.
        QZ_HomeGuideView::markShown();
        mHome = new QZ_MainViewController;
        mNavigation = new QZ_NavigationController(mHome);
        mNavigation->presentIn(mWindow.get());
        run(0);
    }
    void cleanup()
    {
        if (QZ_NavigationController *libNavigation = QZLib::shareQZ()->getLibNavi())
            delete libNavigation;
        delete mNavigation.data();
        QZ_KeyWindow::setWindow(nullptr);
        mWindow.reset();
        mFixture.tearDown();
    }

    void buttonFollowsTheLinkThroughTheRadar()
    {
        QVERIFY(accompanyButton());
        QCOMPARE(shown(), QStringLiteral("off"));

        WindowInput::tap(accompanyButton());
        run(0);
        QVERIFY(radar());
        QCOMPARE(shown(), QStringLiteral("connecting"));
        run(1000);
        QCOMPARE(mFixture.vq71State(), 2);
        QCOMPARE(shown(), QStringLiteral("on"));

        // "后台运行": the link stays, and opening the radar again shows it linked.
        leaveRadar(false);
        QCOMPARE(shown(), QStringLiteral("on"));
        WindowInput::tap(accompanyButton());
        run(0);
        QVERIFY(radar());
        QCOMPARE(mFixture.vq71State(), 2);
        QCOMPARE(shown(), QStringLiteral("on"));

        // "关闭": off at once, and a tap starts it again.
        leaveRadar(true);
        QCOMPARE(mFixture.vq71State(), 0);
        QCOMPARE(shown(), QStringLiteral("off"));
        WindowInput::tap(accompanyButton());
        run(0);
        QVERIFY(radar());
        QCOMPARE(mFixture.vq71State(), 1);
        QCOMPARE(shown(), QStringLiteral("connecting"));
    }
};

QZ_TEST_REGISTER(TstAccompanyHomeGrid)
#include "tst_accompanyhomegrid.moc"
