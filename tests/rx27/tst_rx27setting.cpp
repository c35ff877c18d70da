/*
 * Drives the anti-addiction settings screen with mouse, touch and key events in a window, and
 * checks what it shows, what the simulated service receives and which messages the user gets.
 * init() logs a guardian in and builds a new window and navigation stack for each test. A test
 * that needs other values than the stored set scripts the reply to query 12 first, then calls
 * open(), which pushes the screen and waits for the reply. A save reaches the service as operation
 * 11, and its messages are read from the shared notifier. Input is followed by settle(), or by an
 * advance of the test timing where the panel has to slide.
 */
#include "DevServerSecondFamilyControl.h"
#include "QZTest.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationController.h"
#include "QZ_PickerPanel.h"
#include "QZ_PickerWheel.h"
#include "QZ_RX27Screens.h"
#include "QZ_RX27SettingViewController.h"
#include "QZ_RX27StopSlider.h"
#include "QZ_RX27TimeBar.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SecondFamily.h"
#include "QZ_SettingSwitch.h"
#include "QZ_Timing.h"
#include "QZ_AppEvent.h"
#include "RX27ServiceWorld.h"
#include "WindowInput.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The demo world's device the guardian administers; its stored set runs 08:00-20:00, 30 minutes
// of use, a rest of 90 (no stop) and the password "1234".
const QString kSettingDevice = QStringLiteral("868000000000017");

// Builds a reply to query 12 around the given set, so a test can open the screen on values the
// demo world doesn't hold. An empty set still goes out as a record under its key.
QByteArray loadReply(const QJsonObject &set)
{
    return QJsonDocument(QJsonObject{{"error", 0}, {"data", QJsonObject{{"antiAddictionSet", set}}}}).toJson();
}
} // namespace

// The anti-addiction screen in a phone window, opened by name as the home tab opens it, against
// the simulated service: the loaded set on the bar, the sliders and the buttons; dragging and
// tapping them with the mouse and a finger; the time panel; and the save's checks and body.
class TstRX27Setting : public QObject {
    Q_OBJECT

    RX27ServiceWorld world;
    // Shared through the test world, not owned here. Tests compare whole lists of its texts, so an
    // extra message fails them as much as a missing one.
    QZ_RecordingNotifier &notifier = QZTestWorld::notifier();
    std::unique_ptr<QWidget> mWindow;
    QPointer<QZ_NavigationController> mBase;

