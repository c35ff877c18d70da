/*
 * Builds small tours against a real window and runs each one to its end on virtual time, with a
 * stage whose screenshot function notes the shot's name instead of taking a picture. The tests
 * share two pieces: a window with widgets to touch, and a runner that returns the shots, the
 * finish count and the lines the run added to the report. Checks on what was on screen at the
 * moment of a shot are made from inside the screenshot function, because the tour goes on
 * afterwards.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_DemoReport.h"
#include "QZ_DemoTour.h"
#include "QZ_DemoTourRun.h"
#include "QZ_Timing.h"
#include "RVZPromptView.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QVariantAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>

// A demo tour's steps run in order against a window, each tap through it; a step that cannot do
// what it says stops the tour and names it.
class TstDemoTour : public QObject {
    Q_OBJECT

    struct Screen {
        // Owns the widgets below through the Qt parent chain, so the plain pointers hold for as
        // long as this object lives.
        QWidget window;
        QPushButton *button = nullptr;
        QLineEdit *field = nullptr;
        QScrollArea *area = nullptr;
        QPushButton *farButton = nullptr; // below the scroll area's view
        int clicks = 0;
        int farClicks = 0;

        // The handlers keep this object's address to count the clicks, so it must stay where it
        // was made. The tests create it as a local and pass it by reference.
        Screen()
        {
            window.resize(375, 667);
            auto *layout = new QVBoxLayout(&window);
            button = new QPushButton(QStringLiteral("确定"));
            field = new QLineEdit;
            area = new QScrollArea;
            area->setFixedHeight(200);
            auto *content = new QWidget;
            auto *contentLayout = new QVBoxLayout(content);
            // The view is 200 high and this gap is 900, so the far button starts at least 700
            // below the visible part and cannot be tapped without scrolling.
            contentLayout->addSpacing(900);
            farButton = new QPushButton(QStringLiteral("更多"));
            contentLayout->addWidget(farButton);
            area->setWidget(content);
            area->setWidgetResizable(true);
            layout->addWidget(button);
            layout->addWidget(field);
            layout->addWidget(area);
            QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
            QObject::connect(farButton, &QPushButton::clicked, [this] { ++farClicks; });
        }
    };

    struct Outcome {
        QStringList shots;
        // A count and not a flag, so that a second call of the finish handler within the same tick
        // would show as 2.
        int finished = 0;
        QStringList stopped; // the report's lines that this run added
    };

    // Runs a tour to its end and gathers what it did. The call returns only when the tour has
    // finished or the ticks are used up, so the tours and handlers may refer to the caller's
    // locals. In the second case finished is still 0. The optional atShot is called at each shot,
    // with the window as the shot would see it.
    static Outcome run(Screen &screen, const QZ_DemoTour &tour, const std::function<void(const QString &)> &atShot = {})
    {
        Outcome outcome;
        // The report goes on growing over the runs of this process. With 2 lines before and 3
        // after, mid(2) below leaves just the one this run added.
        const qsizetype stoppedBefore = QZ_DemoReport::stoppedTours().size();
        QZ_DemoStage stage;
        stage.window = &screen.window;
        // Notes the name before atShot is called, so the list is in the order of the shots.
        stage.screenshot = [&outcome, atShot](const QString &name) {
            outcome.shots << name;
            if (atShot)
                atShot(name);
        };
        // Reached by a tour that was stopped too, not only by one that ran through: the failing
        // tours below also expect one finish.
        QZ_DemoTourRun tourRun(tour, stage, [&outcome] { ++outcome.finished; });
        tourRun.start();
        // Every pause and poll is virtual time: a minute of it is more than any tour here needs.
        for (int tick = 0; tick < 600 && outcome.finished == 0; ++tick)
            QZ_Timing::advance(QZ_DemoTour::kPollMsecs);
        outcome.stopped = QZ_DemoReport::stoppedTours().mid(stoppedBefore);
        return outcome;
    }

private slots:
    void init()
    {
        QZTestWorld::reset();
    }

    // One tour through the main kinds of step, each leaving a trace that is checked at the end: a
    // log entry, a click count, a text or a shot name.
    void stepsRunInOrderAndActThroughTheWindow()
    {
        Screen screen;
        screen.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen.window));
        // Shared, because the steps hold their own copies of the lambdas and all of them have to
        // write into one list.
        const auto log = std::make_shared<QStringList>();
        const QZ_DemoTour tour = QZ_DemoTour(QStringLiteral("sample"))
                                     .act(QStringLiteral("first"), [log] { *log << QStringLiteral("act"); })
                                     .tap(QStringLiteral("the button"), [&screen] { return screen.button; })
                                     .waitFor(QStringLiteral("the click"), [&screen] { return screen.clicks == 1; })
                                     .type(QStringLiteral("the field"), [&screen] { return screen.field; },
                                           QStringLiteral("学校 A1"))
                                     .tap(QStringLiteral("the far button"), [&screen] { return screen.farButton; })
                                     .then(QStringLiteral("steps chosen now"),
                                           [log, &screen] {
                                               *log << QStringLiteral("then sees %1 clicks").arg(screen.farClicks);
                                               // These steps are chosen while the tour runs and go
                                               // in at this point, so inserted.png comes before
                                               // last.png.
                                               return QZ_DemoTour(QString()).shoot(QStringLiteral("inserted.png"));
                                           })
                                     .shoot(QStringLiteral("last.png"));

        const Outcome outcome = run(screen, tour);

        // Compared first, so that a stopped tour shows its report line and not just a missing
        // click.
        QCOMPARE(outcome.stopped, QStringList());
        QCOMPARE(outcome.finished, 1);
        QCOMPARE(screen.clicks, 1);
        QCOMPARE(screen.field->text(), QStringLiteral("学校 A1"));
        QCOMPARE(screen.farClicks, 1); // scrolled into view first, as a finger would
        // The text of the second entry is put together when the step runs. A count of 1 in it
        // proves that the far button had been tapped by then; built in advance it would say 0.
        QCOMPARE(*log, (QStringList{QStringLiteral("act"), QStringLiteral("then sees 1 clicks")}));
        QCOMPARE(outcome.shots, (QStringList{QStringLiteral("inserted.png"), QStringLiteral("last.png")}));
    }

    // A row of an item list is tapped at its own rectangle, a text box is typed into like a line,
    // and Return reaches the field it is pressed in.
    void pointsTextBoxesAndKeysReachTheirWidgets()
    {
        Screen screen;
        // Placed by hand outside the window's layout, and before the window is shown, so that it
        // appears together with the window.
        auto *list = new QListWidget(&screen.window);
        list->addItems({QStringLiteral("用户协议"), QStringLiteral("联系我们"), QStringLiteral("投诉")});
        list->setGeometry(0, 420, 375, 120);
        auto *box = new QPlainTextEdit(&screen.window);
        // Starts at 560, below the list, which ends at 420 + 120 = 540, so a tap on one cannot
        // land on the other.
        box->setGeometry(0, 560, 375, 80);
        screen.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen.window));
        QList<int> rowsClicked;
        // Turns the item into its row number, so the check does not depend on the texts.
        connect(list, &QListWidget::itemClicked, this, [&rowsClicked, list](QListWidgetItem *item) { rowsClicked << list->row(item); });
        int returns = 0;
        connect(screen.field, &QLineEdit::returnPressed, this, [&returns] { ++returns; });
        // The finder returns the list's viewport, not the list, because visualItemRect gives its
        // rectangle in viewport coordinates. The point is worked out when the step runs, after the
        // list has been laid out.
        const QZ_DemoTour tour = QZ_DemoTour(QStringLiteral("sample"))
                                     .tapAt(QStringLiteral("the second row"), [list] { return list->viewport(); },
                                            [list](QWidget *) -> std::optional<QPoint> { return list->visualItemRect(list->item(1)).center(); })
                                     .type(QStringLiteral("the box"), [box] { return box; }, QStringLiteral("定位很准"))
                                     .type(QStringLiteral("the field"), [&screen] { return screen.field; }, QStringLiteral("放学"))
                                     .pressKey(QStringLiteral("Return"), [&screen] { return screen.field; }, Qt::Key_Return);

        const Outcome outcome = run(screen, tour);

        QCOMPARE(outcome.stopped, QStringList());
        // One entry with the value 1: the second row was clicked, once, and no other.
        QCOMPARE(rowsClicked, QList<int>{1});
        QCOMPARE(box->toPlainText(), QStringLiteral("定位很准"));
        QCOMPARE(screen.field->text(), QStringLiteral("放学"));
        // Only the key step may count here; typing the text before it must not send a Return of
        // its own.
        QCOMPARE(returns, 1);
    }

    // Each row names a way to fail and a part of the reason the report has to give. The covered
    // button comes twice because tap and tapAt are separate kinds of step, and both have to notice
    // the label in the way.
    void aFailingStepStopsTheTourNamingIt_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("reason");
        QTest::newRow("finder finds nothing") << QStringLiteral("nothing") << QStringLiteral("nothing found to touch");
        QTest::newRow("widget hidden") << QStringLiteral("hidden") << QStringLiteral("is not shown");
        QTest::newRow("widget covered") << QStringLiteral("covered") << QStringLiteral("the tap landed on QLabel");
        QTest::newRow("condition never holds") << QStringLiteral("never") << QStringLiteral("it never came");
        QTest::newRow("requirement not met") << QStringLiteral("require") << QStringLiteral("it does not hold");
        QTest::newRow("no alert to answer") << QStringLiteral("alert") << QStringLiteral("no such alert or button shown");
        QTest::newRow("no field to type in") << QStringLiteral("type") << QStringLiteral("no text field shown");
        QTest::newRow("no point to tap") << QStringLiteral("no point") << QStringLiteral("no point to tap on the QPushButton");
        QTest::newRow("point covered") << QStringLiteral("point covered") << QStringLiteral("the tap landed on QLabel");
        QTest::newRow("no widget for a key") << QStringLiteral("key") << QStringLiteral("nothing shown to press a key on");
    }

    // The step under test carries the same label in each row, so the start of the report line is
    // fixed and only the reason changes.
    void aFailingStepStopsTheTourNamingIt()
    {
        QFETCH(QString, failing);
        QFETCH(QString, reason);
        Screen screen;
        screen.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen.window));
        // Made after the window is exposed, when the layout has given the button its final place.
        // The label then takes over that rectangle exactly and is raised above it.
        auto *cover = new QLabel(QStringLiteral("盖住"), &screen.window);
        cover->setGeometry(screen.button->geometry());
        // Hidden in the other rows, where it would add a second cause of failure.
        cover->setVisible(failing == QLatin1String("covered") || failing == QLatin1String("point covered"));
        cover->raise();
        screen.button->setVisible(failing != QLatin1String("hidden"));

        // The calls below change this tour itself, so their results need not be kept.
        QZ_DemoTour tour(QStringLiteral("sample"));
        if (failing == QLatin1String("nothing"))
            tour.tap(QStringLiteral("the step"), [] { return nullptr; });
        else if (failing == QLatin1String("hidden") || failing == QLatin1String("covered"))
            tour.tap(QStringLiteral("the step"), [&screen] { return screen.button; });
        else if (failing == QLatin1String("never"))
            tour.waitFor(QStringLiteral("the step"), [] { return false; }, 3);
        else if (failing == QLatin1String("require"))
            tour.require(QStringLiteral("the step"), [] { return false; });
        else if (failing == QLatin1String("alert"))
            tour.answerAlert(QStringLiteral("the step"), "确定", 0);
        else if (failing == QLatin1String("no point") || failing == QLatin1String("point covered"))
            tour.tapAt(QStringLiteral("the step"), [&screen] { return screen.button; },
                       [failing](QWidget *button) -> std::optional<QPoint> {
                           // In this row the button is shown and free, which leaves the missing
                           // point as the only thing that can stop the step.
                           if (failing == QLatin1String("no point"))
                               return std::nullopt;
                           // Just inside the left edge at half height, a spot the label covers as
                           // well.
                           return QPoint(2, button->height() / 2);
                       });
        else if (failing == QLatin1String("key"))
            tour.pressKey(QStringLiteral("the step"), [] { return nullptr; }, Qt::Key_Return);
        else
            tour.type(QStringLiteral("the step"), [&screen] { return screen.button; }, QStringLiteral("x"));
        // Stands after the failing step and must not be reached: the list of shots has to stay
        // empty.
        tour.shoot(QStringLiteral("never.png"));

        const Outcome outcome = run(screen, tour);

        QCOMPARE(outcome.finished, 1);
        QCOMPARE(outcome.shots, QStringList());
        // Also holds for the covered rows: the tap that would have landed on the label did not get
        // through to the button.
        QCOMPARE(screen.clicks, 0);
        // One line only, so a failure is reported once and the steps after it add nothing.
        QCOMPARE(outcome.stopped.size(), 1);
        // The line opens with the tour's name and the label of the step; the reason comes after
        // them.
        QVERIFY2(outcome.stopped.constFirst().startsWith(QStringLiteral("sample (at step the step: ")),
                 qPrintable(outcome.stopped.constFirst()));
        QVERIFY2(outcome.stopped.constFirst().contains(reason), qPrintable(outcome.stopped.constFirst()));
    }

    // A toast is gone a second or two after it came: one that is the shot's point is taken once
    // wholly faded in, even while a longer fade runs elsewhere.
    void aShotWaitsForTheToastsUnlessItsPointIsOne_data()
    {
        QTest::addColumn<bool>("withToast");
        QTest::addColumn<bool>("longFadeBeside");
        QTest::newRow("shoot") << false << false;
        QTest::newRow("shootWithToast") << true << false;
        QTest::newRow("shootWithToast, a long fade beside") << true << true;
    }

    // The toast and the optional long fade begin in the same step, directly before the shot, so
    // the shot has to decide with both under way.
    void aShotWaitsForTheToastsUnlessItsPointIsOne()
    {
        QFETCH(bool, withToast);
        QFETCH(bool, longFadeBeside);
        Screen screen;
        screen.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen.window));
        // Tied to no property, so it changes nothing on screen. It is there only to be a running
        // animation beside the toast.
        auto *fade = new QVariantAnimation(screen.button);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        // Twenty settle times, so that a shot which waited for this animation as well would risk
        // finding the toast gone.
        fade->setDuration(20 * QZ_DemoTour::kSettleMsecs);
        const auto toastAtShot = std::make_shared<bool>(false);
        // A toast the shot shows is shot whole, not halfway through its fade.
        const auto toastShown = [&screen] {
            const auto toasts = screen.window.findChildren<RVZPromptView *>();
            return std::any_of(toasts.cbegin(), toasts.cend(), [](RVZPromptView *toast) {
                const auto *fade = qobject_cast<QGraphicsOpacityEffect *>(toast->graphicsEffect());
                // Visible alone is not enough: a toast halfway through its fade has an opacity
                // below 1 and counts as not shown. A shot with a toast taken too early therefore
                // fails.
                return toast->isVisible() && fade && qFuzzyCompare(fade->opacity(), 1.0);
            });
        };
        QZ_DemoTour tour(QStringLiteral("sample"));
        tour.settle(0).act(QStringLiteral("a toast"), [&screen, fade, longFadeBeside] {
            if (longFadeBeside)
                fade->start();
            RVZPromptView::showInfo(QStringLiteral("已保存"), Qt::black, &screen.window, true, 0);
        });
        if (withToast)
            tour.shootWithToast(QStringLiteral("shot.png"));
        else
            tour.shoot(QStringLiteral("shot.png"));

        // The answer is taken inside the shot, since the toast may be gone by the time the run
        // returns.
        const Outcome outcome = run(screen, tour, [toastAtShot, toastShown](const QString &) { *toastAtShot = toastShown(); });

        QCOMPARE(outcome.shots, QStringList{QStringLiteral("shot.png")});
        // The plain shot expects false, no fully opaque toast left, and the shot with a toast
        // expects true, also with the long fade beside it.
        QCOMPARE(*toastAtShot, withToast);
    }

    // A fade or a slide under way is waited for, so no shot shows a frame between two screens; a
    // spinner's endless turn is not.
    void aShotWaitsForAnimationsThatEnd_data()
    {
        // The loop count is what tells the two cases apart: 1 is an animation that ends, and -1 is
        // Qt's value for one that repeats until it is stopped.
        QTest::addColumn<bool>("withToast");
        QTest::addColumn<int>("loops");
        QTest::newRow("shoot, a fade") << false << 1;
        QTest::newRow("shootWithToast, a fade") << true << 1;
        QTest::newRow("shoot, an endless turn") << false << -1;
    }

    void aShotWaitsForAnimationsThatEnd()
    {
        QFETCH(bool, withToast);
        QFETCH(int, loops);
        Screen screen;
        screen.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen.window));
        // The effect is created as the animation's target and fetched back from it on the next
        // line, where the button takes ownership of it. The animation belongs to the button too,
        // so both go with the window.
        auto *fade = new QPropertyAnimation(new QGraphicsOpacityEffect(screen.button), "opacity", screen.button);
        screen.button->setGraphicsEffect(qobject_cast<QGraphicsEffect *>(fade->targetObject()));
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        // Four settle times, so a single settle pause before the shot would still fall in the
        // middle of the fade.
        fade->setDuration(4 * QZ_DemoTour::kSettleMsecs);
        fade->setLoopCount(loops);
        QZ_DemoTour tour(QStringLiteral("sample"));
        // Started by a step, not before the run, so that the fade is fresh when the shot's turn
        // comes.
        tour.settle(0).act(QStringLiteral("a fade begins"), [fade] { fade->start(); });
        if (withToast)
            tour.shootWithToast(QStringLiteral("shot.png"));
        else
            tour.shoot(QStringLiteral("shot.png"));
        // Plain locals will do here: the screenshot function is called only while run is still on
        // the stack.
        bool runningAtShot = false;

        const Outcome outcome = run(screen, tour, [&runningAtShot, fade](const QString &) {
            runningAtShot = fade->state() == QAbstractAnimation::Running;
        });

        QCOMPARE(outcome.stopped, QStringList());
        QCOMPARE(outcome.shots, QStringList{QStringLiteral("shot.png")});
        // With one loop the fade must have stopped by the shot. With -1 it must still be running:
        // the shot neither waited for it nor ended it.
        QCOMPARE(runningAtShot, loops < 0);
    }

    // The world's alarms never cover a shot, save the one shot whose point is such an alarm: it
    // waits for it to come, shoots it shown, and the step after answers it.
    void aShotAnswersTheWorldsAlarmsUnlessItsPointIsOne_data()
    {
        // An alarm at 0 is on screen before the shot's turn. One at three settle times is not
        // there yet when the shot begins, so the shot has to wait for it.
        QTest::addColumn<bool>("alarmShot");
        QTest::addColumn<int>("alarmAfterMsecs"); // after the step before the shot
        QTest::newRow("shoot, alarm before the step") << false << 0;
        QTest::newRow("shootWorldAlert, alarm before the step") << true << 0;
        QTest::newRow("shootWorldAlert, alarm while it waits") << true << 3 * QZ_DemoTour::kSettleMsecs;
    }

    void aShotAnswersTheWorldsAlarmsUnlessItsPointIsOne()
    {
        QFETCH(bool, alarmShot);
        QFETCH(int, alarmAfterMsecs);
        Screen screen;
        screen.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen.window));
        // Clears itself if the alert is deleted once answered, so alarmShown can be asked at any
        // time and says false for a deleted alert as well as for a hidden one.
        QPointer<QZ_CustomTitleAlertView> alert;
        // Keeps references to the window and the pointer above. A delayed call goes through the
        // same locals, which outlive the run.
        const auto raise = [&screen, &alert] {
            alert = new QZ_CustomTitleAlertView(QStringLiteral("温馨提示"), QStringLiteral("\"小明\"离开了学校"),
                                                QStringLiteral("确定"), {}, &screen.window);
            alert->show();
        };
        const auto alarmShown = [&alert] { return alert && alert->isVisible(); };
        bool shownAtShot = false;
        // Starts as true, the value the last check rejects, so the test also fails if the step
        // after the shot never runs.
        bool shownAfter = true;
        QZ_DemoTour tour(QStringLiteral("sample"));
        tour.act(QStringLiteral("the world's alarm on its way"), [&screen, raise, alarmAfterMsecs] {
            // The step ends at once either way. In the delayed case the alarm comes from a timer
            // on the tour's own virtual time, while later steps are already running.
            if (alarmAfterMsecs == 0)
                raise();
            else
                QZ_Timing::singleShot(alarmAfterMsecs, &screen.window, raise);
        });
        // The text passed is only a part of the alarm's message, without the name in front, so the
        // alarm is found by that part.
        if (alarmShot)
            tour.shootWorldAlert(QStringLiteral("shot.png"), QStringLiteral("离开了学校"));
        else
            tour.shoot(QStringLiteral("shot.png"));
        // No step here answers the alarm itself. By the time this one looks, the tour must have
        // cleared it away of its own accord.
        tour.act(QStringLiteral("after the shot"), [&shownAfter, alarmShown] { shownAfter = alarmShown(); });

        const Outcome outcome = run(screen, tour, [&shownAtShot, alarmShown](const QString &) { shownAtShot = alarmShown(); });

        QCOMPARE(outcome.stopped, QStringList());
        QCOMPARE(outcome.shots, QStringList{QStringLiteral("shot.png")});
        // Plain shot: the alarm had already been answered, so it is not shown. World alert shot:
        // it is still up at that moment.
        QCOMPARE(shownAtShot, alarmShot);
        QCOMPARE(shownAfter, false);
    }
};

QZ_TEST_REGISTER(TstDemoTour)
#include "tst_demotour.moc"
