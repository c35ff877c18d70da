/*
 * Shows a loading picture, part of which turns endlessly, above a line of text. The constructor
 * lays out the block and starts an animation owned by the turning view; its values go through
 * setAngle, which asks for a repaint, and paintEvent draws the picture at that angle. The
 * animation is looked up by name instead of being kept in a member, and is replaced when the
 * application comes back into sight.
 */
#include "BTNewLoadingView.h"

#include "BundleUtil.h"
#include "KPScreen.h"
#include "QZ_AppColors.h"
#include "QZ_ApplicationState.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"

#include <QLabel>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {
// Given to the animation when it starts and searched for in loadingAnimation, so both must use
// this one name.
const char *const kAnimationName = "loadingAnimation";
} // namespace

BTLoadingTurnView::BTLoadingTurnView(QWidget *parent)
    : QWidget(parent), mPicture(BundleUtil::imageFromBundleImageNamed(QStringLiteral("loadingGreen.png")))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BTLoadingTurnView::setAngle(double radians)
{
    mAngle = radians;
    update();
}

void BTLoadingTurnView::paintEvent(QPaintEvent *)
{
    if (mPicture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // With the origin in the middle the picture turns about its centre: a 90 by 90 view draws it
    // from -45 to 45 each way, and an angle of pi / 2 becomes 90 degrees.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(mAngle * 180 / M_PI);
    painter.drawPixmap(QRectF(-width() / 2.0, -height() / 2.0, width(), height()), mPicture, mPicture.rect());
}

BTNewLoadingView::BTNewLoadingView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BTNewLoadingView"));
    const QSize screen = QZ_KeyWindow::screenSize();
    resize(screen);
    mAboveView = new QWidget(this);
    mAboveView->setGeometry(0, (screen.height() - kBlockHeight) / 2, screen.width(), kBlockHeight);
    auto *picture = new QLabel(mAboveView);
    picture->setObjectName(QStringLiteral("BTLoadingPicture"));
    picture->setScaledContents(true);
    picture->setPixmap(BundleUtil::imageFromBundleImageNamed(QStringLiteral("default_loading.png")));
    picture->setGeometry((screen.width() - 149) / 2, 0, 149, 97);
    mGreenView = new BTLoadingTurnView(picture);
    // A child of the picture, so this position is relative to it and the two move together.
    mGreenView->setGeometry(31, 4, 90, 90);

    mLabel = new QLabel(QZ_Localizable::text("正在加载中..."), mAboveView);
    mLabel->setGeometry(3, 102, screen.width(), 40);
    mLabel->setAlignment(Qt::AlignCenter);
    QFont font = mLabel->font();
    font.setPixelSize(int(KPScreen::transToKPSize(15)));
    mLabel->setFont(font);
    mLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
        .arg(QZ_AppColors::kSecondaryText.name()));

    startLoadingAnimation();
    // Seen again after the application was out of sight: turn anew.
    connect(QZ_ApplicationState::shared(), &QZ_ApplicationState::hiddenChanged, this, [this](bool hidden) {
        if (!hidden)
            updateWhenAppWillEnterForeground();
    });
}

QVariantAnimation *BTNewLoadingView::loadingAnimation() const
{
    return mGreenView->findChild<QVariantAnimation *>(QLatin1String(kAnimationName), Qt::FindDirectChildrenOnly);
}

void BTNewLoadingView::startLoadingAnimation()
{
    // Deleted at once, not later: otherwise the old animation could still be found by name and
    // would go on setting the angle beside the new one.
    if (QVariantAnimation *running = loadingAnimation())
        delete running;
    auto *turn = new QVariantAnimation(mGreenView);
    turn->setObjectName(QLatin1String(kAnimationName));
    turn->setStartValue(0.0);
    // A full turn ends where it began, so the endless loop shows no jump.
    turn->setEndValue(double(float(2 * M_PI)));
    turn->setDuration(kTurnMsecs);
    turn->setLoopCount(-1);
    connect(turn, &QVariantAnimation::valueChanged, mGreenView,
            [view = mGreenView](const QVariant &value) { view->setAngle(value.toDouble()); });
    turn->start();
}

void BTNewLoadingView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    mAboveView->move(mAboveView->x(), (height() - kBlockHeight) / 2);
}
