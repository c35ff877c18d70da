/*
 * Adds a delete button to a tap row by filtering the row's events. The press position is noted,
 * and the release decides between revealing the button, hiding it and leaving the tap to the row.
 * The row still receives the release afterwards, so its press must be cancelled first or it would
 * tap as well. The filter and the button are children of the row and go with it.
 */
#include "QZ_SwipeDeleteRow.h"

#include "QZ_Localizable.h"
#include "QZ_TapRow.h"

#include <QMouseEvent>
#include <QPushButton>

QZ_SwipeDeleteRow::QZ_SwipeDeleteRow(QZ_TapRow *row, std::function<bool()> deletable)
    : QObject(row), mRow(row), mButton(new QPushButton(QZ_Localizable::text("删除"), row)), mDeletable(std::move(deletable))
{
    mButton->setStyleSheet(QStringLiteral("background: #f04b3c; color: white; border: none;"));
    mButton->hide();
    connect(mButton, &QPushButton::clicked, this, &QZ_SwipeDeleteRow::deleteRequested);
    row->installEventFilter(this);
}

void QZ_SwipeDeleteRow::reveal()
{
    // With no function set the row counts as deletable; otherwise it is asked anew at each reveal.
    if (mDeletable && !mDeletable())
        return;
    mButton->setGeometry(mRow->width() - kButtonWidth, 0, kButtonWidth, mRow->height());
    mButton->show();
    mButton->raise();
}

void QZ_SwipeDeleteRow::conceal()
{
    mButton->hide();
}

bool QZ_SwipeDeleteRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != mRow)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (const auto *press = static_cast<QMouseEvent *>(event); press->button() == Qt::LeftButton)
            mPressAt = press->position().toPoint();
        break;
    case QEvent::MouseButtonRelease: {
        // Heard before the row: a press the row holds is a swipe, a tap that hides the button, or
        // the row's own tap. A press the row did not take (another button, a scroll) is none.
        const auto *release = static_cast<QMouseEvent *>(event);
        if (release->button() != Qt::LeftButton || !mRow->isPressed())
            break;
        // Only the sideways distance counts: from x 200 to 160 is -40 and reveals, to 161 is -39
        // and does not.
        if (release->position().toPoint().x() - mPressAt.x() <= -kSwipeDistance) {
            mRow->cancelPress();
            reveal();
        } else if (mButton->isVisible()) {
            mRow->cancelPress();
            conceal();
        }
        break;
    }
    case QEvent::Resize:
        // The button is placed by hand, so while shown it must follow the row's size; reveal()
        // places a hidden one.
        if (mButton->isVisible())
            mButton->setGeometry(mRow->width() - kButtonWidth, 0, kButtonWidth, mRow->height());
        break;
    default:
        break;
    }
    return false;
}