    // Brings the screen to rest after an action. The advance is by zero, so no test time passes.
    // The posted deletions need the explicit call, because Qt keeps deleteLater() objects until
    // control returns to the event loop, which may not happen inside a test function.
    static void settle()
    {
        QZ_Timing::advance(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Waits for the job in the screen's slot. False means the slot was empty or the job did not
    // end in time. The spy counts signals sent after it is made, so this has to be called while
    // the job is still running.
    static bool waitForSlot(QZ_RX27SettingViewController *screen)
    {
        QZ_HttpJob *job = screen->mHttpHandler();
        if (!job)
            return false;
        QSignalSpy done(job, &QZ_HttpJob::finished);
        const bool ended = done.wait(QZTest::kEventMsecs);
        settle();
        return ended;
    }

    // Opened as the home tab opens it, with the loaded set shown.
    QZ_RX27SettingViewController *open(const QString &imei = kSettingDevice)
    {
        QVariantMap device{{"imei", imei}, {"isAdmin", true}};
        QZ_BaseViewController *screen = QZ_ScreenFactoryTable::shared().createNamedScreen(
            QStringLiteral("QZ_RX27SettingViewController"), {{"device", device}});
        mBase->pushViewController(screen);
        settle();
        auto *setting = qobject_cast<QZ_RX27SettingViewController *>(screen);
        // Tests compare loaded values right after open(), so the query is awaited here. A name
        // that yields another class leaves the pointer null.
        if (setting && setting->mHttpHandler())
            waitForSlot(setting);
        return setting;
    }

    // A point on a track, t points right of its origin, at the height of its knobs.
    static QPoint onTrack(QZ_RX27TouchTrack *track, qreal t, int y)
    {
        // Positions such as 95 or 57 count from the track's origin, not from the widget's left
        // edge.
        return QPoint(track->origin() + qRound(t), y);
    }
    static int barY(QZ_RX27TimeBar *bar) { return bar->height() - 10; }

    // Moves from one track position to another. The input helpers take a start point and an
    // offset, so a drag from 95 to 50 is an offset of -45. On the time bar the start has to lie on
    // a knob, or nothing is taken up.
    static void dragOn(QZ_RX27TouchTrack *track, int y, int from, int to, bool touch)
    {
        if (touch)
            WindowInput::swipe(track, onTrack(track, from, y), QPoint(to - from, 0));
        else
            WindowInput::drag(track, onTrack(track, from, y), QPoint(to - from, 0));
        settle();
    }

    // Replaces the text by key events, so whatever the field refuses while typing is refused here
    // too. An empty text leaves the field cleared.
    static void type(QLineEdit *field, const QString &text)
    {
        WindowInput::tap(field);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    // Taps the button rather than calling the screen, so a disabled button really stops the save.
    // It does not wait for a reply; tests that expect a request poll for it.
    void tapSave(QZ_RX27SettingViewController *screen)
    {
        WindowInput::tap(screen->mSaveBtn());
        settle();
    }

    // Turns a wheel of the open panel by whole rows, as a tap above or below its middle row does.
    static void turnWheel(QZ_PickerWheel *wheel, int rows)
    {
        // The offset counts from the wheel's centre, one row height per row, downwards for
        // positive rows. The tap has to land inside the wheel, so long turns are made one row at a
        // time.
        WindowInput::tap(wheel, QPoint(wheel->width() / 2, wheel->height() / 2 + rows * QZ_PickerWheel::kRowHeight));
        settle();
    }

    void openPanel(QPushButton *button)
    {
        WindowInput::tap(button);
        // Goes ten milliseconds past the length of the slide, so the panel is at its final place
        // before a test taps its wheels.
        QZ_Timing::advance(QZ_PickerPanel::kSlideMsecs + 10);
        settle();
    }

    // Copies the requests of one operation in the order the service recorded them. The copy does
    // not grow, so polling has to call this again.
    QList<DevServerSecondFamily::Received> receivedOf(int opt) const
    {
        QList<DevServerSecondFamily::Received> of;
        for (const auto &in : world.service.received())
            if (in.opt == opt)
                of << in;
        return of;
    }

private slots:
    // The service is started once for the class, while init() sets the world up again for each
    // test.
    void initTestCase() { QVERIFY(world.start()); }
    void init()
    {
        world.setUp();
        RX27ServiceWorld::logIn();
        // open() asks for the screen by its name, so the names have to be registered before it.
        QZ_RX27Screens::registerScreens();
        mWindow = std::make_unique<QWidget>();
        mWindow->resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
        QZ_KeyWindow::setWindow(mWindow.get());
        // The plain root screen stays at the bottom of the stack. A stack of one therefore means
        // that the settings screen has gone.
        mBase = new QZ_NavigationController(new QZ_BaseViewController, mWindow.get());
        mBase->setGeometry(mWindow->rect());
        mWindow->show();
        settle();
    }
    void cleanup()
    {
        // The key window is cleared before the widget it points to is destroyed. settle() then
        // runs the deletions still posted while the world is up.
        QZ_KeyWindow::setWindow(nullptr);
        mWindow.reset();
        settle();
        world.tearDown();
    }

    void queryAsksForTheOneDevice()
    {
        QZ_RX27SettingViewController *screen = open();
        QVERIFY(screen);
        QCOMPARE(screen->title(), QStringLiteral("防沉迷设置"));
        const QList<DevServerSecondFamily::Received> queries = receivedOf(12);
        QCOMPARE(queries.size(), 1);
        QCOMPARE(queries.first().problem, QString());
        // The key is plural but carries one IMEI as a text. The type is checked first, since
        // toString() on a list gives an empty text and would blur the reason for a failure.
        QVERIFY(queries.first().info.value("imeis").isString());
        QCOMPARE(queries.first().info.value("imeis").toString(), kSettingDevice);
        QCOMPARE(queries.first().info.value("relationshipId").toString(), RX27ServiceWorld::kGuardianUid);
        QVERIFY(screen->mSaveBtn()->isEnabled());
        QCOMPARE(screen->mSavedSetDic().id.text(), QStringLiteral("301"));
    }

    void loadedSetIsShown_data()
    {
        QTest::addColumn<QJsonObject>("set");
        QTest::addColumn<int>("startKnob");
        QTest::addColumn<int>("endKnob");
        QTest::addColumn<QString>("startText");
        QTest::addColumn<QString>("endText");
        QTest::addColumn<int>("useStop");
        QTest::addColumn<int>("restStop");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("password");
        // 08:00 is minute 480, and 480 * 286 / 1440 rounds down to 95. The end is measured from
        // the right: 20:00 leaves 240 minutes, which is 47 points, and 286 - 47 is 239. Measured
        // from the left it would be 238.
        QTest::newRow("08:00-20:00, 30 of use, a rest of 90 keeps the first stop")
            << QJsonObject{{"enable", 1}, {"usingStart", "0800"}, {"usingEnd", "2000"}, {"onceTime", 30},
                           {"restTime", 90}, {"addictedPassword", "1234"}}
            << 95 << 239 << "08:00" << "20:00" << 4 << 0 << true << "1234";
        // 23:59 leaves one minute, which rounds down to 0 points, so the end knob sits at the full
        // 286. The stops count from 0, so index 5 is the sixth.
        QTest::newRow("the whole day, the last stops")
            << QJsonObject{{"enable", 0}, {"usingStart", "0000"}, {"usingEnd", "2359"}, {"onceTime", 45}, {"restTime", 180}}
            << 0 << 286 << "00:00" << "23:59" << 5 << 5 << false << "";
        // A time needs exactly four digits; without one the labels show dashes and the knobs go to
        // the ends of the bar. The text "15" still counts as a number and finds stop 1, while 31
        // matches no stop and falls back to stop 0.
        QTest::newRow("times of 3 and 5 digits, stops as text and none")
            << QJsonObject{{"usingStart", "800"}, {"usingEnd", "20000"}, {"onceTime", "15"}, {"restTime", 31}}
            << 0 << 286 << "--:--" << "--:--" << 1 << 0 << false << "";
        // 2460 has the right length but is no time of day. The list, the word and the numeric
        // password are read as nothing too, so both sliders take stop 0 and the password field
        // stays empty.
        QTest::newRow("no time of day, no numbers")
            << QJsonObject{{"usingStart", "2460"}, {"usingEnd", "ab00"}, {"onceTime", QJsonArray{30}},
                           {"restTime", "sixty"}, {"addictedPassword", 1234}}
            << 0 << 286 << "--:--" << "--:--" << 0 << 0 << false << "";
        QTest::newRow("no set at all") << QJsonObject() << 0 << 286 << "--:--" << "--:--" << 0 << 0 << false << "";
    }
    void loadedSetIsShown()
    {
        QFETCH(QJsonObject, set);
        // Scripted before open(), because that call sends the query.
        world.service.scriptRawReply(12, loadReply(set));
        QZ_RX27SettingViewController *screen = open();
        QFETCH(int, startKnob);
        QFETCH(int, endKnob);
        QFETCH(QString, startText);
        QFETCH(QString, endText);
        QFETCH(int, useStop);
        QFETCH(int, restStop);
        QFETCH(bool, enabled);
        QFETCH(QString, password);
        QZ_RX27TimeBar *bar = screen->mRangeTouchView();
        QCOMPARE(bar->startKnobCenter(), startKnob);
        QCOMPARE(bar->endKnobCenter(), endKnob);
        QCOMPARE(bar->mStartTimeLabel()->text(), startText);
        QCOMPARE(bar->mEndTimeLabel()->text(), endText);
        QCOMPARE(screen->mStartTimeBtn()->text(), startText);
        QCOMPARE(screen->mEndTimeBtn()->text(), endText);
        // The label is centred on its knob: left edge plus half the width, less the origin, gives
        // the knob's position.
        QCOMPARE(bar->mStartTimeLabel()->x() + bar->mStartTimeLabel()->width() / 2 - bar->origin(), startKnob);
        QCOMPARE(screen->mUseIntervalTouchView()->selectedIndex(), useStop);
        // Stops are 57 points apart, so stop 4 puts the knob at 228 and stop 5 at 285.
        QCOMPARE(screen->mUseIntervalTouchView()->knobCenter(), useStop * 57.0);
        QCOMPARE(screen->mResetIntervalTouchView()->selectedIndex(), restStop);
        QCOMPARE(screen->mSwitch()->isChecked(), enabled);
        QCOMPARE(screen->mPasswordFiled()->text(), password);
        QCOMPARE(screen->mPasswordFiled()->echoMode(), QLineEdit::Password);
    }

    void sliderSnapsWhereTheFingerLifts_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("touch");
        QTest::addColumn<int>("stop");
        // The nearest stop wins. A lift at 87 is 30 past stop 1 and 27 short of stop 2, so it goes
        // on; at 85 it is 28 past and 29 short, so it stays.
        QTest::newRow("30 right of stop 1 goes on to stop 2") << 57 << 87 << false << 2;
        QTest::newRow("28 right of stop 1 keeps it") << 57 << 85 << true << 1;
        QTest::newRow("a finger from the first stop to the end") << 0 << 280 << true << 5;
        QTest::newRow("back to the start") << 228 << 10 << false << 0;
        QTest::newRow("a tap on the track takes the nearest stop") << 200 << 200 << false << 4;
    }
    void sliderSnapsWhereTheFingerLifts()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, touch);
        QFETCH(int, stop);
        QZ_RX27SettingViewController *screen = open();
        QZ_RX27StopSlider *slider = screen->mUseIntervalTouchView();
        // Puts the knob on the stop where the drag begins: 57 / 57 is 1 and 228 / 57 is 4. For the
        // tap, 200 / 57 rounds down to 3, so ending on stop 4 proves that the tap moved the knob.
        slider->setSelectedIndex(from / 57);
        if (from == to)
            QTest::mouseClick(mWindow->windowHandle(), Qt::LeftButton, {}, WindowInput::pointOver(slider, onTrack(slider, from, 14)));
        else
            dragOn(slider, 14, from, to, touch);
        QCOMPARE(slider->selectedIndex(), stop);
        QCOMPARE(slider->knobCenter(), stop * 57.0);
        // The other slider stays.
        QCOMPARE(screen->mResetIntervalTouchView()->selectedIndex(), 0);
    }

