/*
 * Paces a scripted tour on the Qt event loop: steps run from single-shot timers, and a condition
 * is polled until it holds or its attempts run out. The done callback doubles as the sign that the
 * tour is still open, so once finish has used it up, a pending poll goes no further. The free
 * functions reach fields and alerts through Qt's child lookup.
 */
#include "QZ_DemoSteps.h"

#include "QZ_CustomTitleAlertView.h"
#include "QZ_KeyWindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>
#include <utility>

QZ_DemoSteps::QZ_DemoSteps(QString tour, std::function<void()> done, QObject *parent)
    : QObject(parent), mTour(std::move(tour)), mDone(std::move(done))
{
}

void QZ_DemoSteps::later(std::function<void()> step, int msecs)
{
    // Only a negative value selects the tour's own pause; 0 stays 0. The timer is bound to this
    // object, so destroying it drops the step.
    QTimer::singleShot(msecs < 0 ? mStepMsecs : msecs, this, std::move(step));
}

void QZ_DemoSteps::waitFor(const QString &what, std::function<bool()> ready, std::function<void()> then, int attempts)
{
    if (!mDone)
        return;
    if (ready()) {
        if (mBeforeEachStep)
            mBeforeEachStep();
        later(std::move(then));
        return;
    }
    // Readiness is tested before the budget, so attempts of 2 gives three checks, with 2, 1 and 0
    // left.
    if (attempts <= 0) {
        finish(what);
        return;
    }
    QTimer::singleShot(kPollMsecs, this, [this, what, ready = std::move(ready), then = std::move(then), attempts] {
        waitFor(what, ready, then, attempts - 1);
    });
}

void QZ_DemoSteps::finish(const QString &why)
{
    if (!mDone)
        return;
    if (!why.isEmpty())
        QTextStream(stderr) << "demo: " << mTour << " tour stopped: " << why << "\n";
    // The callback is cleared before it runs, so a finish called from inside it returns early.
    std::exchange(mDone, nullptr)();
}

namespace QZ_Demo {
void type(QWidget *screen, const char *field, const QString &text)
{
    if (auto *edit = screen ? screen->findChild<QLineEdit *>(QString::fromLatin1(field)) : nullptr)
        edit->setText(text);
}

bool answerAlert(int tag, int index)
{
    const auto alerts = QZ_KeyWindow::window()->findChildren<QZ_CustomTitleAlertView *>();
    for (auto it = alerts.crbegin(); it != alerts.crend(); ++it)
        if ((*it)->tag() == tag && index < (*it)->buttons().size()) {
            (*it)->buttons().at(index)->click();
            return true;
        }
    return false;
}

void dismissAlerts(QWidget *window)
{
    if (!window)
        return;
    for (QZ_CustomTitleAlertView *alert : window->findChildren<QZ_CustomTitleAlertView *>())
        if (alert->isVisible() && !alert->buttons().isEmpty())
            alert->buttons().first()->click();
}
} // namespace QZ_Demo
