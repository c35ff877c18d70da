#include "QZ_RadarSweepView.h"

#include "QZ_ViewStyle.h"

#include <QPainter>

namespace {
// The taller phone's picture; every other height takes the shorter one, stretched to the page.
constexpr int kTallScreenPoints = 568;
} // namespace

QZ_RadarSweepView::QZ_RadarSweepView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    mSweepPicture = QZ_ViewStyle::image(QStringLiteral("qz_BlueScaning"));
    connect(&mSweep, &QZ_Timer::timeout, this, &QZ_RadarSweepView::nextStep);
}

void QZ_RadarSweepView::setAnimationSwitch(bool on)
{
    if (on == mSweep.isActive())
        return;
    if (on)
        mSweep.start(kStepMsecs);
    else
        mSweep.stop();
}

void QZ_RadarSweepView::nextStep()
{
    mTurnAngle -= kStepDegrees;
    update();
}

void QZ_RadarSweepView::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QString backgroundName = height() == kTallScreenPoints ? QStringLiteral("qz_BlueBack568")
                                                                 : QStringLiteral("qz_BlueBack480");
    if (mBackgroundName != backgroundName) {
        mBackgroundName = backgroundName;
        mBackground = QZ_ViewStyle::image(backgroundName);
    }
    painter.drawPixmap(rect(), mBackground);
    // The sweep covers the upper right quarter and turns about its bottom-left corner, the centre.
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.rotate(mTurnAngle);
    painter.drawPixmap(QRectF(0, -height() / 2.0, width() / 2.0, height() / 2.0), mSweepPicture,
                       QRectF(mSweepPicture.rect()));
}