    void sliderFollowsTheFingerBeforeItLifts()
    {
        QZ_RX27SettingViewController *screen = open();
        QZ_RX27StopSlider *slider = screen->mResetIntervalTouchView();
        QWindow *window = mWindow->windowHandle();
        // Press, moves and release are sent one by one, because dragOn() would show just the state
        // after the lift.
        QTest::mousePress(window, Qt::LeftButton, {}, WindowInput::pointOver(slider, onTrack(slider, 0, 14)));
        QTest::mouseMove(window, WindowInput::pointOver(slider, onTrack(slider, 100, 14)));
        QCOMPARE(slider->knobCenter(), 100.0);
        // Outside the track the knob waits where it was, and snaps from there.
        QTest::mouseMove(window, WindowInput::pointOver(slider, onTrack(slider, 320, 14)));
        QCOMPARE(slider->knobCenter(), 100.0);
        QTest::mouseRelease(window, Qt::LeftButton, {}, WindowInput::pointOver(slider, onTrack(slider, 320, 14)));
        // The knob stayed at 100, and 100 / 57 is about 1.75, so stop 2 is nearest. Had the
        // release point at 320 counted, the knob would have gone to stop 5.
        QCOMPARE(slider->selectedIndex(), 2);
    }

    void draggingAKnobSetsItsTime_data()
    {
        QTest::addColumn<bool>("startKnob");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("touch");
        QTest::addColumn<QString>("shown");
        // A point is worth 1440 / 286, about 5 minutes. 4 points are 20 minutes and snap to 00:00;
        // 50 points give minute 251, which is 04:11; 150 give 755, which is 12:35; 283 is 15
        // minutes short of midnight and snaps to 23:59.
        QTest::newRow("start within 25 minutes of the day's start") << true << 4 << false << "00:00";
        QTest::newRow("start to 04:11") << true << 50 << true << "04:11";
        QTest::newRow("end within 25 minutes of the day's end") << false << 283 << true << "23:59";
        QTest::newRow("end to 12:35") << false << 150 << false << "12:35";
    }
    void draggingAKnobSetsItsTime()
    {
        QFETCH(bool, startKnob);
        QFETCH(int, to);
        QFETCH(bool, touch);
        QFETCH(QString, shown);
        QZ_RX27SettingViewController *screen = open();
        QZ_RX27TimeBar *bar = screen->mRangeTouchView();
        // The drag starts at 95 or 239, where the stored 08:00 and 20:00 put the knobs. Changing
        // that set in the demo world means changing these numbers.
        dragOn(bar, barY(bar), startKnob ? 95 : 239, to, touch);
        QCOMPARE(startKnob ? bar->startKnobCenter() : bar->endKnobCenter(), to);
        QCOMPARE((startKnob ? bar->mStartTimeLabel() : bar->mEndTimeLabel())->text(), shown);
        QCOMPARE((startKnob ? screen->mStartTimeBtn() : screen->mEndTimeBtn())->text(), shown);
        // The other knob stays.
        QCOMPARE(startKnob ? bar->endKnobCenter() : bar->startKnobCenter(), startKnob ? 239 : 95);
        QCOMPARE(bar->draggedKnob(), QZ_RX27TimeBar::Knob::None);
    }

