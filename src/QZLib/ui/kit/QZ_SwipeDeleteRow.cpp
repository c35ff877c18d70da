#include "QZ_SwipeDeleteRow.h"

#include "QZ_Localizable.h"

#include <QMouseEvent>
#include <QPushButton>

QZ_SwipeDeleteRow::QZ_SwipeDeleteRow(QWidget *row, std::function<bool()> deletable)
    : QObject(row), mRow(row), mButton(new QPushButton(QZ_Localizable::text("删除"), row)), mDeletable(std::move(deletable))
{
    mButton->setStyleSheet(QStringLiteral("background: #f04b3c; color: white; border: none;"));
    mButton->hide();
    connect(mButton, &QPushButton::clicked, this, &QZ_SwipeDeleteRow::deleteRequested);
    row->installEventFilter(this);
}

void QZ_SwipeDeleteRow::reveal()
{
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
    if (event->type() == QEvent::MouseButtonPress) {
        // Taken here, so that the release comes back to this row.
        mPressAt = static_cast<QMouseEvent *>(event)->position().toPoint();
        event->accept();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const int dx = static_cast<QMouseEvent *>(event)->position().toPoint().x() - mPressAt.x();
        if (dx <= -kSwipeDistance)
            reveal();
        else if (mButton->isVisible())
            conceal();
        else
            emit tapped();
        return true;
    }
    if (event->type() == QEvent::Resize && mButton->isVisible()) {
        mButton->setGeometry(mRow->width() - kButtonWidth, 0, kButtonWidth, mRow->height());
    }
    return false;
}
