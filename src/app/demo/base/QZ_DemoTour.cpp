/*
 * Builds a tour as a list of steps, each a description and a closure that runs later. Apart from
 * append(), which copies finished steps, the builder methods go through add() and return the tour
 * for chaining. Nothing here touches a widget until QZ_DemoTourRun performs the step, so finders
 * and conditions see the screen of that moment. A closure is handed the run and has to end in one
 * call of next(), nextNow() or fail(), directly or from a callback; without it the tour stands
 * still.
 */
#include "QZ_DemoTour.h"

#include "QZ_CustomTitleAlertView.h"
#include "QZ_DemoPointer.h"
#include "QZ_Demo.h"
#include "QZ_DemoTourRun.h"
#include "QZ_PagedScrollArea.h"
#include "QZ_SimulatorControl.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <utility>

namespace {
// A widget a finger can reach: shown, and scrolled into its scroll area's view when it lies outside.
QString bringIntoReach(QWidget *widget)
{
    // An empty result means the widget can be touched; any other is the reason the calling step
    // passes to fail(). Callers may use the widget without a null check after an empty result.
    if (!widget)
        return QStringLiteral("nothing found to touch");
    if (!widget->isVisible())
        return (QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') + widget->objectName()).trimmed()
            + QStringLiteral(" is not shown");
    // Only the nearest scroll area whose content holds the widget is scrolled; the loop ends
    // there, even when that area lies inside another one.
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(up);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(widget))
            continue;
        // The middle decides, since that is where a tap lands. In a viewport 600 px high, a row 40
        // px high at y 590 has its middle at 609 and is scrolled to, though its top shows; at y
        // 570 the middle is 589 and nothing moves.
        const QPoint middle = widget->mapTo(area->viewport(), widget->rect().center());
        if (!area->viewport()->rect().contains(middle))
            area->ensureWidgetVisible(widget); // as a finger would scroll to it first
        break;
    }
    return {};
}

// A pager caught between two pages (the home banner's automatic turn) shows halves of both.
bool pagerSliding(QWidget *window)
{
    if (!window)
        return false;
    // The search covers the whole widget tree, screens not shown included, so a pager turning on a
    // hidden one must not hold up a shot.
    const auto pagers = window->findChildren<QZ_PagedScrollArea *>();
    return std::any_of(pagers.cbegin(), pagers.cend(),
                       [](const QZ_PagedScrollArea *pager) { return pager->isVisible() && pager->isSliding(); });
}
} // namespace

QZ_DemoTour::QZ_DemoTour(QString name) : mName(std::move(name)) {}

QZ_DemoTour &QZ_DemoTour::add(const QString &what, std::function<void(QZ_DemoTourRun &)> perform)
{
    mSteps.append(Step{what, std::move(perform)});
    return *this;
}

QZ_DemoTour &QZ_DemoTour::act(const QString &what, Action action)
{
    // The action has returned before next() starts the settle timer, so the settle time counts
    // from its end.
    return add(what, [action = std::move(action)](QZ_DemoTourRun &run) {
        action();
        run.next();
    });
}

QZ_DemoTour &QZ_DemoTour::control(const QString &line, std::function<void(const QStringList &)> answered)
{
    return add(QStringLiteral("\"%1\" on the control channel").arg(line),
               [line, answered = std::move(answered)](QZ_DemoTourRun &run) {
                   // The tour waits in this step until the answer comes: next() and fail() are
                   // called only from the callback.
                   QZ_SimulatorControl::send(line, &run, [&run, answered](const QStringList &answer) {
                       // Tested first, because constLast() needs a list with at least one entry.
                       if (answer.isEmpty()) {
                           run.fail(QStringLiteral("the control channel did not answer"));
                           return;
                       }
                       // The last line alone decides. An answer whose last line starts with
                       // "error" stops the tour with that line as the reason, and answered() does
                       // not see it.
                       if (answer.constLast().startsWith(QLatin1String("error"))) {
                           run.fail(answer.constLast());
                           return;
                       }
                       // The callback is optional, and calling an empty std::function would throw.
                       if (answered)
                           answered(answer);
                       run.next();
                   });
               });
}

