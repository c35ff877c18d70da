// The story module's dialogs and animation views, driven through a phone-sized key window on
// virtual time.

#include "QZTest.h"

#include "BTActionSheetView.h"
#include "BTAlphaAnimView.h"
#include "BTCloudView.h"
#include "BTConnectingView.h"
#include "BTFrameAnimView.h"
#include "BTLinkDialogs.h"
#include "BTMachineGameOverView.h"
#include "BTPopupDialog.h"
#include "BTWindowHelper.h"
#include "BundleUtil.h"
#include "QZTestWorld.h"
#include "QZ_AudioPlayer.h"
#include "QZ_Clock.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_Timing.h"
#include "WindowInput.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextLayout>

namespace {
// Notes when each run ends, in milliseconds since start. The test sets start just before
// btStartAnim(); without it the entries would be absolute clock times.
struct FinishCounter : BTFrameAnimViewDelegate {
    QList<qint64> finishedAt;
    qint64 start = 0;
    void onBTFrameAnimFinish() override { finishedAt << QZ_Clock::currentMSecsSinceEpoch() - start; }
};

struct SheetDelegate : BTActionSheetViewDelegate {
    QList<qint64> clicked;
    // Records the index as well as the fact of a click, so an empty list means the sheet closed
    // without a choice.
    void btActionSheetClickedButtonAtIndex(BTActionSheetView *, qint64 index) override { clicked << index; }
};

struct CloudDelegate : BTCloudViewDelegate {
    QStringList told;
    // Each entry joins the event with the virtual time it came at, so one comparison checks both.
    void onCloudClosed() override { told << QStringLiteral("closed %1").arg(QZ_Clock::currentMSecsSinceEpoch()); }
    void onCloudOpened() override { told << QStringLiteral("opened %1").arg(QZ_Clock::currentMSecsSinceEpoch()); }
};

struct GameOverDelegate : BTMachineGameOverViewDelegate {
    int oks = 0;
    void btOkClick() override { ++oks; }
};

QStringList frames(int count)
{
    QStringList names;
    // Cycles through three pictures: index 0 gives number 1, index 2 gives 3 and index 3 gives 1
    // again. Long runs need no more picture files than that.
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("hardware_bluetooth_conning_%1_blue.png").arg(i % 3 + 1);
    return names;
}
} // namespace

class TestStoryViews : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> mWindow;

    // Finds whichever dialog hangs in the window. A closed one is still found until its deferred
    // deletion has run.
    BTPopupDialog *shownDialog() const { return mWindow->findChild<BTPopupDialog *>(); }

