/*
 * Runs the app against a simulated server and checks two watch option screens from opening to
 * leaving. A test opens a screen for one watch through mScreen, clicks an option and the save
 * button, and then either waits for the server's own answer or holds it back and pushes a reply by
 * hand. What follows is read from four places: the checked buttons, the cached value, the toasts
 * and the screen on top. Qt Test runs init and cleanup around each data row as well as each plain
 * test, so every row starts from a new login.
 */
#include "HubFixture.h"
#include "QZTest.h"
#include "QZ_SettingSwitch.h"
#include "QZ_WatchBellTypeViewController.h"
#include "QZ_WatchworkModelViewController.h"
#include "WatchScreenFixture.h"
#include "WindowInput.h"

#include <QLabel>
#include <QPushButton>

// The ring-mode and connection-mode screens against the simulated server: their starting
// values, what they send, the confirmations they cache and the pushes and refusals that move
// their selection.
class TstWatchModes : public QObject {
    Q_OBJECT

    AppOnDemoWorld mApp;
    // Built from mApp, so it must stay declared after it; members are constructed in declaration
    // order.
    WatchScreenFixture mScreen{mApp};
    // The watch whose screens the tests open. p3708 is the second watch, used for foreign pushes
    // and for switching the current device.
    const QString vq71 = QStringLiteral("860000000000011");
    const QString p3708 = QStringLiteral("860000000000029");

    // Collects the titles of all checked buttons in mBtnArr order, so comparing with a one-element
    // list also proves that no second option is checked. Each button needs a child label named
    // optionTitle, because the result of findChild is used without a null check.
    static QStringList checkedTexts(QZ_WatchOptionViewController *screen)
    {
        QStringList texts;
        for (QPushButton *button : screen->mBtnArr())
            if (button->isChecked())
                texts << button->findChild<QLabel *>("optionTitle")->text();
        return texts;
    }

private slots:
    void initTestCase() { QVERIFY(mApp.start()); }
    void init()
    {
        mApp.setUp();
        QVERIFY(mApp.logIn("13800000000", "demo1234"));
    }
    void cleanup()
    {
        // The screen goes first, while the app it was opened on is still set up.
        mScreen.close();
        mApp.tearDown();
    }

    // The value sent is clamped to 0..3: a cached 7 becomes 3 and -1 becomes 0, while an empty
    // cache gives 2. The rows hold one cached value as text and one as a number, so both forms
    // must be understood.
    void ringStartsFromTheCacheAndSends_data()
    {
        QTest::addColumn<QVariant>("cachedValue");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("sentValue");
        QTest::newRow("nothing cached") << QVariant(QString()) << "响铃和振动" << "2";
        QTest::newRow("7 is capped to silent") << QVariant("7") << "静音" << "3";
        QTest::newRow("-1 is raised to vibrate") << QVariant(-1) << "振动" << "0";
    }
    void ringStartsFromTheCacheAndSends()
    {
        QFETCH(QVariant, cachedValue);
        QFETCH(QString, selected);
        QFETCH(QString, sentValue);
        // An empty string in the row means that no cache entry is written at all.
        if (!cachedValue.toString().isEmpty())
            mScreen.cache(vq71, "ring_mode", cachedValue);
        auto *screen = mScreen.open<QZ_WatchBellTypeViewController>("QZ_WatchBellTypeViewController", vq71);
        QVERIFY(screen);
        QCOMPARE(checkedTexts(screen), QStringList{selected});
        screen->saveButton()->click();
        // The click only starts the exchange; the cache and the toast are checked once the
        // confirmation has been read.
        QVERIFY(mApp.waitForRead("R_S_RING_MODE"));
        QCOMPARE(mScreen.sent("S_RING_MODE").size(), 1);
        // Only the tail is compared, for example "&860000000000011&3". The leading "&" makes the
        // IMEI match as a whole field.
        QVERIFY(mScreen.sent("S_RING_MODE").first().endsWith("&" + vq71 + "&" + sentValue));
        QCOMPARE(mScreen.cached(vq71, "ring_mode").toString(), sentValue);
        QCOMPARE(toastTexts(), QStringList{"设置成功"});
        QVERIFY(!screen->isBusy());
        // A confirmed save does not leave at once: the screen stays on top until the leave delay
        // has been advanced.
        QVERIFY(mScreen.isOnTop(screen));
        QZ_Timing::advance(QZ_WatchOptionViewController::kLeaveDelayMsecs);
        QVERIFY(mScreen.isOnTop(mScreen.root));
    }

