#pragma once

#include "QZ_NavigationController.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;
class QZ_CustomTabbarViewController;
class QZ_DemoTourRun;

// What every tour is given: the window it taps on, the tab controller after the login, the
// navigation stack of the tab shown then, and the driver's screenshot (which repaints, saves,
// flags a repeated picture and runs the layout check; the shot steps answer the world's alerts
// before it).
struct QZ_DemoStage {
    QWidget *window = nullptr;
    QZ_CustomTabbarViewController *tabs = nullptr;
    QPointer<QZ_NavigationController> stack;
    std::function<void(const QString &name)> screenshot;
};

// One demo tour: a name and the steps it takes in order, each with a short description. The
// driver runs the steps one after another (QZ_DemoTourRun); a step that cannot do what it says
// stops the tour with "the <tour> tour stopped: at step <description>: <reason>", and the run
// fails.
//
// How a tour is written. A tour file defines one function that builds its steps; the state its
// steps share lives in a small struct held by a shared pointer, and it has no QObject, timer or
// constructor of its own. Its header declares it in a namespace of the file's name
// (namespace QZ_FenceDemo { QZ_DemoTour tour(const QZ_DemoStage &stage); }). Adding a tour is its
// file pair in src/app/demo/tours, which the demo program's build picks up, and in
// QZ_DemoTourList.cpp its header's include and one line with its short name and that function,
// where it is to run in the order; the help, --demo-tours and the run read the list. Parts several tours share are tours of
// their own added with append(); steps that depend on what a screen shows then come from then().
//
//     QZ_DemoTour QZ_FenceDemo::tour(const QZ_DemoStage &stage)
//     {
//         const auto state = std::make_shared<State>();   // what the steps share
//         return QZ_DemoTour(QStringLiteral("fence"))
//             .act(QStringLiteral("open the vq71's fences"), [stage] { open(stage.window); })
//             .waitFor(QStringLiteral("the fence map"), [] { return fenceScreen() != nullptr; })
//             .shoot(QStringLiteral("190-fence.png"))
//             .tap(QStringLiteral("\"编辑\""), [] { return fenceScreen()->editBtn(); })
//             .type(QStringLiteral("the fence's name"), [] { return nameField(); }, QStringLiteral("学校"))
//             .shoot(QStringLiteral("192-fence-name.png"));
//     }
//
// How a tap finds its widget: a finder function, run when the step comes (never when the tour is
// built), returns the widget or null. The tap scrolls it into its scroll area's view if it lies
// outside, answers the world's own alerts, and presses and releases at its middle through the
// window; a finder that finds nothing, or a widget under another at that point, stops the tour.
// A user's tap is always a tap: never click() a button or call the slot it leads to.
//
// How a tour waits: after each step that acts (act, tap, drag, type, answerAlert, control) and
// after each wait the tour pauses for its settle time (kSettleMsecs, or what settle() set), long
// enough for a screen to lay out and paint. waitFor polls a condition every kPollMsecs, a bounded
// number of times, and stops the tour naming what never came; waitForAlert waits for an alert
// holding a strings-table text. pause() waits a fixed time, for what has nothing to poll (an
// animation's frame).
//
// How it shoots: shoot(name) waits until no toast shows and every animation that ends has ended
// (a fade, a slide, a card popping in; a spinner's endless turn does not count), answers the
// world's alerts, then takes the picture; a shot whose point is a toast uses shootWithToast(name),
// which takes it once the toast has wholly faded in (or, with no toast, once the animations have
// ended), and one whose point is an alert of the living world (a watch's alarm)
// shootWorldAlert(name, text). Every pause and poll goes through QZ_Timing, so a
// test can run a tour on virtual time.
class QZ_DemoTour {
public:
    static constexpr int kPollMsecs = 250;
    static constexpr int kSettleMsecs = 800;
    // A minute for the simulated services to answer: a bound for a run on a loaded machine, not a pace.
    static constexpr int kAttempts = 240;

    using Action = std::function<void()>;
    using Condition = std::function<bool()>;
    using Finder = std::function<QWidget *()>;

    struct Step {
        QString what;
        // Does the step and then calls run.next(), run.nextNow() or run.fail(reason).
        std::function<void(QZ_DemoTourRun &run)> perform;
        // The run answers the world's alerts before each step, save one that shoots such an alert.
        bool keepsWorldAlerts = false;
    };

    explicit QZ_DemoTour(QString name);

    const QString &name() const { return mName; }
    const QList<Step> &steps() const { return mSteps; }

    // A plain action of the world or of the app's plumbing, not a user's: a screen opened through
    // its route, a simulated watch event, a setting the world holds.
    QZ_DemoTour &act(const QString &what, Action action);
    // The simulator's control channel: one line; answered gets its lines. An empty answer (no
    // channel) or an "error: ..." line stops the tour.
    QZ_DemoTour &control(const QString &line, std::function<void(const QStringList &answer)> answered = {});
    QZ_DemoTour &tap(const QString &what, Finder finder);
    // A tap at a point of the widget other than its middle (a row of an item list, a pin's head on
    // a map): where gives it in the widget's coordinates, or nothing when there is none to tap.
    QZ_DemoTour &tapAt(const QString &what, Finder finder, std::function<std::optional<QPoint>(QWidget *widget)> where);
    // A press at the widget's middle, moved by a distance, and a release.
    QZ_DemoTour &drag(const QString &what, Finder finder, const QPoint &by);
    // The same with the finger held still at the end for holdMsecs; held runs then, the finger down.
    QZ_DemoTour &dragAndHold(const QString &what, Finder finder, const QPoint &by, int holdMsecs, Action held = {});
    // Focuses the text field the finder gives (a line edit, a text box) and puts the text in it, as
    // a keyboard would; a line edit's old text is replaced.
    QZ_DemoTour &type(const QString &what, Finder finder, const QString &text);
    // A key pressed and let go on the widget the finder gives, focused first (Return to send, say).
    QZ_DemoTour &pressKey(const QString &what, Finder finder, Qt::Key key);
    QZ_DemoTour &waitFor(const QString &what, Condition ready, int attempts = kAttempts);
    // Holds when ready() does now; else stops the tour with what (a world without a watch, say).
    QZ_DemoTour &require(const QString &what, Condition ready);
    QZ_DemoTour &waitForAlert(const QString &what, const char *chineseKey);
    // Taps the button at index of the newest alert holding the strings-table text of chineseKey.
    QZ_DemoTour &answerAlert(const QString &what, const char *chineseKey, int button);
    QZ_DemoTour &pause(int msecs);
    // The settle time after the following steps (a short one where a toast is to be caught).
    QZ_DemoTour &settle(int msecs);
    QZ_DemoTour &shoot(const QString &name);
    QZ_DemoTour &shootWithToast(const QString &name);
    // Waits for an alert of the living world holding text (a strings-table key or the world's own
    // words), lets it come in and shoots it: the one shot that keeps such an alert. The next step
    // answers it, as it answers every alert of the world.
    QZ_DemoTour &shootWorldAlert(const QString &name, const QString &text);
    // Another tour's steps, as a part these steps share (the hub opened and a row tapped, say).
    QZ_DemoTour &append(const QZ_DemoTour &part);
    // Steps decided when this step comes, from what the screen shows then, run next.
    QZ_DemoTour &then(const QString &what, std::function<QZ_DemoTour()> steps);

private:
    QZ_DemoTour &add(const QString &what, std::function<void(QZ_DemoTourRun &run)> perform);
    QZ_DemoTour &shootAfter(const QString &name, bool waitForToasts);

    QString mName;
    QList<Step> mSteps;
};