private slots:
    void init()
    {
        QZTestWorld::reset();
        // Holding the clock at a fixed moment makes elapsed times exact, since it then moves only
        // with QZ_Timing::advance().
        QZ_Clock::setFixedNow(QDateTime::fromMSecsSinceEpoch(1765000000000LL));
        mWindow = std::make_unique<QWidget>();
        mWindow->resize(375, 667);
        // Dialogs, masks and sheets created without a parent are shown in the key window, so it
        // has to be set before a test shows one.
        QZ_KeyWindow::setWindow(mWindow.get());
        mWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mWindow.get(), QZTest::kEventMsecs));
    }
    void cleanup()
    {
        // Cleared before the window is destroyed, so that the key window never points to a deleted
        // widget.
        QZ_KeyWindow::setWindow(nullptr);
        mWindow.reset();
        QZ_Clock::reset();
    }

    void frameRunEndsAfterItsTimesAndOneSecond()
    {
        // The list gives 1 + 7 * 0.5 + 1 = 5.5 seconds for nine frames. With the closing second
        // the run ends at 6500 ms, and the duration of 9.0 has no say because each frame has its
        // own time.
        QList<double> times{1.0};
        for (int i = 0; i < 7; ++i)
            times << 0.5;
        times << 1.0;
        BTFrameAnimView view(QRect(0, 0, 18, 35), frames(9), 9.0, false, mWindow.get());
        view.btSetTimeArr(times);
        FinishCounter counter;
        view.setBtDelegate(&counter);
        counter.start = QZ_Clock::currentMSecsSinceEpoch();

        view.btStartAnim();
        // Stops one millisecond short, so the single step below pins the end to exactly 6500.
        QZ_Timing::advance(6499);
        QVERIFY(counter.finishedAt.isEmpty());
        QCOMPARE(view.curIdx(), qint64(9)); // one past the last frame, the last picture kept
        QZ_Timing::advance(1);

        QCOMPARE(counter.finishedAt, QList<qint64>{6500});
        // On finishing, the view goes back to its first frame.
        QCOMPARE(view.curIdx(), qint64(0));
        QCOMPARE(view.curImgPath(), frames(1).first());
        QZ_Timing::advance(10000);
        QCOMPARE(counter.finishedAt.size(), 1);
    }

    void shortTimeListSharesTheDurationBeyondIt()
    {
        BTFrameAnimView view(QRect(0, 0, 18, 35), frames(4), 2.0, false, mWindow.get());
        // One time for four frames: the first takes 1 second, and the other three get an equal
        // share of the duration, 2.0 / 4 = 0.5 seconds each. With the closing second that makes
        // 3500 ms.
        view.btSetTimeArr({1.0});
        FinishCounter counter;
        view.setBtDelegate(&counter);
        counter.start = QZ_Clock::currentMSecsSinceEpoch();

        view.btStartAnim();
        QZ_Timing::advance(5000);

        QCOMPARE(counter.finishedAt, QList<qint64>{1000 + 3 * 500 + 1000});
    }

    void restartKeepsOneChainOfSteps()
    {
        BTFrameAnimView view(QRect(0, 0, 18, 35), frames(3), 1.5, false, mWindow.get());
        FinishCounter counter;
        view.setBtDelegate(&counter);
        counter.start = QZ_Clock::currentMSecsSinceEpoch();

        view.btStartAnim();
        QZ_Timing::advance(700);
        // Restarted at 700 ms, in the middle of the second frame (500 to 1000). Steps still
        // pending from the first start must be dropped, or they would hurry the new run and finish
        // it early or twice. One full run from here ends at 700 + 1500 + 1000 = 3200.
        view.btStartAnim();
        QZ_Timing::advance(10000);

        QCOMPARE(counter.finishedAt, QList<qint64>{700 + 1500 + 1000});
    }

    void missingPictureKeepsThePreviousOne()
    {
        BTFrameAnimView view(QRect(0, 0, 18, 35), {"hardware_conn_line_blue.png", "hardware_missing.png"}, 2.0, false,
                             mWindow.get());
        // The cache key identifies the pixmap's content. The first picture is already there before
        // the run starts.
        const qint64 shown = view.pixmap().cacheKey();
        view.btStartAnim();
        QZ_Timing::advance(1000);
        // The path moves on to the missing picture while the pixmap does not, so curImgPath()
        // tells the current step and not necessarily what is seen.
        QCOMPARE(view.curImgPath(), QStringLiteral("hardware_missing.png"));
        QCOMPARE(view.pixmap().cacheKey(), shown);
    }

    void opacityRunEndsAtTheFirstOpacity()
    {
        BTAlphaAnimView view(QRect(0, 0, 40, 57), {1.0, 0.0}, 2.0, false, mWindow.get());
        view.btSetTimeArr({1.0, 4.5});
        view.btStartAnim();
        QZ_Timing::advance(1000);
        QCOMPARE(view.opacity(), 0.0);
        // The second opacity lasts 4.5 seconds, then comes the closing second: 1000 + 5500 = 6500
        // ms in all.
        QZ_Timing::advance(5500);
        QCOMPARE(view.opacity(), 1.0);
        QVERIFY(!view.isAnimating());
    }

    void customViewSitsBetweenMessageAndButtons()
    {
        auto *dialog = new BTPopupDialog(QString(), QString());
        auto *view = new QWidget;
        view->resize(260, 100);
        // A null view is ignored and leaves the dialog without a custom view.
        dialog->addBTOtherView(nullptr);
        QVERIFY(!dialog->btOtherView());
        dialog->addBTOtherView(view);
        dialog->addButton("取消连接");
        dialog->showDialog();
        QZ_Timing::advance(1000);

        const QRect content(BTPopupDialog::kInset, BTPopupDialog::kTopInset, 280, 0);
        // A view 260 wide is centred in the content's 280: (280 - 260) / 2 = 10.
        QCOMPARE(view->x() - content.x(), 10);
        QCOMPARE(view->y(), BTPopupDialog::kTopInset); // no title or message above it
        // The view's height of 100 plus a gap of 16.
        QCOMPARE(dialog->buttons().first()->y() - view->y(), 116);
    }

    void bluetoothDialogClosesOnItsButton()
    {
        BTLinkDialogs dialogs;
        dialogs.showBluetoothDialog(true);
        QZ_Timing::advance(1000);
        BTPopupDialog *dialog = shownDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->btOtherView()->size(), QSize(260, 158));

        WindowInput::tap(mWindow.get(), QPoint(5, 5)); // beside the card
        QZ_Timing::advance(1000);
        QVERIFY(shownDialog()); // only a button closes it
        WindowInput::tap(dialog->buttons().first());
        QZ_Timing::advance(1000);
        // Deferred deletions are run by hand, since advancing the virtual time is not relied on to
        // do so.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!shownDialog());
    }

    // On this platform the way to the toy's sound is this computer's Bluetooth settings, not a
    // phone's, in either language.
    void routeDialogsNameThisComputersSettings_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("disconnectHelp");
        QTest::addColumn<QString>("named");
        QTest::newRow("sound route, zh") << "zh" << false << "本机的蓝牙设置";
        QTest::newRow("sound route, en") << "en" << false << "this computer's Bluetooth settings";
        QTest::newRow("disconnect help, zh") << "zh" << true << "本机的蓝牙设置";
        QTest::newRow("disconnect help, en") << "en" << true << "this computer's Bluetooth settings";
    }

    void routeDialogsNameThisComputersSettings()
    {
        QFETCH(QString, language);
        QFETCH(bool, disconnectHelp);
        QFETCH(QString, named);
        // Chosen before the dialog is built, because that is when its texts are made.
        QVERIFY(QZ_Localizable::useLanguage(language));
        BTLinkDialogs dialogs;
        if (disconnectHelp)
            dialogs.showDisconnectHelpDialog();
        else
            dialogs.showA2dpOffDialog({});
        QZ_Timing::advance(1000);
        BTPopupDialog *dialog = shownDialog();
        QVERIFY(dialog);
        QStringList texts;
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            texts << label->text();
        const QString shown = texts.join(QLatin1Char('\n'));
        // Put back before the checks, because a failed check returns at once and would leave
        // English set for the tests that follow.
        QZ_Localizable::useLanguage(QStringLiteral("zh"));
        QVERIFY2(shown.contains(named), qPrintable(shown));
        QVERIFY2(!shown.contains(QStringLiteral("手机")) && !shown.contains(QStringLiteral("phone")), qPrintable(shown));
        // Any Chinese character in the English dialog means a text was left untranslated.
        if (language == QLatin1String("en"))
            QVERIFY2(!shown.contains(QRegularExpression(QStringLiteral("\\p{Han}"))), qPrintable(shown));
    }

    // A wrapped message's lines come out even: none ends with a character or two alone.
    void wrappedMessagesLeaveNoCharacterAlone_data()
    {
        QTest::addColumn<QString>("message");
        QTest::newRow("toy not found") << "请开启蓝牙，连接带有“VedeVeve”字样的设备”";
        QTest::newRow("sound route") << "请在本机的蓝牙设置中连接VedeVeve，否则音频会在本机上播放";
        QTest::newRow("a phone's sound route") << "请您在设置->蓝牙页面选择'其他设备'中的VedeVeve并点击连接，否则音频会在手机上播放";
        QTest::newRow("disconnect help") << "请前往本机的蓝牙设置，关闭蓝牙，或者断开已连接的蓝牙音频设备";
    }

    void wrappedMessagesLeaveNoCharacterAlone()
    {
        QFETCH(QString, message);
        auto *dialog = new BTPopupDialog(QString(), message);
        dialog->addButton("知道了");
        dialog->showDialog();
        QZ_Timing::advance(1000);
        QLabel *shown = nullptr;
        // Picks the label that shows the message and keeps it while the remaining labels are
        // passed over.
        for (QLabel *label : dialog->findChildren<QLabel *>())
            shown = label->text() == message ? label : shown;
        QVERIFY(shown);
        // The label does not tell where it breaks its lines, so the message is laid out again with
        // the same font, wrap mode and width.
        QTextLayout layout(message, shown->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QStringList lines;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width has to be set before the line is read, because it decides how many
            // characters the line takes.
            line.setLineWidth(shown->width());
            lines << message.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        // Without a wrap there is no last line to judge, and the next check would prove nothing.
        QVERIFY2(lines.size() >= 2, qPrintable(lines.join(" | ")));
        QVERIFY2(lines.last().trimmed().size() >= 3, qPrintable(lines.join(" | ")));
        QVERIFY(dialog->rect().contains(shown->geometry()));
    }

    void waitingDialogAnimatesAndCancels()
    {
        BTLinkDialogs dialogs;
        int cancels = 0;
        dialogs.showWaitingDialog([&cancels] { ++cancels; });
        QZ_Timing::advance(600);
        BTPopupDialog *dialog = dialogs.waitingDialog();
        QVERIFY(dialog);
        auto *connecting = qobject_cast<BTConnectingView *>(dialog->btOtherView());
        QVERIFY(connecting && connecting->isConnecting());
        QVERIFY(connecting->btConnectingFrames()->isAnimating());
        // The connecting view is 260 by 100. The toy's left edge is at 260 - 63 = 197, and the
        // integer division puts its top at 43 / 2 = 21.
        QCOMPARE(connecting->vedeveve()->geometry(), QRect(260 - 63, (100 - 57) / 2, 40, 57));
        QCOMPARE(connecting->phone()->geometry(), QRect(23, (100 - 51) / 2, 31, 51));
        QCOMPARE(connecting->conLabel()->text(), QStringLiteral("正在连接故事机"));

        const qint64 step = connecting->btConnectingFrames()->curIdx();
        connecting->btConnecting(); // a second start changes nothing
        // No time passes between the two readings, so a changed index could only come from a
        // restart.
        QCOMPARE(connecting->btConnectingFrames()->curIdx(), step);

        WindowInput::tap(dialog->buttons().first());
        QZ_Timing::advance(1000);
        // Closing by the button must call the callback once, not a second time when the dialog
        // goes away.
        QCOMPARE(cancels, 1);
        QVERIFY(!dialogs.waitingDialog());
    }

    // The dialog's card fades away with the blinking toy inside it: every frame of the fade
    // paints, none trips over a painter already at work.
    void waitingDialogFadesAwayCleanly()
    {
        BTLinkDialogs dialogs;
        dialogs.showWaitingDialog([] {});
        QZ_Timing::advance(600);
        BTPopupDialog *dialog = dialogs.waitingDialog();
        QVERIFY(dialog);
        auto *connecting = qobject_cast<BTConnectingView *>(dialog->btOtherView());
        QVERIFY(connecting && connecting->vedeveve()->isVisible());
        // Turns any warning that mentions a painter into a failure from here on. Without it, a
        // clash between painters would only be printed.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("[Pp]ainter")));
        WindowInput::tap(dialog->buttons().first());
        for (int frame = 0; frame < 10; ++frame) {
            QZ_Timing::advance(30);
            // Taking a picture of the window forces it to paint, so each of the ten steps of 30 ms
            // really draws the fading card.
            QVERIFY(!QZ_KeyWindow::window()->grab().isNull());
        }
    }

    void removingTheWaitingDialogClosesIt()
    {
        BTLinkDialogs dialogs;
        dialogs.showWaitingDialog({});
        QZ_Timing::advance(600);
        // Guarded, so it turns null when the dialog is destroyed, which is what the last check
        // looks for.
        QPointer<BTPopupDialog> dialog = dialogs.waitingDialog();
        dialogs.removeWaitingDialog();
        QZ_Timing::advance(1000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog);
    }

    void cloudsCloseAndOpenInHalfASecondWithTheirSound()
    {
        BTCloudView clouds(mWindow.get());
        CloudDelegate delegate;
        clouds.setBtDelegate(&delegate);
        const qint64 start = QZ_Clock::currentMSecsSinceEpoch();
        QVERIFY(clouds.upCloud()->geometry().bottom() < 0); // opened: off the screen
        // Both logs are emptied so that only the sounds of this closing and opening are compared.
        QZTestWorld::audio().clear();
        QZTestWorld::filePlayers().clear();
        // Half volume for the application makes the later check meaningful: the cloud sound's own
        // player must still report 1.0.
        QZ_AudioPlayer::setApplicationVolume(0.5f);

        clouds.cloudClose();
        QZ_Timing::advance(499);
        QVERIFY(delegate.told.isEmpty());
        QZ_Timing::advance(1);
        QCOMPARE(delegate.told, QStringList{QStringLiteral("closed %1").arg(start + 500)});
        QVERIFY(clouds.upCloud()->geometry().bottom() > 0); // closed: over the screen's top
        clouds.cloudOpen();
        QZ_Timing::advance(500);

        QCOMPARE(delegate.told.last(), QStringLiteral("opened %1").arg(start + 1000));
        // Its own player at full level: the shared effects player stays free.
        QCOMPARE(QZTestWorld::filePlayers().calls,
                 QStringList({"play:miao_switch_background.wav", "stop:miao_switch_background.wav",
                              "play:miao_switch_background.wav"}));
        QVERIFY(QZTestWorld::audio().calls.isEmpty());
        QZ_VirtualAudioFilePlayer *whoosh = QZTestWorld::filePlayers().playerOf(QStringLiteral("miao_switch_background.wav"));
        QVERIFY(whoosh);
        QCOMPARE(whoosh->volume(), 1.0f);
        // A setting of the whole application, put back for the tests that follow.
        QZ_AudioPlayer::setApplicationVolume(1);
    }

    void masksCloseWithoutTellingTheDelegate()
    {
        GameOverDelegate gameOverDelegate;
        auto *gameOver = new BTMachineGameOverView;
        gameOver->setBtDelegate(&gameOverDelegate);
        gameOver->btShow();
        QCOMPARE(BTWindowHelper::viewWithTag(BTMachineGameOverView::kTag), gameOver);
        WindowInput::tap(mWindow.get(), QPoint(20, 20));
        // Checked without advancing time: the game-over mask goes at once, while the action sheet
        // below needs its 300 ms to slide in and out.
        QVERIFY(!BTWindowHelper::viewWithTag(BTMachineGameOverView::kTag));
        QCOMPARE(gameOverDelegate.oks, 0);

        SheetDelegate sheetDelegate;
        auto *sheet = new BTActionSheetView({"刷新", "复制链接"});
        sheet->setBtDelegate(&sheetDelegate);
        sheet->btShow();
        QZ_Timing::advance(300);
        WindowInput::tap(mWindow.get(), QPoint(20, 20));
        QZ_Timing::advance(300);
        QVERIFY(!BTWindowHelper::viewWithTag(BTActionSheetView::kTag));
        QVERIFY(sheetDelegate.clicked.isEmpty());
    }

    void gameOverButtonTellsTheDelegate()
    {
        GameOverDelegate delegate;
        auto *gameOver = new BTMachineGameOverView;
        gameOver->setBtDelegate(&delegate);
        gameOver->btShow();
        // The button is found by its object name, so renaming it in the view would make this
        // lookup return null.
        WindowInput::tap(gameOver->findChild<QPushButton *>("btOkButton"));
        QCOMPARE(delegate.oks, 1);
        QVERIFY(!BTWindowHelper::viewWithTag(BTMachineGameOverView::kTag));
    }

    void actionSheetRowsAndTheirIndex()
    {
        SheetDelegate delegate;
        auto *sheet = new BTActionSheetView({"刷新", "复制链接"});
        sheet->setBtDelegate(&delegate);
        sheet->btShow();
        QZ_Timing::advance(300);
        // The sheet rests on the window's bottom edge: with a height of 78 its top is at 667 - 78
        // = 589.
        QCOMPARE(sheet->animationView()->geometry(), QRect(0, 667 - 78, 375, 78));
        // Separators stand between rows only, so two rows have one.
        QCOMPARE(sheet->animationView()->findChildren<QWidget *>("separator").size(), 1);
        QCOMPARE(sheet->btButtonTitleAtIndex(1), QStringLiteral("复制链接"));

        // Child widgets are found in the order they were added, so entry 1 is the second row, and
        // the delegate must be told the same index.
        WindowInput::tap(sheet->animationView()->findChildren<QPushButton *>().at(1));
        QZ_Timing::advance(300);
        QCOMPARE(delegate.clicked, QList<qint64>{1});
        QVERIFY(!BTWindowHelper::viewWithTag(BTActionSheetView::kTag));
    }
};

// The moc include below has to stay, because the Q_OBJECT class is declared in this source file
// and not in a header.
QZ_TEST_REGISTER(TestStoryViews)
#include "tst_storyviews.moc"