    // Drags each knob past the other. The checks leave open where exactly a knob stops; they ask
    // that it stays more than half a knob from the other's centre and that the other does not
    // move.
    void knobsNeverCross()
    {
        QZ_RX27SettingViewController *screen = open();
        QZ_RX27TimeBar *bar = screen->mRangeTouchView();
        const int half = QZ_RX27TimeBar::kKnobSize / 2;
        dragOn(bar, barY(bar), 95, 280, false);
        QVERIFY(bar->startKnobCenter() < 239 - half);
        QVERIFY(bar->startKnobCenter() > 95);
        QCOMPARE(bar->endKnobCenter(), 239);
        const int start = bar->startKnobCenter();
        dragOn(bar, barY(bar), 239, 5, true);
        QVERIFY(bar->endKnobCenter() > start + half);
        QCOMPARE(bar->startKnobCenter(), start);
        // Between the knobs nothing is taken up.
        dragOn(bar, barY(bar), (start + bar->endKnobCenter()) / 2 + 1, 20, false);
        // The drag began just right of the middle between both centres and ended at 20, so a start
        // knob that had been taken up would have followed it to the left.
        QCOMPARE(bar->startKnobCenter(), start);
    }

    // A start picked after the end (or an end before the start), or a set loaded that way, stops
    // its knob against the other one; both labels stay readable, and saving still refuses it.
    void knobsStayOrderedWhenTimesCross_data()
    {
        QTest::addColumn<QJsonObject>("set");
        QTest::addColumn<bool>("startButton");
        QTest::addColumn<int>("hours");
        QTest::addColumn<QString>("startText");
        QTest::addColumn<QString>("endText");
        // The password is filled in so that the save gets as far as the check of the period; an
        // empty one is refused before that.
        const QJsonObject day{{"usingStart", "0800"}, {"usingEnd", "2000"}, {"addictedPassword", "1234"}};
        // 14 rows of the hour wheel take 08:00 to 22:00, and 14 back take 20:00 to 06:00.
        QTest::newRow("the panel puts the start after the end") << day << true << 14 << "22:00" << "20:00";
        QTest::newRow("the panel puts the end before the start") << day << false << -14 << "08:00" << "06:00";
        // Equal times are the tight case. 23:00 would put the start knob at 1380 * 286 / 1440 =
        // 274 and the end knob at 286 - 11 = 275, one point apart, so a knob has to give way.
        QTest::newRow("the panel puts the start on the day's last hour")
            << QJsonObject{{"usingStart", "2200"}, {"usingEnd", "2300"}, {"addictedPassword", "1234"}} << true << 1
            << "23:00" << "23:00";
        QTest::newRow("a loaded set whose start is after its end")
            << QJsonObject{{"usingStart", "2000"}, {"usingEnd", "0800"}, {"addictedPassword", "1234"}} << true << 0
            << "20:00" << "08:00";
    }
    void knobsStayOrderedWhenTimesCross()
    {
        QFETCH(QJsonObject, set);
        QFETCH(bool, startButton);
        QFETCH(int, hours);
        QFETCH(QString, startText);
        QFETCH(QString, endText);
        world.service.scriptRawReply(12, loadReply(set));
        QZ_RX27SettingViewController *screen = open();
        QZ_RX27TimeBar *bar = screen->mRangeTouchView();
        // Zero hours leaves the panel closed; the crossing then comes from the loaded set.
        if (hours) {
            openPanel(startButton ? screen->mStartTimeBtn() : screen->mEndTimeBtn());
            // An hour at a time, as a guardian turns the wheel past the other time.
            for (int i = 0; i < qAbs(hours); ++i)
                turnWheel(screen->mDatePickerBackView()->wheels().at(0), hours > 0 ? 1 : -1);
            QVERIFY(screen->mDatePickerBackView()->isUp());
        }
        QCOMPARE(screen->mStartTimeBtn()->text(), startText);
        QCOMPARE(screen->mEndTimeBtn()->text(), endText);
        QCOMPARE(bar->mStartTimeLabel()->text(), startText);
        QCOMPARE(bar->mEndTimeLabel()->text(), endText);
        // A whole knob size between the centres lets the knobs touch but not overlap.
        QVERIFY2(bar->endKnobCenter() - bar->startKnobCenter() >= QZ_RX27TimeBar::kKnobSize,
                 qPrintable(QStringLiteral("%1 / %2").arg(bar->startKnobCenter()).arg(bar->endKnobCenter())));
        QVERIFY(bar->startKnobCenter() >= 0);
        QVERIFY(bar->endKnobCenter() <= QZ_RX27TimeBar::kLength);
        const QRect startLabel = bar->mStartTimeLabel()->geometry();
        const QRect endLabel = bar->mEndTimeLabel()->geometry();
        QVERIFY2(!startLabel.intersects(endLabel), "one time label hides the other");
        QVERIFY(startLabel.right() < endLabel.left());
        QVERIFY(bar->rect().contains(startLabel) && bar->rect().contains(endLabel));
        QVERIFY(bar->mStartTimeLabel()->isVisible() && bar->mEndTimeLabel()->isVisible());

        // While up, the panel takes the bottom 216 points of the screen, so it is slid away before
        // Save is tapped.
        if (screen->mDatePickerBackView()->isUp()) {
            WindowInput::tap(screen->mDatePickerBackView()->closeButton());
            QZ_Timing::advance(QZ_PickerPanel::kSlideMsecs + 10);
        }
        tapSave(screen);
        // Keeping the knobs in order does not change the times themselves. They stay crossed or
        // equal, which is why the save refuses them.
        QCOMPARE(notifier.textsOfKind("alert"), QStringList{QStringLiteral("请设置有效的时间段")});
        QVERIFY(receivedOf(11).isEmpty());
    }

