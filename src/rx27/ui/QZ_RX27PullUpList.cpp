#include "QZ_RX27PullUpList.h"

#include "QZ_AppColors.h"
#include "QZ_Localizable.h"
#include "QZ_TouchScrolling.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QScrollBar>
#include <QScrollEvent>
#include <QWheelEvent>

#include <utility>

QZ_RX27PullUpList::QZ_RX27PullUpList(QWidget *parent) : QZ_RecycledRowList(parent), mFooter(new QLabel(this))
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QZ_TouchScrolling::enable(this);
    QScroller *scroller = QScroller::scroller(viewport());
    // The pull is what the finger moved past the end, and a list shorter than its view is pulled
    // as well as a long one.
    QScrollerProperties properties = scroller->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::OvershootDragResistanceFactor, 1.0);
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOn));
    scroller->setScrollerProperties(properties);
    connect(scroller, &QScroller::stateChanged, this, &QZ_RX27PullUpList::scrollerStateChanged);

    mFooter->setObjectName(QStringLiteral("loadMoreFooter"));
    mFooter->setAlignment(Qt::AlignCenter);
    mFooter->setFont(QZ_ViewStyle::systemFont(13));
    mFooter->setStyleSheet(QStringLiteral("QLabel { color: %1; background: white; }")
        .arg(QZ_AppColors::kSecondaryText.name()));
    mFooter->setAttribute(Qt::WA_TransparentForMouseEvents);
    mFooter->hide();
}

void QZ_RX27PullUpList::setLoadingMore(bool loading)
{
    mLoadingMore = loading;
    placeFooter();
}

bool QZ_RX27PullUpList::viewportEvent(QEvent *event)
{
    // The scroll area moves the viewport by the pull past an end; the footer follows it.
    const bool handled = QZ_RecycledRowList::viewportEvent(event);
    if (event->type() == QEvent::Scroll) {
        mOvershoot = qRound(static_cast<QScrollEvent *>(event)->overshootDistance().y());
        placeFooter();
    }
    return handled;
}

void QZ_RX27PullUpList::scrollerStateChanged(QScroller::State state)
{
    const bool wasDragging = std::exchange(mDragging, state == QScroller::Dragging);
    // Let go: where the finger left the content, before it settles back.
    if (wasDragging && !mDragging)
        emit didEndDragging(verticalScrollBar()->value() + mOvershoot);
}

void QZ_RX27PullUpList::resizeEvent(QResizeEvent *event)
{
    QZ_RecycledRowList::resizeEvent(event);
    placeFooter();
}

// Under the last row while pulled past the end, in the room the content leaves; while loading at
// the list's foot at least, over the rows.
void QZ_RX27PullUpList::placeFooter()
{
    const bool shown = mOvershoot > 0 || mLoadingMore;
    mFooter->setText(QZ_Localizable::text(mLoadingMore ? "正在加载..." : "上拉加载更多"));
    mFooter->setVisible(shown);
    if (!shown)
        return;
    const int belowRows = viewport()->geometry().bottom() + 1;
    mFooter->setGeometry(0, mLoadingMore ? qMin(belowRows, height() - kFooterHeight) : belowRows, width(), kFooterHeight);
    mFooter->raise();
}

int QZ_RX27PullUpList::scrollTo(int offset)
{
    verticalScrollBar()->setValue(offset);
    return offset;
}

void QZ_RX27PullUpList::wheelEvent(QWheelEvent *event)
{
    event->accept();
    const int dy = event->pixelDelta().isNull() ? event->angleDelta().y() * kWheelNotchPoints / 120
                                                : event->pixelDelta().y();
    switch (event->phase()) {
    case Qt::ScrollBegin:
        mWheelGesture = true;
        mWheelOffset = scrollTo(verticalScrollBar()->value() - dy);
        break;
    case Qt::ScrollUpdate:
        if (!mWheelGesture) {
            mWheelGesture = true;
            mWheelOffset = verticalScrollBar()->value();
        }
        mWheelOffset = scrollTo(mWheelOffset - dy);
        break;
    case Qt::ScrollEnd:
        if (mWheelGesture) {
            mWheelGesture = false;
            emit didEndDragging(scrollTo(mWheelOffset - dy));
        }
        break;
    case Qt::ScrollMomentum:
        // The glide after the fingers left: it scrolls, it pulls nothing.
        scrollTo(verticalScrollBar()->value() - dy);
        break;
    case Qt::NoScrollPhase:
        if (dy != 0)
            emit didEndDragging(scrollTo(verticalScrollBar()->value() - dy));
        break;
    }
}
