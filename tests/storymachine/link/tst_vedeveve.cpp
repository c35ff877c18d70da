// The story toy's facade on a loopback link: the MAC flag, the foreground reconnect, giving the
// link up whoever holds it, the MAC report without a delegate, and a delegate that went away.

#include "QZTest.h"

#include "ReportMachineMac.h"
#include "StoryLinkFixture.h"
#include "StoryServiceWorld.h"
#include "VedeVeve.h"

namespace {
// Keeps, at each call, whether the facade held the MAC flag.
class RecordingToyDelegate : public QObject, public QZ_StoryToyDelegate {
public:
    // Must be set before the first state arrives, since updateState() uses it unchecked. The
    // delegate does not own it.
    VedeVeve *facade = nullptr;
    QList<bool> macFlags;
    // The flag is read during the call because the facade drops it at the next state; reading it
    // after the run would miss it.
    void updateState() override { macFlags << facade->isGetMac(); }
};
} // namespace

// Each slot builds the link through the fixture and puts its own facade on it. The facade is a
// local of the slot and is gone before cleanup() tears the link down.
class TestVedeVeve : public QObject {
    Q_OBJECT
    StoryLinkFixture f;

    std::unique_ptr<VedeVeve> facadeOnLink()
    {
        // The facade gets a function and not the link itself, so a call to it returns whatever
        // link the fixture holds at that moment.
        return std::make_unique<VedeVeve>([this] { return f.link.get(); });
    }

private slots:
    void init() { ReportMachineMac::setSendingFlg(true); } // no report leaves unless a test wants one
    void cleanup()
    {
        f.tearDown();
        ReportMachineMac::setSendingFlg(false);
    }

    void nineSetsTheMacFlagAndTheNextStateClearsIt()
    {
        f.setUp();
        f.route.routeTo(QStringLiteral("VedeVeve"));
        f.makeLink();
        const std::unique_ptr<VedeVeve> facade = facadeOnLink();
        RecordingToyDelegate delegate;
        delegate.facade = facade.get();
        facade->setMyDelegate(&delegate);
        facade->monitorVedeVeve();

        f.link->startConnectBT();
        // Connecting and the toy's MAC report run on timers, and advancing the time by 3000 ms
        // carries both through.
        QZ_Timing::advance(3000);

        QVERIFY(facade->isConnectBT());
        QCOMPARE(facade->getMac(), QStringLiteral("aa:bb:0c:dd:ee:0f"));
        QCOMPARE(facade->getBtName(), QStringLiteral("VedeVeve"));
        // indexOf() gives -1 when no state came with the flag set, which the next check catches.
        const qsizetype nine = delegate.macFlags.indexOf(true);
        QVERIFY(nine >= 0);
        // The flag may be up during one state only, however many states the connection passes
        // through.
        QCOMPARE(delegate.macFlags.count(true), 1);
        facade->updateState(BTLECentralManager::Connected);
        QVERIFY(!facade->isGetMac());
    }

    void autoConn_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("connectedBefore");
        QTest::addColumn<bool>("connects");
        QTest::addColumn<bool>("remembered");
        // The columns after the output name say whether the link is up beforehand, whether
        // autoConn() starts a connection, and whether the A2DP setting is true afterwards.
        QTest::newRow("toy as output, link idle: connects without the waiting dialog") << "VedeVeve" << false << true << true;
        QTest::newRow("toy as output, link up: starts nothing, still remembers") << "VedeVeve" << true << false << true;
        QTest::newRow("sound elsewhere: nothing") << "" << false << false << false;
    }
    void autoConn()
    {
        QFETCH(QString, output);
        QFETCH(bool, connectedBefore);
        QFETCH(bool, connects);
        QFETCH(bool, remembered);
        f.setUp();
        f.route.routeTo(QStringLiteral("VedeVeve"));
        f.makeLink();
        if (connectedBefore) {
            f.link->startConnectBT();
            QZ_Timing::advance(3000);
            QVERIFY(f.link->isConnectBT());
        }
        // The sound moves only now because the link was first made, and in one row connected, with
        // the toy as output.
        f.route.routeTo(output);
        // The setting starts as false, so a true found below can only come from what follows.
        BTUserDefaults::setBool(false, BTSettingKeys::a2dpConnected);
        f.presenter.calls.clear();
        // The earlier connection may have recorded a scan of its own, so the states are emptied
        // before autoConn() is judged.
        f.delegate.states.clear();
        const std::unique_ptr<VedeVeve> facade = facadeOnLink();

        facade->autoConn();
        QZ_Timing::advance(3000);

        QCOMPARE(f.delegate.states.contains(BTLECentralManager::Scanning), connects);
        QVERIFY(!f.presenter.calls.contains(QStringLiteral("waiting")));
        QCOMPARE(BTUserDefaults::boolForKey(BTSettingKeys::a2dpConnected), remembered);
        // Either way of getting connected counts: the row with the link already up must not lose
        // it through autoConn().
        QCOMPARE(facade->isConnectBT(), connects || connectedBefore);
    }

    void unmonitorClearsWhicheverDelegateHoldsTheLink()
    {
        f.setUp();
        f.makeLink();
        const std::unique_ptr<VedeVeve> facade = facadeOnLink();
        facade->monitorVedeVeve();
        QCOMPARE(f.link->functionDelegate(), facade.get());
        // A second delegate takes the link over from the facade, so the check below shows that
        // unmonitorVedeVeve() does not ask who holds it.
        RecordingLinkDelegate gameScreen;
        f.link->setFunctionDelegate(&gameScreen);
        facade->unmonitorVedeVeve();
        QCOMPARE(f.link->functionDelegate(), nullptr);
    }

    void withoutADelegateTheMacIsStillReported()
    {
        f.setUp();
        StoryServiceWorld story;
        QVERIFY(story.deploy());
        // Opens the sending that init() closed, and does so before the link connects, as the
        // report follows from the connection.
        ReportMachineMac::setSendingFlg(false);
        f.route.routeTo(QStringLiteral("VedeVeve"));
        f.makeLink();
        const std::unique_ptr<VedeVeve> facade = facadeOnLink();
        facade->monitorVedeVeve();

        f.link->startConnectBT();
        QZ_Timing::advance(3000);

        // The report goes to a service and comes back through the event loop, so the check has to
        // wait for it. Comparing the whole list also rules out a second report.
        QTRY_COMPARE(story.story().macReports(), QStringList{QStringLiteral("aa:bb:0c:dd:ee:0f")});
        QTRY_COMPARE(BTUserDefaults::stringForKey(ReportMachineMac::kStoredMacKey), QStringLiteral("aa:bb:0c:dd:ee:0f"));
    }

    void aDelegateThatWentIsNotCalled()
    {
        f.setUp();
        f.makeLink();
        const std::unique_ptr<VedeVeve> facade = facadeOnLink();
        // Kept on the heap so that it can be destroyed while the facade still lives.
        auto delegate = std::make_unique<RecordingToyDelegate>();
        delegate->facade = facade.get();
        facade->setMyDelegate(delegate.get());
        delegate.reset();
        QCOMPARE(facade->myDelegate(), nullptr);
        facade->updateState(BTLECentralManager::Scanning); // must not reach the gone delegate
    }
};

QZ_TEST_REGISTER(TestVedeVeve)
#include "tst_vedeveve.moc"