    void connectionOneSelectsNothingAndSendsOne()
    {
        // The buttons of this screen stand for 0 and 2, so 1 has no button to check. The screen
        // must still keep the 1 and send it, not replace it with a default.
        mScreen.cache(vq71, "connect_mode", 1);
        auto *screen = mScreen.open<QZ_WatchworkModelViewController>("QZ_WatchworkModelViewController", vq71);
        QVERIFY(screen);
        QVERIFY(checkedTexts(screen).isEmpty());
        screen->saveButton()->click();
        QVERIFY(mApp.waitForRead("R_S_CONNECT_MODE"));
        QVERIFY(mScreen.sent("S_CONNECT_MODE").first().endsWith("&{\"connect_mode\":\"1\",\"imei\":\"" + vq71 + "\"}"));
    }

    void aPushSelectsTheWatchsValue()
    {
        auto *ring = mScreen.open<QZ_WatchBellTypeViewController>("QZ_WatchBellTypeViewController", vq71);
        QVERIFY(ring);
        // The ring push carries its value as text and the connection push below as a number; both
        // must select a button.
        QVERIFY(mScreen.pushReply("P_RI&[{\"imei\":\"" + vq71.toLatin1() + "\",\"ringing\":\"3\"}]", "P_RI"));
        QCOMPARE(checkedTexts(ring), QStringList{"静音"});
        mScreen.close();

        auto *connection = mScreen.open<QZ_WatchworkModelViewController>("QZ_WatchworkModelViewController", vq71);
        QVERIFY(connection);
        QVERIFY(mScreen.pushReply("P_CM&[{\"imei\":\"" + vq71.toLatin1() + "\",\"connect_mode\":2}]", "P_CM"));
        QCOMPARE(checkedTexts(connection), QStringList{"短信+长连接方式"});
        // A push for another watch leaves the guardian's choice.
        connection->mBtnArr().first()->click();
        QVERIFY(mScreen.pushReply("P_CM&[{\"imei\":\"" + p3708.toLatin1() + "\",\"connect_mode\":0}]", "P_CM"));
        QCOMPARE(checkedTexts(connection), QStringList{"长连接方式"});
    }

    // A save waits for its confirmation through another watch's push, then caches, tells and
    // leaves.
    void anotherWatchsPushKeepsThePendingSave_data()
    {
        // The button index and the saved value are separate columns because they can differ: in
        // connection mode the button at index 1 saves "2".
        QTest::addColumn<QString>("screenName");
        QTest::addColumn<QString>("setWord");
        QTest::addColumn<QByteArray>("otherPush");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("saved");
        // The pushed frames spell out the IMEI of p3708, so these literals must change together
        // with that field.
        QTest::newRow("ring mode") << "QZ_WatchBellTypeViewController" << "S_RING_MODE"
                                   << QByteArray(R"(P_RI&[{"imei":"860000000000029","ringing":"1"}])") << "ring_mode" << 3 << "3";
        QTest::newRow("connection mode") << "QZ_WatchworkModelViewController" << "S_CONNECT_MODE"
                                         << QByteArray(R"(P_CM&[{"imei":"860000000000029","connect_mode":0}])") << "connect_mode" << 1 << "2";
    }
    void anotherWatchsPushKeepsThePendingSave()
    {
        QFETCH(QString, screenName);
        QFETCH(QString, setWord);
        QFETCH(QByteArray, otherPush);
        QFETCH(QString, key);
        QFETCH(int, option);
        QFETCH(QString, saved);
        // Must come before the save, or the server would confirm by itself and nothing would be
        // pending when the foreign push arrives.
        mScreen.holdAnswers(setWord);
        auto *screen = mScreen.open<QZ_WatchOptionViewController>(screenName, vq71);
        QVERIFY(screen);
        WindowInput::tap(screen->mBtnArr().at(option));
        WindowInput::tap(screen->saveButton());
        QVERIFY(mApp.server.waitForWord(setWord));
        // section counts from 0, so this is the text between the first and second "&" of the sent
        // frame. The confirmation below carries it back in its third field.
        const QString echo = mScreen.sent(setWord).last().section('&', 1, 1);
        // Both push words, P_RI and P_CM, are four characters long, so left(4) yields the word.
        QVERIFY(mScreen.pushReply(otherPush, QString::fromLatin1(otherPush.left(4))));
        QVERIFY(screen->mBtnArr().at(option)->isChecked());
        QVERIFY(screen->isBusy());

        // Code 0 with an empty last field gives the screen's own success toast; a text in that
        // field is shown instead, as the "ok" in aConfirmationIsCachedForTheWatchItWasSentFor.
        QVERIFY(mScreen.pushReply("R_" + setWord.toUtf8() + "&0&" + echo.toUtf8() + "&&", "R_" + setWord));
        QCOMPARE(mScreen.cached(vq71, key).toString(), saved);
        QCOMPARE(toastTexts(), QStringList{"设置成功"});
        QZ_Timing::advance(QZ_WatchOptionViewController::kLeaveDelayMsecs);
        QVERIFY(mScreen.isOnTop(mScreen.root));
    }

