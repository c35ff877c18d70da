/*
 * Delays work until a window has painted, using a one-time event filter that belongs to the
 * window; if the window is destroyed first, the work never runs.
 */
#include "QZ_FirstFrame.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget *window, std::function<void()> work) : QObject(window), mWork(std::move(work))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            // deleteLater acts only later, so the filter is removed now to keep another paint from
            // queuing the work twice.
            watched->removeEventFilter(this);
            // After the paint has ended, not inside it.
            QTimer::singleShot(0, watched, std::move(mWork));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> mWork;
};
} // namespace

void QZ_FirstFrame::afterFirstPaint(QWidget *window, std::function<void()> work)
{
    if (!window) {
        work();
        return;
    }
    new FirstPaintWatch(window, std::move(work));
}
