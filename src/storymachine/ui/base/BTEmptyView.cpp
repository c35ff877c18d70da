/*
 * Shows a placeholder, a picture above a text in one block, and keeps that block at the vertical
 * middle of the view. The stored picture name and text colour take effect only when update() finds
 * the two labels by tag and applies them. The block lets the mouse through, so presses on the
 * picture or text reach the view itself, which turns a press and release into one call to the
 * delegate.
 */
#include "BTEmptyView.h"

#include "BTWindowHelper.h"
#include "BundleUtil.h"
#include "KPScreen.h"
#include "QZ_AppColors.h"
#include "QZ_KeyWindow.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QMouseEvent>

namespace {
double S(double value)
{
    return KPScreen::transToKPSize(value);
}

// Replaces the label's whole style sheet; color.name() gives #rrggbb, so any alpha is dropped.
void setTextColor(QLabel *label, const QColor &color)
{
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
}

} // namespace

BTEmptyView::BTEmptyView(const QString &content, bool canTap, QWidget *parent) : QWidget(parent), mCanTap(canTap)
{
    setObjectName(QStringLiteral("BTEmptyView"));
    const QSize screen = QZ_KeyWindow::screenSize();
    resize(screen);
    mEmptyBackgroundView = new QWidget(this);
    mEmptyBackgroundView->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Only the horizontal place lasts: centreBlock() sets the vertical one anew on the first
    // resize event.
    mEmptyBackgroundView->setGeometry(int((screen.width() - S(250)) / 2),
                                      int(screen.height() / 2.0 - S(101) + KPScreen::transToKPSizeLandscape(20)),
                                      int(S(250)), int(S(202)));
    const int blockWidth = mEmptyBackgroundView->width();
    mEmptyImageView = new QLabel(mEmptyBackgroundView);
    BTWindowHelper::setTag(mEmptyImageView, kImageTag);
    mEmptyImageView->setScaledContents(true);
    mEmptyImageView->setPixmap(BundleUtil::imageFromBundleImageNamed(QStringLiteral("default_normal.png")));
    mEmptyImageView->setGeometry(int(blockWidth / 2.0 - S(75)), 0, int(S(149)), int(S(97)));
    mEmptyImageView->lower();

    mEmptyTextlabel = new QLabel(content, mEmptyBackgroundView);
    BTWindowHelper::setTag(mEmptyTextlabel, kTextTag);
    // QRect::bottom() is the last row inside, hence the + 1: unscaled, a picture 97 high ends at
    // row 96 and the text starts at 107.
    mEmptyTextlabel->setGeometry(0, mEmptyImageView->geometry().bottom() + 1 + int(S(10)), int(S(250)), int(S(100)));
    mEmptyTextlabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    mEmptyTextlabel->setWordWrap(true);
    QFont font = mEmptyTextlabel->font();
    font.setPixelSize(int(S(15)));
    mEmptyTextlabel->setFont(font);
    setTextColor(mEmptyTextlabel, QZ_AppColors::kSecondaryText);
    // Without taps the view lets them through to what lies below.
    setAttribute(Qt::WA_TransparentForMouseEvents, !canTap);
}

QWidget *BTEmptyView::viewWithTag(int tag) const
{
    for (QWidget *view : mEmptyBackgroundView->findChildren<QWidget *>())
        if (BTWindowHelper::tagOf(view) == tag)
            return view;
    return nullptr;
}

// Hides QWidget::update(), which is not virtual: a call through a QWidget pointer only asks for a
// repaint.
void BTEmptyView::update()
{
    if (auto *picture = qobject_cast<QLabel *>(viewWithTag(kImageTag))) {
        QPixmap image = QZ_ViewStyle::image(mImageName);
        if (image.isNull())
            image = BundleUtil::imageFromBundleImageNamed(QStringLiteral("vedevevejianying.png"));
        picture->setPixmap(image);
    }
    if (auto *text = qobject_cast<QLabel *>(viewWithTag(kTextTag)))
        setTextColor(text, mChangeTextColor.isValid() ? mChangeTextColor : QColor(6, 59, 104));
}

void BTEmptyView::touch()
{
    if (mDelegate)
        mDelegate->touchEmptyView();
}

void BTEmptyView::setPosOffSetY(double offset)
{
    mPosOffSetY = offset;
    centreBlock();
}

// Moves the block vertically only; with a height of 600 and an offset of -40 its centre goes to
// row 260.
void BTEmptyView::centreBlock()
{
    QRect block = mEmptyBackgroundView->geometry();
    block.moveCenter(QPoint(block.center().x(), int(height() / 2.0 + mPosOffSetY)));
    mEmptyBackgroundView->setGeometry(block);
}

void BTEmptyView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    centreBlock();
}

void BTEmptyView::mousePressEvent(QMouseEvent *event)
{
    mPressed = mCanTap && event->button() == Qt::LeftButton;
    event->accept();
}

void BTEmptyView::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tapped = mPressed && rect().contains(event->position().toPoint());
    // Cleared before touch(), which comes last, so no member is read here after the delegate
    // returns.
    mPressed = false;
    event->accept();
    if (tapped)
        touch();
}