    // Takes the panel through a full round: it opens for the start, closes, and opens again for
    // the end. isLeftTimeBtn() tells which of the two times the wheels change.
    void panelSetsTheButtonAndTheKnob()
    {
        QZ_RX27SettingViewController *screen = open();
        QZ_PickerPanel *panel = screen->mDatePickerBackView();
        QVERIFY(!panel->isUp());
        openPanel(screen->mStartTimeBtn());
        QVERIFY(panel->isUp());
        QVERIFY(screen->isLeftTimeBtn());
        QCOMPARE(panel->geometry(), QRect(0, screen->height() - 216, screen->width(), 216));
        QCOMPARE(panel->time(), QTime(8, 0));
        turnWheel(panel->wheels().at(0), 1);
        QCOMPARE(screen->mStartTimeBtn()->text(), QStringLiteral("09:00"));
        QCOMPARE(screen->mRangeTouchView()->mStartTimeLabel()->text(), QStringLiteral("09:00"));
        // 09:00 is minute 540, and 540 * 286 / 1440 rounds down to 107.
        QCOMPARE(screen->mRangeTouchView()->startKnobCenter(), 540 * 286 / 1440);

        // The end button waits while the panel edits the start.
        WindowInput::tap(screen->mEndTimeBtn());
        settle();
        QVERIFY(screen->isLeftTimeBtn());
        turnWheel(panel->wheels().at(1), 2);
        QCOMPARE(screen->mStartTimeBtn()->text(), QStringLiteral("09:02"));
        QCOMPARE(screen->mEndTimeBtn()->text(), QStringLiteral("20:00"));

        WindowInput::tap(panel->closeButton());
        QZ_Timing::advance(QZ_PickerPanel::kSlideMsecs + 10);
        settle();
        QVERIFY(!panel->isUp());
        // When closed, the panel is parked just below the screen's lower edge.
        QCOMPARE(panel->y(), screen->height());
        openPanel(screen->mEndTimeBtn());
        QVERIFY(!screen->isLeftTimeBtn());
        QCOMPARE(panel->time(), QTime(20, 0));
    }