    // With 1 cached and option 3 chosen, a reply with the non-zero code 1 must bring both the
    // selection and mBellType back to 1, leave the cache alone and end the busy state.
    void aRefusalReturnsToTheCachedValue()
    {
        mScreen.cache(vq71, "ring_mode", "1");
        mScreen.holdAnswers("S_RING_MODE");
        auto *screen = mScreen.open<QZ_WatchBellTypeViewController>("QZ_WatchBellTypeViewController", vq71);
        screen->mBtnArr().at(3)->click();
        screen->saveButton()->click();
        QVERIFY(mApp.server.waitForWord("S_RING_MODE"));
        QVERIFY(mScreen.pushReply("R_S_RING_MODE&1&x&busy", "R_S_RING_MODE"));
        QCOMPARE(checkedTexts(screen), QStringList{"响铃"});
        QCOMPARE(screen->mBellType(), 1);
        QCOMPARE(mScreen.cached(vq71, "ring_mode").toString(), "1");
        QVERIFY(!screen->isBusy());
    }

    void aConfirmationIsCachedForTheWatchItWasSentFor()
    {
        mScreen.holdAnswers("S_RING_MODE");
        auto *screen = mScreen.open<QZ_WatchBellTypeViewController>("QZ_WatchBellTypeViewController", vq71);
        screen->mBtnArr().at(0)->click();
        screen->saveButton()->click();
        QVERIFY(mApp.server.waitForWord("S_RING_MODE"));
        // The current device changes after the request has gone out but before its answer. The
        // value must therefore be cached under the watch remembered with the save, not under the
        // one that is current when the reply comes.
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->setMCurDeviceInfo(data->getOneDeviceInfoByImei(p3708));
        QVERIFY(mScreen.pushReply("R_S_RING_MODE&0&x&&ok", "R_S_RING_MODE"));
        QCOMPARE(mScreen.cached(vq71, "ring_mode").toString(), "0");
        QVERIFY(!mScreen.cached(p3708, "ring_mode").isValid());
        QCOMPARE(toastTexts(), QStringList{"ok"});
    }

    void aConfirmationWithNothingPendingOnlyHidesTheIndicator()
    {
        auto *screen = mScreen.open<QZ_WatchBellTypeViewController>("QZ_WatchBellTypeViewController", vq71);
        QVERIFY(mScreen.pushReply("R_S_RING_MODE&0&x&&ok", "R_S_RING_MODE"));
        QVERIFY(!mScreen.cached(vq71, "ring_mode").isValid());
        QVERIFY(toastTexts().isEmpty());
        // A save leaves only after this delay, so checking the top screen without advancing would
        // prove nothing.
        QZ_Timing::advance(QZ_WatchOptionViewController::kLeaveDelayMsecs);
        QVERIFY(mScreen.isOnTop(screen));
    }
};

QZ_TEST_REGISTER(TstWatchModes)
#include "tst_watchmodes.moc"
