/*
 * Clicks the story toy panel's buttons and compares what comes out at three points: the ids handed
 * to the panel's delegate, the calls made on the scripted toy, and the payloads given to the
 * socket sender's sink. init() renews and installs the scripted objects before it builds the
 * panel, and cleanup() destroys the panel before it takes the sink away. The tests move the link
 * through the toy and play the server by posting a socket read notification, then look again at
 * the same recordings.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "RecordingBluetoothAccompany.h"
#include "ScriptedStoryToy.h"
#include "QZ_GlobalData.h"
#include "QZ_MMShortcutView.h"
#include "QZ_ShortcutButton.h"
#include "QZ_SocketObject.h"
#include "QZ_SocketPackageSender.h"

#include <QJsonDocument>
#include <QJsonObject>

// The story toy's panel against the scripted facade: who gets a tap, the connect button by the
// link's state, the registration of a connected toy and the lock the server's answer sets.
class TstMMShortcutView : public QObject {
    Q_OBJECT

    ScriptedStoryToy mToy;
    RecordingBluetoothAccompany mAccompany;
    QStringList mSent;
    // Ids in the order the delegate received them; a tap while logged out is recorded as -1.
    QList<int> mTapped;
    std::unique_ptr<QZ_MMShortcutView> mPanel;

    // The button is used without a null check, so the id must be one the panel has, 1100 to 1105
    // in these tests.
    void tap(int id) { mPanel->buttonForId(id)->click(); }
    QStringList alertTexts() const
    {
        return QZTestWorld::notifier().textsOfKind("alert");
    }
    // Posts the registration's answer as if the socket had just read it. The status travels as a
    // string, and the panel turns it into the number that mMacCheckResult() returns.
    void serverAnswers(const QString &status)
    {
        QZ_SocketObject::postSocketReadNotification({{"cmd", "R_C_TELLER_MEMBER"}, {"id", 8111}, {"status", status}});
    }

private slots:
    void init()
    {
        QZTestWorld::reset();
        // Assigning a new value clears the recorded calls and the link in place, so the address
        // given to install() below stays the same for the whole class.
        mToy = ScriptedStoryToy();
        mAccompany = RecordingBluetoothAccompany();
        QZ_StoryToy::install(&mToy);
        QZ_BluetoothAccompany::install(&mAccompany);
        mSent.clear();
        QZ_SocketPackageSender::setSink([this](const QString &payload) {
            mSent << payload;
            return true;
        });
        // Set for all tests, because a logged-out panel answers taps with -1 and the other rules
        // would never be reached.
        QZ_GlobalData::shareQZData()->setMLoginSuccess(true);
        mTapped.clear();
        mPanel = std::make_unique<QZ_MMShortcutView>(QRect(0, 0, 375, 300));
        mPanel->setMDelegate([this](int id, QAbstractButton *button) {
            // The button comes along with a real id; -1 comes with a null pointer.
            QCOMPARE(button != nullptr, id != -1);
            mTapped << id;
        });
    }

    void cleanup()
    {
        mPanel.reset();
        // The sink's lambda holds this object's pointer, so it is replaced once the panel is gone.
        QZ_SocketPackageSender::setSink({});
    }

    void layout()
    {
        // The panel is 375 wide, so three columns are 125 each and x = 250 is the third. A top of
        // 117 with a height of 117 is the second row, which ends at 234 of the 300.
        QCOMPARE(mPanel->buttonForId(1105)->geometry(), QRect(250, 117, 125, 117));
        QCOMPARE(mPanel->mConnectBtn()->text(), "连接故事机");
        QCOMPARE(mPanel->buttonForId(1104)->text(), "萝卜蹲");
        QCOMPARE(mPanel->buttonForId(1101)->currentImageName(), "qzmain_mm_fm_n.png");
    }

    void loggedOutEveryButtonHandsMinusOne()
    {
        QZ_GlobalData::shareQZData()->setMLoginSuccess(false);
        for (int id = 1100; id <= 1105; ++id)
            tap(id);
        // Round brackets matter here: QList<int>(6, -1) is six times -1, one for each id from 1100
        // to 1105, while braces would make the two values 6 and -1.
        QCOMPARE(mTapped, QList<int>(6, -1));
        QVERIFY(mToy.calls.isEmpty());
    }

    void toyNeededFirst_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("asked");
        QTest::newRow("radio") << 1101 << true;
        QTest::newRow("stories") << 1102 << true;
        QTest::newRow("habits") << 1103 << true;
        QTest::newRow("squat game handles the link itself") << 1104 << false;
        QTest::newRow("statue game handles the link itself") << 1105 << false;
    }

    void toyNeededFirst()
    {
        QFETCH(int, id);
        QFETCH(bool, asked);
        tap(id);
        QCOMPARE(alertTexts(), asked ? QStringList{"请先连接故事机!"} : QStringList());
        QCOMPARE(mTapped, asked ? QList<int>() : QList<int>{id});
        // The second half repeats the same tap with the toy connected. Alerts and taps are cleared
        // first, so that a leftover of the first half cannot pass for a result of this one.
        mToy.changeLink(ScriptedStoryToy::Connected);
        QZTestWorld::notifier().clear();
        mTapped.clear();
        tap(id);
        QVERIFY(alertTexts().isEmpty());
        QCOMPARE(mTapped, QList<int>{id});
    }

    void connectButtonFollowsTheLink_data()
    {
        QTest::addColumn<int>("link");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("idle connects with the dialog")
            << int(ScriptedStoryToy::Idle) << "连接故事机" << QStringList{"startConnectBTWithWaitingFlg:1"};
        QTest::newRow("failed connects again with the dialog")
            << int(ScriptedStoryToy::Failed) << "连接失败" << QStringList{"startConnectBTWithWaitingFlg:1"};
        QTest::newRow("connected disconnects at once") << int(ScriptedStoryToy::Connected) << "连接成功"
                                                      << QStringList{"stopConnectBT"};
        QTest::newRow("connecting does nothing") << int(ScriptedStoryToy::Connecting) << "连接中" << QStringList{};
    }

    void connectButtonFollowsTheLink()
    {
        QFETCH(int, link);
        QFETCH(QString, title);
        QFETCH(QStringList, calls);
        mToy.link = ScriptedStoryToy::Link(link);
        mPanel->refreshConnectBtn();
        QCOMPARE(mPanel->mConnectBtn()->text(), title);
        tap(1100);
        // The delegate hears of the connect button in all four states, even while connecting, when
        // the toy itself gets no call.
        QCOMPARE(mTapped, QList<int>{1100});
        QCOMPARE(mToy.calls, calls);
    }

    // Every refresh while connected registers the toy again, with the phone's kept position; a
    // toy whose name or MAC is not known yet is not registered.
    void connectedToyIsRegisteredOnEveryRefresh()
    {
        mAccompany.phonePosition = {{"lat", 22.5}, {"lon", 113.9}, {"address", "深圳"}};
        mToy.mac = "0a:1b:2c:3d:4e:5f";
        mToy.changeLink(ScriptedStoryToy::Connected);
        mPanel->refreshConnectBtn();
        // The MAC is known but the name is still empty, so the refresh sends nothing.
        QVERIFY(mSent.isEmpty());
        mToy.btName = "VedeVeve-01";
        mPanel->refreshConnectBtn();
        mPanel->refreshConnectBtn();
        QCOMPARE(mSent.size(), 2);
        QVERIFY(mSent.first().startsWith("C_TELLER_MEMBER&"));
        // The payload's parts are separated by '&'. section('&', 2) takes the third part through
        // to the end, so an '&' inside the JSON would not cut it short.
        const QJsonObject json = QJsonDocument::fromJson(mSent.first().section('&', 2).toUtf8()).object();
        QCOMPARE(json.value("btname").toString(), "VedeVeve-01");
        QCOMPARE(json.value("btmac").toString(), "0a:1b:2c:3d:4e:5f");
        QCOMPARE(json.value("latitude").toDouble(), 22.5);
        QCOMPARE(json.value("address").toString(), "深圳");
        mToy.changeLink(ScriptedStoryToy::Idle);
        mPanel->refreshConnectBtn();
        // The count stays at 2: a refresh with the link idle does not register.
        QCOMPARE(mSent.size(), 2);
        QCOMPARE(mPanel->mConnectBtn()->text(), "连接故事机");
    }

    void serverLockStopsEveryButton()
    {
        mToy.changeLink(ScriptedStoryToy::Connected);
        serverAnswers("1");
        QCOMPARE(mPanel->mMacCheckResult(), 1);
        for (int id = 1100; id <= 1105; ++id)
            tap(id);
        QVERIFY(mTapped.isEmpty());
        // The loop also tapped the connect button, which would have called stopConnectBT on a
        // connected toy without the lock.
        QVERIFY(mToy.calls.isEmpty());
        serverAnswers("2");
        QCOMPARE(mPanel->mMacCheckResult(), 2);
        tap(1101);
        QCOMPARE(mTapped, QList<int>{1101});
        // An answer of 9 is not kept as it stands but read as 0, which differs from both the lock
        // (1) and the pass (2).
        serverAnswers("9");
        QCOMPARE(mPanel->mMacCheckResult(), 0);
    }
};

QZ_TEST_REGISTER(TstMMShortcutView)
#include "tst_mmshortcutview.moc"