    // Changes one time by dragging and the other by the panel, and checks that a single save
    // carries both.
    void aDragAndAPanelChangeAreSaved()
    {
        QZ_RX27SettingViewController *screen = open();
        QZ_RX27TimeBar *bar = screen->mRangeTouchView();
        dragOn(bar, barY(bar), 95, 50, true); // 04:11
        openPanel(screen->mEndTimeBtn());
        turnWheel(screen->mDatePickerBackView()->wheels().at(0), 2); // 22:00
        // 22:00 leaves 120 minutes, which is 23 points, so the knob stands at 263.
        QCOMPARE(bar->endKnobCenter(), 286 - 120 * 286 / 1440);
        WindowInput::tap(screen->mDatePickerBackView()->closeButton());
        QZ_Timing::advance(QZ_PickerPanel::kSlideMsecs + 10);
        tapSave(screen);
        QTRY_COMPARE_WITH_TIMEOUT(receivedOf(11).size(), 1, QZTest::kEventMsecs);
        const QJsonObject set = receivedOf(11).first().info.value("sets").toArray().first().toObject();
        // Times go out as four digits without the colon, the form in which the query delivers
        // them.
        QCOMPARE(set.value("usingStart").toString(), QStringLiteral("0411"));
        QCOMPARE(set.value("usingEnd").toString(), QStringLiteral("2200"));
    }

