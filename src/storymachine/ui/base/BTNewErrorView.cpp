/*
 * Fills the screen with a picture and a text chosen from the error, and runs the given action when
 * tapped. Picture and text sit in a block that lets the mouse through, so a press on them reaches
 * this view, whose press and release handlers together decide what counts as a tap. A resize moves
 * the block back to the vertical middle.
 */
#include "BTNewErrorView.h"

#include "BundleUtil.h"
#include "KPScreen.h"
#include "QZ_AppColors.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"

#include <QLabel>
#include <QMouseEvent>

BTNewErrorView::BTNewErrorView(const std::optional<BTServiceError> &error, std::function<void()> action,
                               QWidget *parent)
    : QWidget(parent), mAction(std::move(action))
{
    setObjectName(QStringLiteral("BTNewErrorView"));
    const QSize screen = QZ_KeyWindow::screenSize();
    resize(screen);
    mAboveView = new QWidget(this);
    // The top of 150 is provisional: the resize event Qt sends when the view is first shown
    // recentres the block.
    mAboveView->setGeometry(0, 150, screen.width(), kBlockHeight);
    mAboveView->setAttribute(Qt::WA_TransparentForMouseEvents);
    mImageView = new QLabel(mAboveView);
    mImageView->setScaledContents(true);
    mImageView->setPixmap(BundleUtil::imageFromBundleImageNamed(QStringLiteral("default_normal.png")));
    mImageView->setGeometry((screen.width() - 149) / 2, 0, 149, 97);

    mLabel = new QLabel(textForError(error), mAboveView);
    mLabel->setGeometry(3, 102, screen.width(), 100);
    mLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    mLabel->setWordWrap(true);
    QFont font = mLabel->font();
    font.setPixelSize(int(KPScreen::transToKPSize(15)));
    mLabel->setFont(font);
    mLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
        .arg(QZ_AppColors::kSecondaryText.name()));
}

QString BTNewErrorView::textForError(const std::optional<BTServiceError> &error)
{
    // The codes count only within the service domain: a -4 from another domain gets the general
    // text, as does a missing error.
    if (error && error->domain == BTServiceError::kServiceDomain) {
        if (error->code == -4)
            return QZ_Localizable::text("当前无网络\n请点击屏幕刷新\n  或者去听听本地故事吧！");
        if (error->code == -7)
            return QZ_Localizable::text("抱歉\n没有相关信息\n\n");
    }
    return QZ_Localizable::text("网络信息读取失败\n请点击屏幕重试\n  或者去听听本地故事吧！");
}

void BTNewErrorView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A height of 768 puts the top at (768 - 200) / 2 = 284.
    mAboveView->move(mAboveView->x(), (height() - kBlockHeight) / 2);
}

void BTNewErrorView::mousePressEvent(QMouseEvent *event)
{
    mPressed = event->button() == Qt::LeftButton;
    event->accept();
}

void BTNewErrorView::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap: pressed and let go on the view.
    const bool tapped = mPressed && rect().contains(event->position().toPoint());
    mPressed = false;
    event->accept();
    // Comes last, when the press is already used up and the event accepted.
    if (tapped && mAction)
        mAction();
}