QZ_DemoTour &QZ_DemoTour::tap(const QString &what, Finder finder)
{
    return add(what, [finder = std::move(finder)](QZ_DemoTourRun &run) {
        QWidget *widget = finder();
        // Scrolling comes before the tap, because tapIfOnTop() looks at what lies at the widget's
        // middle at that moment.
        if (const QString unreachable = bringIntoReach(widget); !unreachable.isEmpty()) {
            run.fail(unreachable);
            return;
        }
        if (const QString hit = QZ_DemoPointer::tapIfOnTop(widget); !hit.isEmpty()) {
            run.fail(QStringLiteral("the tap landed on ") + hit);
            return;
        }
        run.next();
    });
}

QZ_DemoTour &QZ_DemoTour::tapAt(const QString &what, Finder finder, std::function<std::optional<QPoint>(QWidget *)> where)
{
    return add(what, [finder = std::move(finder), where = std::move(where)](QZ_DemoTourRun &run) {
        QWidget *widget = finder();
        if (const QString unreachable = bringIntoReach(widget); !unreachable.isEmpty()) {
            run.fail(unreachable);
            return;
        }
        // Asked for after the scrolling and only with a widget that is shown. The reach check
        // looked at the middle, so whether this other point is on top is left to tapIfOnTop().
        const std::optional<QPoint> at = where(widget);
        if (!at) {
            run.fail(QStringLiteral("no point to tap on the ") + QString::fromLatin1(widget->metaObject()->className()));
            return;
        }
        if (const QString hit = QZ_DemoPointer::tapIfOnTop(widget, *at); !hit.isEmpty()) {
            run.fail(QStringLiteral("the tap landed on ") + hit);
            return;
        }
        run.next();
    });
}

QZ_DemoTour &QZ_DemoTour::drag(const QString &what, Finder finder, const QPoint &by)
{
    return add(what, [finder = std::move(finder), by](QZ_DemoTourRun &run) {
        QWidget *widget = finder();
        if (const QString unreachable = bringIntoReach(widget); !unreachable.isEmpty()) {
            run.fail(unreachable);
            return;
        }
        QZ_DemoPointer::drag(widget, by);
        run.next();
    });
}

QZ_DemoTour &QZ_DemoTour::dragAndHold(const QString &what, Finder finder, const QPoint &by, int holdMsecs, Action held)
{
    return add(what, [finder = std::move(finder), by, holdMsecs, held = std::move(held)](QZ_DemoTourRun &run) {
        QWidget *widget = finder();
        if (const QString unreachable = bringIntoReach(widget); !unreachable.isEmpty()) {
            run.fail(unreachable);
            return;
        }
        // The release comes holdMsecs later, when the run may already be destroyed; the QPointer
        // is null then and the callback does nothing.
        QZ_DemoPointer::dragAndHold(widget, by, holdMsecs, [run = QPointer<QZ_DemoTourRun>(&run)] {
            if (run)
                run->next();
        }, held);
    });
}

QZ_DemoTour &QZ_DemoTour::type(const QString &what, Finder finder, const QString &text)
{
    return add(what, [finder = std::move(finder), text](QZ_DemoTourRun &run) {
        QWidget *edit = finder();
        // A finder's null ends here too: both casts give null for it, so the test below fails
        // before isVisible() is called.
        const bool textField = qobject_cast<QLineEdit *>(edit) || qobject_cast<QPlainTextEdit *>(edit);
        if (!textField || !edit->isVisible()) {
            run.fail(QStringLiteral("no text field shown"));
            return;
        }
        edit->setFocus(Qt::OtherFocusReason);
        // With the old text selected, the first key replaces it: typing "ab" over "home" gives
        // "a", then "ab". A text box is not selected, so there the text goes in at the cursor.
        if (auto *line = qobject_cast<QLineEdit *>(edit))
            line->selectAll();
        // Key by key, as a keyboard types: the field's own checks and edits see every one.
        for (const QChar character : text) {
            // The key code is 0 because the field takes the character from the event's text.
            // sendEvent() delivers before it returns, so both events can live on the stack.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
            QCoreApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
            QCoreApplication::sendEvent(edit, &release);
        }
        run.next();
    });
}

