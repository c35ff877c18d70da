/*
 * Shows a translucent disc with function buttons along its left half and reports the one clicked.
 * The constructor fixes the function ids, the size and the mask; the buttons come later, when
 * setting the device id starts one timer per id and each timer creates its button. Positions are
 * reckoned in the frame as given and then shifted by the overhang into widget coordinates. The
 * mask and the buttons use the same centres, so a button lands where presses are already let
 * through.
 */
#include "QZ_CustomCallOutView.h"

#include "QZ_AppColors.h"
#include "QZ_CustomCallOutBtn.h"
#include "QZ_CustomCallOutViewDelegate.h"
#include "QZ_GlobalData.h"
#include "QZ_PopInAnimation.h"
#include "QZ_PortraitImage.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>
#include <cmath>

QZ_CustomCallOutView::QZ_CustomCallOutView(const QRect &frame, const QList<int> &functionIDs, QWidget *parent)
    : QWidget(parent), mFunctions(functionIDs), mPop(new QZ_PopInAnimation(0.5, this))
{
    setGeometry(frame.adjusted(-kOverhang, -kOverhang, kOverhang, kOverhang));
    setAttribute(Qt::WA_TranslucentBackground);
    connect(mPop, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    mPop->start();
    // Has to follow setGeometry, because the hit area is derived from the widget's width. The mask
    // also clips painting, so nothing shows outside the disc and the button squares.
    setMask(hitArea());
}

QRegion QZ_CustomCallOutView::hitArea() const
{
    // The ellipse fills the whole frame, 10 wider on every side than the circle paintEvent draws
    // at full scale.
    QRegion area(QRect(kOverhang, kOverhang, int(ringWidth()), int(ringWidth())), QRegion::Ellipse);
    constexpr int side = QZ_CustomCallOutBtn::kSide;
    for (const QPointF &centre : buttonCentres(int(mFunctions.size()), ringWidth()))
        area += QRect((QPointF(kOverhang, kOverhang) + centre - QPointF(side, side) / 2).toPoint(), QSize(side, side));
    return area;
}

void QZ_CustomCallOutView::mousePressEvent(QMouseEvent *event)
{
    // The disc is the ring's own: a press on it neither closes it nor reaches a pin beneath.
    event->accept();
}

void QZ_CustomCallOutView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

QString QZ_CustomCallOutView::imageNameForFunction(int functionID)
{
    static const QHash<int, QString> images{{18, QStringLiteral("qzloc_wifiCorrect")},
                                            {3, QStringLiteral("qzloc_dial")},
                                            {4, QStringLiteral("qzloc_Monitor")},
                                            {8, QStringLiteral("qzloc_voice")}};
    // An id without an entry yields a null string.
    return images.value(functionID);
}

QList<QPointF> QZ_CustomCallOutView::buttonCentres(int count, double width)
{
    QList<QPointF> centres;
    const double r = (width - 20) / 2;
    const double c = width / 2;
    // The buttons divide an arc of 225 degrees, centred on the leftmost point, into count + 1
    // equal steps, which leaves both ends of the arc free. For three buttons at width 200, r is 90
    // and the step 56.25 degrees, so theta runs -56.25, 0, 56.25 and the centres are about (50,
    // 174.8), (10, 100) and (50, 25.2).
    const double step = (5 * M_PI / 4) / (count + 1);
    for (int i = 0; i < count; ++i) {
        const double theta = step * (i + 1) - 5 * M_PI / 8;
        centres.append(QPointF(float(c - r * std::cos(theta)), float(c - r * std::sin(theta))));
    }
    return centres;
}

QList<int> QZ_CustomCallOutView::functionIDsForPin(const QString &pinDeviceID, const QString &pinLocType)
{
    // Everything follows the pin's own watch, whichever watch is current.
    const QVariantList wifis =
        QZ_GlobalData::shareQZData()->getOneDeviceLatestData(pinDeviceID).value(QStringLiteral("wifis")).toList();
    const bool correctable = !pinDeviceID.isEmpty() && pinLocType == QLatin1String("2") && !wifis.isEmpty();
    QList<int> functions = correctable ? QList<int>{18, 3, 4, 8} : QList<int>{3, 4, 8};
    // Dropping the last entry removes voice chat only because 8 ends both lists; keep it last when
    // adding ids.
    if (!QZ_SystemConfig::shareSystemConfig()->watchHasVoiceChatFunction(pinDeviceID))
        functions.removeLast();
    return functions;
}

void QZ_CustomCallOutView::moveFrameCenterTo(const QPointF &centre)
{
    // The overhang is the same on every side, so the widget's centre is also the centre of the
    // ring's frame.
    move(qRound(centre.x() - width() / 2.0), qRound(centre.y() - height() / 2.0));
}

void QZ_CustomCallOutView::setMDeviceID(const QString &deviceID)
{
    mDevice = deviceID;
    initSubBtn();
}

void QZ_CustomCallOutView::initSubBtn()
{
    const QList<QPointF> centres = buttonCentres(int(mFunctions.size()), ringWidth());
    // Runs backwards because the last id stands highest and is to appear first: with [3, 4, 8],
    // button 8 comes at 0.27 s, 4 at 0.34 s and 3 at 0.41 s.
    for (qsizetype i = mFunctions.size() - 1; i >= 0; --i) {
        mInterval += kButtonStep;
        const QPointF centre = centres.at(i);
        const int id = mFunctions.at(i);
        QZ_Timing::singleShot(qRound64(mInterval * 1000), this, [this, centre, id] { createBtnWithFrame(centre, id); });
    }
}

void QZ_CustomCallOutView::createBtnWithFrame(const QPointF &centre, int functionID)
{
    auto *button = new QZ_CustomCallOutBtn(functionID, QZ_PortraitImage::named(imageNameForFunction(functionID)), this);
    // The centre (10, 100) puts the top left corner at (14.5, 104.5), rounded to (15, 105), the
    // same corner hitArea computes.
    button->move(qRound(kOverhang + centre.x() - QZ_CustomCallOutBtn::kSide / 2.0),
                 qRound(kOverhang + centre.y() - QZ_CustomCallOutBtn::kSide / 2.0));
    connect(button, &QAbstractButton::clicked, this, [this, button] { btnAction(button); });
    // A child created after its parent is on the screen stays hidden until it is shown explicitly.
    button->show();
}

QList<QZ_CustomCallOutBtn *> QZ_CustomCallOutView::buttons() const
{
    return findChildren<QZ_CustomCallOutBtn *>(Qt::FindDirectChildrenOnly);
}

void QZ_CustomCallOutView::btnAction(QZ_CustomCallOutBtn *button)
{
    // Off the screen; the host keeps it (a pin shows it again on its next selection).
    hide();
    if (mDelegate_)
        mDelegate_->customCallOutView(this, mDevice, button->tag());
}

void QZ_CustomCallOutView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ring(kOverhang + 10, kOverhang + 10, ringWidth() - 20, ringWidth() - 20);
    const double scale = mPop->scale();
    // Moving the origin to the ring's centre and back makes the disc grow from its middle instead
    // of from the widget's corner.
    painter.translate(ring.center());
    painter.scale(scale, scale);
    painter.translate(-ring.center());
    painter.setPen(QPen(QZ_AppColors::kMapBlue, 1));
    painter.setBrush(QColor(240, 228, 232, qRound(0.5 * 255)));
    painter.drawEllipse(ring);
}
