#include "QZ_TouchScrolling.h"

#include "QZ_PagedScrollArea.h"
#include "QZ_ScrollIndicator.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScroller>
#include <QTextEdit>

namespace {
const char *const kTouchScrolling = "qzTouchScrolling";
const char *const kOwnDrag = "qzKeepsOwnDrag";

// A phone's feel: the content gives a fifth of the view past an end while dragged, a tenth after a
// flick, and settles back in a third of a second. A press goes to the row at once (held back,
// Qt would hand it over later at a wrong place once the finger moved); a scroll takes it back.
void tune(QScroller *scroller)
{
    QScrollerProperties properties = scroller->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0);
    properties.setScrollMetric(QScrollerProperties::OvershootDragDistanceFactor, 0.2);
    properties.setScrollMetric(QScrollerProperties::OvershootScrollDistanceFactor, 0.1);
    properties.setScrollMetric(QScrollerProperties::OvershootScrollTime, 0.3);
    scroller->setScrollerProperties(properties);
}

bool keepsOwnDrag(QWidget *viewport, QWidget *pressed)
{
    for (QWidget *widget = pressed; widget && widget != viewport; widget = widget->parentWidget()) {
        if (widget->property(kOwnDrag).toBool() || qobject_cast<QAbstractSlider *>(widget))
            return true;
    }
    return false;
}

// One scroll area's press: a scroll starts nowhere a widget keeps its own drag, and once a press
// becomes a scroll it is taken back from the widget that had it: a button under it is no longer
// down (it gets no release, so it is not clicked), and an item view gets back the selection it had
// before the press. The moves and the release of a scroll go to the scroller alone.
class ScrollPress : public QObject {
public:
    explicit ScrollPress(QAbstractScrollArea *area) : QObject(area->viewport()), mArea(area)
    {
        area->viewport()->installEventFilter(this);
        connect(QScroller::scroller(area->viewport()), &QScroller::stateChanged, this, [this](QScroller::State state) {
            if (state == QScroller::Dragging)
                takeBack();
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ScrollPrepare || watched != mArea->viewport())
            return false;
        QWidget *viewport = mArea->viewport();
        const QPoint start = static_cast<QScrollPrepareEvent *>(event)->startPos().toPoint();
        QWidget *child = viewport->childAt(start);
        if (keepsOwnDrag(viewport, child)) {
            event->ignore();
            return true;
        }
        mPressed = child ? child : viewport;
        if (const auto *items = qobject_cast<QAbstractItemView *>(mArea); items && items->selectionModel()) {
            mSelection = items->selectionModel()->selection();
            mCurrent = items->currentIndex();
        }
        return false;
    }

private:
    void takeBack()
    {
        // The press is the scroller's now: a button is no longer down, and a row that shows its
        // own pressed look hears that the mouse left it (UngrabMouse), as when a grab ends.
        for (QWidget *widget = mPressed; widget && widget != mArea->viewport(); widget = widget->parentWidget()) {
            if (auto *button = qobject_cast<QAbstractButton *>(widget))
                button->setDown(false);
            QEvent ungrab(QEvent::UngrabMouse);
            QCoreApplication::sendEvent(widget, &ungrab);
        }
        mPressed = nullptr;
        if (auto *items = qobject_cast<QAbstractItemView *>(mArea); items && items->selectionModel()) {
            items->selectionModel()->select(mSelection, QItemSelectionModel::ClearAndSelect);
            items->selectionModel()->setCurrentIndex(mCurrent, QItemSelectionModel::NoUpdate);
        }
    }

    QAbstractScrollArea *mArea;
    QPointer<QWidget> mPressed;
    QItemSelection mSelection;
    QPersistentModelIndex mCurrent;
};
} // namespace

QZ_TouchScrolling *QZ_TouchScrolling::instance()
{
    static QZ_TouchScrolling *scrolling = new QZ_TouchScrolling(qApp);
    return scrolling;
}

void QZ_TouchScrolling::enable(QAbstractScrollArea *area)
{
    QWidget *viewport = area->viewport();
    if (viewport->property(kTouchScrolling).toBool())
        return;
    viewport->setProperty(kTouchScrolling, true);
    // The mouse gesture also serves a finger: touches that no widget takes come as mouse events.
    QScroller::grabGesture(viewport, QScroller::LeftMouseButtonGesture);
    tune(QScroller::scroller(viewport));
    new ScrollPress(area);
    // A pager shows its place with its page dots.
    if (!qobject_cast<QZ_PagedScrollArea *>(area))
        QZ_ScrollIndicator::install(area);
}

void QZ_TouchScrolling::enableEverywhere()
{
    qApp->installEventFilter(instance());
}

void QZ_TouchScrolling::keepOwnDrag(QWidget *widget)
{
    widget->setProperty(kOwnDrag, true);
}

bool QZ_TouchScrolling::keepsOwnDrag(const QWidget *widget)
{
    return widget->property(kOwnDrag).toBool();
}

bool QZ_TouchScrolling::suitsTouchScrolling(const QAbstractScrollArea *area)
{
    if (area->window()->windowType() == Qt::Popup || area->property(kOwnDrag).toBool())
        return false;
    // In text being edited a drag selects.
    if (const auto *text = qobject_cast<const QTextEdit *>(area))
        return text->isReadOnly();
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(area))
        return text->isReadOnly();
    return true;
}

bool QZ_TouchScrolling::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(watched); area && suitsTouchScrolling(area))
            enable(area);
    }
    return false;
}