QZ_DemoTour &QZ_DemoTour::pressKey(const QString &what, Finder finder, Qt::Key key)
{
    return add(what, [finder = std::move(finder), key](QZ_DemoTourRun &run) {
        QWidget *widget = finder();
        if (!widget || !widget->isVisible()) {
            run.fail(QStringLiteral("nothing shown to press a key on"));
            return;
        }
        widget->setFocus(Qt::OtherFocusReason);
        // This event carries a key code and no text, so it suits keys that act by their code, such
        // as Return; characters go through type().
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &release);
        run.next();
    });
}

QZ_DemoTour &QZ_DemoTour::waitFor(const QString &what, Condition ready, int attempts)
{
    return add(what, [ready = std::move(ready), attempts](QZ_DemoTourRun &run) {
        // A condition that already holds passes on the first check, and the settle time follows.
        // The default bound is 240 polls of 250 ms, which makes 60 seconds.
        run.poll(ready, attempts, [&run] { run.next(); });
    });
}

QZ_DemoTour &QZ_DemoTour::require(const QString &what, Condition ready)
{
    return add(what, [ready = std::move(ready)](QZ_DemoTourRun &run) {
        // Checked once, without polling. Nothing on the screen was changed, so no settle time is
        // needed before the next step.
        if (ready())
            run.nextNow();
        else
            run.fail(QStringLiteral("it does not hold"));
    });
}

QZ_DemoTour &QZ_DemoTour::waitForAlert(const QString &what, const char *chineseKey)
{
    // The step keeps only the pointer, so the text behind chineseKey must outlive the tour, as a
    // string literal does.
    return add(what, [chineseKey](QZ_DemoTourRun &run) {
        QWidget *window = run.stage().window;
        run.poll([window, chineseKey] {
                     // The world's alarms that come first would hide it: answered meanwhile.
                     QZ_Demo::answerWorldAlerts(window);
                     return QZ_Demo::shownAlert(window, chineseKey) != nullptr;
                 },
                 kAttempts, [&run] { run.next(); });
    });
}

QZ_DemoTour &QZ_DemoTour::answerAlert(const QString &what, const char *chineseKey, int button)
{
    return add(what, [chineseKey, button](QZ_DemoTourRun &run) {
        QZ_CustomTitleAlertView *alert = QZ_Demo::shownAlert(run.stage().window, chineseKey);
        // Buttons count from 0: with two of them, index 2 already fails. The alert is looked up
        // afresh, so a step that waited for it earlier hands nothing over.
        if (!alert || button >= alert->buttons().size()) {
            run.fail(QStringLiteral("no such alert or button shown"));
            return;
        }
        if (const QString hit = QZ_DemoPointer::tapIfOnTop(alert->buttons().at(button)); !hit.isEmpty()) {
            run.fail(QStringLiteral("the tap landed on ") + hit);
            return;
        }
        run.next();
    });
}

QZ_DemoTour &QZ_DemoTour::pause(int msecs)
{
    // nextNow() keeps the settle time from being added after the pause. It still runs before it:
    // pause(300) after a tap puts 800 + 300 = 1100 ms between the tap and the following step.
    return add(QStringLiteral("a pause of %1 ms").arg(msecs),
               [msecs](QZ_DemoTourRun &run) { run.later(msecs, [&run] { run.nextNow(); }); });
}

QZ_DemoTour &QZ_DemoTour::settle(int msecs)
{
    return add(QStringLiteral("a settle time of %1 ms").arg(msecs), [msecs](QZ_DemoTourRun &run) {
        // The run holds this value until another settle() changes it, so it also applies to steps
        // that came in through append() or then().
        run.setSettleMsecs(msecs);
        run.nextNow();
    });
}

