/*
 * Borrows the title and bar items of the screen on top and gives them back when another screen
 * takes over. showItemsOf returns the old items, takes the new screen's title or picture, moves
 * its items into the bar and ends in layoutItems, which a resize also runs. The remembered screen
 * is both the owner the items go back to and the source of the spacers at the edges.
 */
#include "QZ_NavigationBar.h"

#include "QZ_BaseViewController.h"

#include <QPainter>

QZ_NavigationBar::QZ_NavigationBar(QWidget *parent) : QWidget(parent), mTitleLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("QZ_NavigationBar"));
    setFixedHeight(kHeight);
    mTitleLabel->setObjectName(QStringLiteral("naviTitleLabel"));
    mTitleLabel->setAlignment(Qt::AlignCenter);
}

void QZ_NavigationBar::setTitleFont(const QFont &font)
{
    mTitleLabel->setFont(font);
}

void QZ_NavigationBar::setTitleColor(const QColor &color)
{
    QPalette palette = mTitleLabel->palette();
    palette.setColor(QPalette::WindowText, color);
    mTitleLabel->setPalette(palette);
}

void QZ_NavigationBar::setBackgroundImage(const QPixmap &image)
{
    mBackground = image;
    update();
}

// Must run while mScreen is still the screen that lent the items, because they are reparented to
// it. An item deleted in the meantime reads as null and is skipped.
void QZ_NavigationBar::returnItems()
{
    for (const QList<QPointer<QWidget>> *list : {&mLeft, &mRight}) {
        for (const QPointer<QWidget> &item : *list) {
            if (!item)
                continue;
            item->hide();
            item->setParent(mScreen);
        }
    }
    mLeft.clear();
    mRight.clear();
}

// Also runs again for the screen already shown, each time it reports a change. The connection is
// then neither dropped nor made anew, so one change never triggers two refreshes.
void QZ_NavigationBar::showItemsOf(QZ_BaseViewController *screen)
{
    if (mScreen && mScreen != screen)
        disconnect(mScreen, &QZ_BaseViewController::navigationItemChanged, this, nullptr);
    returnItems();
    if (screen && mScreen != screen)
        connect(screen, &QZ_BaseViewController::navigationItemChanged, this, [this, screen] { showItemsOf(screen); });
    mScreen = screen;
    mTitleLabel->setAccessibleName(screen ? screen->title() : QString());
    if (screen && !screen->titlePicture().isNull()) {
        mTitleLabel->setPixmap(screen->titlePicture());
    } else {
        // Cleared first: a label showing a picture keeps it when set to the empty text it holds.
        mTitleLabel->clear();
        mTitleLabel->setText(screen ? screen->title() : QString());
    }
    // A screen that draws its own title on the bar leaves the empty label out of the way.
    mTitleLabel->setVisible(!mTitleLabel->text().isEmpty() || !mTitleLabel->pixmap().isNull());
    if (screen) {
        for (QWidget *item : screen->leftBarItems())
            mLeft.append(item);
        for (QWidget *item : screen->rightBarItems())
            mRight.append(item);
        for (const QList<QPointer<QWidget>> *list : {&mLeft, &mRight}) {
            for (const QPointer<QWidget> &item : *list) {
                item->setParent(this);
                item->show();
            }
        }
    }
    layoutItems();
}

void QZ_NavigationBar::layoutItems()
{
    int x = kEdgeMargin + (mScreen ? mScreen->leftBarSpacer() : 0);
    int leftEnd = x;
    for (const QPointer<QWidget> &item : std::as_const(mLeft)) {
        if (!item)
            continue;
        item->move(x, (kHeight - item->height()) / 2);
        x += item->width();
        leftEnd = x;
    }
    // Right items are placed from the edge inwards, so the first in the list is the outermost. The
    // title takes the narrower side: on a bar 375 wide with one 40-wide left item, half is min(187
    // - 56, 359 - 187) = 131. Items reaching past the middle give the title no width.
    int right = width() - kEdgeMargin - (mScreen ? mScreen->rightBarSpacer() : 0);
    int rightStart = right;
    for (const QPointer<QWidget> &item : std::as_const(mRight)) {
        if (!item)
            continue;
        right -= item->width();
        item->move(right, (kHeight - item->height()) / 2);
        rightStart = right;
    }
    // The title stays centred on the bar, as wide as the items on both sides allow.
    const int half = qMax(0, qMin(width() / 2 - leftEnd, rightStart - width() / 2));
    mTitleLabel->setGeometry(width() / 2 - half, 0, 2 * half, kHeight);
    mTitleLabel->lower();
}

void QZ_NavigationBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutItems();
}

void QZ_NavigationBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!mBackground.isNull())
        painter.drawPixmap(rect(), mBackground);
    else
        painter.fillRect(rect(), Qt::white);
}