    void saveChecksInOrder_data()
    {
        QTest::addColumn<QJsonObject>("set");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("alert");
        // The period is reversed as well and would give the other alert, so this row shows that
        // the password is checked first.
        QTest::newRow("an empty password before the period")
            << QJsonObject{{"usingStart", "2000"}, {"usingEnd", "0800"}} << "" << "请输入解锁密码!";
        QTest::newRow("start after end")
            << QJsonObject{{"usingStart", "2000"}, {"usingEnd", "0800"}} << "1234" << "请设置有效的时间段";
        QTest::newRow("equal times")
            << QJsonObject{{"usingStart", "0800"}, {"usingEnd", "0800"}} << "1234" << "请设置有效的时间段";
        // The period is valid here, so the alert can come just from the password, whose two blanks
        // count as empty.
        QTest::newRow("a password of blanks is cleaned away")
            << QJsonObject{{"usingStart", "0800"}, {"usingEnd", "2000"}} << "  " << "请输入解锁密码!";
    }
    void saveChecksInOrder()
    {
        QFETCH(QJsonObject, set);
        QFETCH(QString, password);
        QFETCH(QString, alert);
        world.service.scriptRawReply(12, loadReply(set));
        QZ_RX27SettingViewController *screen = open();
        type(screen->mPasswordFiled(), password);
        tapSave(screen);
        QCOMPARE(notifier.textsOfKind("alert"), QStringList{alert});
        // An empty slot right after the tap shows that no job was started, so there is no request
        // to wait for.
        QVERIFY(!screen->mHttpHandler());
        QVERIFY(receivedOf(11).isEmpty());
    }

    void saveSendsOneSetOfNineKeys_data()
    {
        QTest::addColumn<QJsonObject>("set");
        QTest::addColumn<bool>("flipSwitch");
        QTest::addColumn<QString>("usingStart");
        QTest::addColumn<QString>("usingEnd");
        QTest::addColumn<int>("enable");
        QTest::addColumn<QJsonValue>("id");
        QTest::newRow("the stored set, switched off")
            << QJsonObject{{"id", 301}, {"enable", 1}, {"usingStart", "0800"}, {"usingEnd", "2000"}, {"onceTime", 30},
                           {"restTime", 90}, {"addictedPassword", "1234"}}
            << true << "0800" << "2000" << 0 << QJsonValue(301);
        // Without times the whole day is sent, a missing id goes out as an empty text, and without
        // "enable" the switch starts off, so the tap turns it on.
        QTest::newRow("no times: the whole day, switched on, no id")
            << QJsonObject{{"addictedPassword", "4321"}} << true << "0000" << "2359" << 1 << QJsonValue("");
    }
    void saveSendsOneSetOfNineKeys()
    {
        QFETCH(QJsonObject, set);
        QFETCH(bool, flipSwitch);
        QFETCH(QString, usingStart);
        QFETCH(QString, usingEnd);
        QFETCH(int, enable);
        QFETCH(QJsonValue, id);
        world.service.scriptRawReply(12, loadReply(set));
        QZ_RX27SettingViewController *screen = open();
        if (flipSwitch)
            WindowInput::tap(screen->mSwitch());
        tapSave(screen);
        QTRY_COMPARE_WITH_TIMEOUT(receivedOf(11).size(), 1, QZTest::kEventMsecs);
        const DevServerSecondFamily::Received save = receivedOf(11).first();
        QCOMPARE(save.problem, QString());
        QCOMPARE(save.info.keys(), (QStringList{"imei", "relationshipId", "sets"}));
        QCOMPARE(save.info.value("imei").toString(), kSettingDevice);
        const QJsonArray sets = save.info.value("sets").toArray();
        QCOMPARE(sets.size(), 1);
        const QJsonObject sent = sets.first().toObject();
        // QJsonObject gives its keys sorted, hence the alphabetical list. It is compared whole, so
        // an added key fails as well as a lost one.
        QCOMPARE(sent.keys(), (QStringList{"addictedPassword", "enable", "id", "onceTime", "restTime", "type",
                                           "updateUser", "usingEnd", "usingStart"}));
        QCOMPARE(sent.value("id"), id);
        QCOMPARE(sent.value("enable"), QJsonValue(enable));
        QCOMPARE(sent.value("usingStart").toString(), usingStart);
        QCOMPARE(sent.value("usingEnd").toString(), usingEnd);
        QCOMPARE(sent.value("type"), QJsonValue(1));
        QCOMPARE(sent.value("updateUser").toString(), RX27ServiceWorld::kGuardianUid);
        // The sliders send the value of their stop, not the loaded number. 30 has a stop and comes
        // back as it was; without a value the slider stands on stop 0, which sends 10.
        QCOMPARE(sent.value("onceTime"), QJsonValue(set.contains("onceTime") ? 30 : 10));
        // A loaded rest of 90 has no stop, so the slider stands on the first one and 15 goes out
        // in its place.
        QCOMPARE(sent.value("restTime"), QJsonValue(15));
        QCOMPARE(sent.value("addictedPassword").toString(), set.value("addictedPassword").toString());
    }