QZ_DemoTour &QZ_DemoTour::shoot(const QString &name)
{
    return shootAfter(name, true);
}

QZ_DemoTour &QZ_DemoTour::shootWithToast(const QString &name)
{
    return shootAfter(name, false);
}

QZ_DemoTour &QZ_DemoTour::shootAfter(const QString &name, bool waitForToasts)
{
    return add(QStringLiteral("the shot ") + name, [name, waitForToasts](QZ_DemoTourRun &run) {
        QWidget *window = run.stage().window;
        // A toast an earlier step raised tells of that step, not of the screen shot; a fade or a
        // slide under way would be shot half done (a toast half faded, a dim before its card).
        run.poll([window, waitForToasts] {
                     // The world's alarms raised meanwhile would cover the screen shot; their
                     // leaving is waited for with the rest.
                     QZ_Demo::answerWorldAlerts(window);
                     // A sliding pager holds back both kinds of shot, even one whose toast is at
                     // full strength.
                     if (pagerSliding(window))
                         return false;
                     // For a toast shot this is the fallback: if the toast never came or has
                     // already gone, the picture is taken once the screen is still, and the step
                     // does not fail for want of a toast.
                     const bool still = !QZ_Demo::toastShown(window) && !QZ_Demo::animating(window);
                     // A toast that is the shot's point is shot the moment it has faded in, before
                     // it fades away: its second at full strength does not wait for other fades.
                     // One a slow machine finds already going is shot at once, while it still shows.
                     return waitForToasts ? still
                                          : QZ_Demo::toastAtFullStrength(window) || QZ_Demo::toastFadingAway(window) || still;
                 },
                 kAttempts, [&run, name] {
                     // poll() calls this straight after the check held, with no return to the
                     // event loop between, so the picture shows the state that was checked.
                     run.stage().screenshot(name);
                     run.nextNow();
                 });
    });
}

QZ_DemoTour &QZ_DemoTour::shootWorldAlert(const QString &name, const QString &text)
{
    add(QStringLiteral("the shot ") + name + QStringLiteral(" of the alert \"") + text + QLatin1Char('"'), [name, text](QZ_DemoTourRun &run) {
        QWidget *window = run.stage().window;
        // This condition must not call answerWorldAlerts() as the other shots do, since that would
        // answer the very alert awaited. The wait after it is the fixed kSettleMsecs, so a short
        // settle() does not cut the card's entrance.
        run.poll([window, text] { return QZ_Demo::shownAlert(window, text) != nullptr; }, kAttempts, [&run, name] {
            // Until its card has popped in and the dim under it has faded in; no step runs
            // meanwhile, so none answers it.
            run.later(kSettleMsecs, [&run, name] {
                QWidget *window = run.stage().window;
                run.poll([window] { return !QZ_Demo::animating(window); }, kAttempts, [&run, name] {
                    run.stage().screenshot(name);
                    run.nextNow();
                });
            });
        });
    });
    // Marks the step add() has just appended, so it must follow that call directly. Without the
    // mark the run would answer an alert already showing before the step began.
    mSteps.last().keepsWorldAlerts = true;
    return *this;
}

QZ_DemoTour &QZ_DemoTour::append(const QZ_DemoTour &part)
{
    // The steps are copied and the part's name is dropped; closures that captured a shared pointer
    // still share its state with the part.
    mSteps << part.mSteps;
    return *this;
}

QZ_DemoTour &QZ_DemoTour::then(const QString &what, std::function<QZ_DemoTour()> steps)
{
    return add(what, [steps = std::move(steps)](QZ_DemoTourRun &run) {
        // The tour built here is a temporary, and insert() copies its steps before it goes. One
        // without steps simply lets the run move on.
        run.insert(steps().steps());
        run.nextNow();
    });
}