    void successfulSaveLeavesWhileItsAlertShows()
    {
        QZ_RX27SettingViewController *screen = open();
        // The screen is deleted once it has left the stack, so a QPointer watches it. After that
        // the plain pointer may be compared but not followed.
        QPointer<QZ_RX27SettingViewController> guard(screen);
        tapSave(screen);
        QTRY_VERIFY_WITH_TIMEOUT(mBase->topViewController() != screen, QZTest::kEventMsecs);
        settle();
        QVERIFY(!guard);
        QCOMPARE(notifier.textsOfKind("alert"), QStringList{"设置成功"});
        // Saving the untouched screen still changes the stored set: its rest of 90 becomes the 15
        // of the first stop.
        QCOMPARE(world.service.antiAddictionSetOf(kSettingDevice).value("restTime").toInt(), 15);
    }

    void passwordKeepsFourCharacters_data()
    {
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("kept");
        QTest::newRow("typed: the fifth key is refused") << false << "9876";
        // The shared typing filter takes a paste whole or not at all.
        QTest::newRow("pasted: refused whole") << true << "";
    }
    void passwordKeepsFourCharacters()
    {
        QFETCH(bool, paste);
        QFETCH(QString, kept);
        QZ_RX27SettingViewController *screen = open();
        QLineEdit *field = screen->mPasswordFiled();
        if (paste) {
            // Clears the loaded "1234" first, so the paste meets an empty field and has to be
            // refused for its own length.
            type(field, QString());
            QGuiApplication::clipboard()->setText(QStringLiteral("98765"));
            QTest::keySequence(field, QKeySequence::Paste);
        } else {
            type(field, QStringLiteral("98765"));
        }
        QCOMPARE(field->text(), kept);
    }

    void afterAFailedQuerySaveStaysOff_data()
    {
        QTest::addColumn<bool>("transport");
        QTest::newRow("refused") << false;
        QTest::newRow("transport failure") << true;
    }
    void afterAFailedQuerySaveStaysOff()
    {
        QFETCH(bool, transport);
        if (transport) {
            // The expected warning has to be announced before open() sends the query, and Qt Test
            // fails the case if it does not come.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed"));
            world.service.scriptHttpStatus(12, 500);
        } else {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed: error 1"));
            QCOMPARE(DevServerSecondFamilyControl::execute(world.service, {"fail", "12"}), QStringList{"ok"});
        }
        QZ_RX27SettingViewController *screen = open();
        // A transport failure shows as a toast, a refusal by the service as an alert.
        QCOMPARE(notifier.textsOfKind(transport ? "toast" : "alert"),
                 QStringList{transport ? QStringLiteral("网络请求失败") : QStringLiteral("服务器繁忙,请稍后再试")});
        QVERIFY(!screen->mSaveBtn()->isEnabled());
        // A password is typed so that the disabled button is what stops the save, not the check
        // for an empty password.
        type(screen->mPasswordFiled(), QStringLiteral("1234"));
        tapSave(screen);
        QCOMPARE(mBase->topViewController(), screen);
        QVERIFY(receivedOf(11).isEmpty());
    }

    void deletePushForThisDeviceLeaves_data()
    {
        QTest::addColumn<bool>("deleted"); // a delete push, else an authorisation
        QTest::addColumn<QString>("imei");
        QTest::addColumn<bool>("leaves");
        QTest::newRow("this device") << true << kSettingDevice << true;
        QTest::newRow("another device") << true << "868000000000025" << false;
        QTest::newRow("another push") << false << kSettingDevice << false;
    }
    void deletePushForThisDeviceLeaves()
    {
        QFETCH(bool, deleted);
        QFETCH(QString, imei);
        QFETCH(bool, leaves);
        QZ_RX27SettingViewController *screen = open();
        // A screen above it goes too: the whole flow of the device is cut back to the root.
        auto *above = new QZ_BaseViewController;
        mBase->pushViewController(above);
        // Published straight to the app, without the service. The screen leaves when both parts
        // match: the kind is a delete and the IMEI is its own.
        QZ_AppEvent<QZ_SecondFamilyPush>::publish(
            {deleted ? QZ_SecondFamilyPush::Kind::Delete : QZ_SecondFamilyPush::Kind::Auth, imei});
        settle();
        // The root, the settings screen and the one above make three; after the cut just the root
        // is left. The next check compares the pointer by address, so it holds even if the screen
        // is gone.
        QCOMPARE(mBase->viewControllers().size(), leaves ? 1 : 3);
        QCOMPARE(mBase->viewControllers().contains(screen), !leaves);
    }
};

QZ_TEST_REGISTER(TstRX27Setting)
#include "tst_rx27setting.moc"
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTime>
