/*
 * Adds a marker to the plain function row: a head picture with a dot on its corner, both children
 * of one holder widget. The constructor builds the marker with a default picture and hides the
 * holder, so picture and dot stay out of sight together. showUnreadMarker swaps the picture and
 * shows the holder. On each resize the base row places its own parts first, then the marker is put
 * in place by its centre.
 */
#include "QZ_MineCustomTableViewCell.h"

#include "QZ_AppColors.h"
#include "QZ_LayoutIntent.h"
#include "QZ_ViewStyle.h"

#include <QLabel>

namespace {
// The marker's centre sits 46.5 points left of the content's right end (the arrow stands to its
// right) and 5 points below the row's middle.
constexpr qreal kMarkerCentreFromRight = 46.5;
constexpr int kMarkerCentreBelowMiddle = 5;
constexpr int kAccessoryWidth = 38;
constexpr int kHeadTop = 2;
constexpr int kDotLeft = 21;
} // namespace

QZ_MineCustomTableViewCell::QZ_MineCustomTableViewCell(const QString &imageName, const QString &title, int height,
                                                       QWidget *parent)
    : QZ_MineFunctionCell(imageName, title, height, parent), mRedDotView_(new QWidget(this)),
      mHeadImgview_(new QLabel(mRedDotView_))
{
    setObjectName(QStringLiteral("QZ_MineCustomTableViewCell"));
    mRedDotView_->setObjectName(QStringLiteral("mRedDotView"));
    mRedDotView_->setFixedSize(kMarkerSide, kMarkerSide);
    mHeadImgview_->setObjectName(QStringLiteral("mHeadImgview"));
    mHeadImgview_->setGeometry(0, kHeadTop, kHeadSide, kHeadSide);
    mHeadImgview_->setStyleSheet(QStringLiteral("border-radius: 4px;"));
    mHeadImgview_->setScaledContents(true);
    mHeadImgview_->setPixmap(QZ_ViewStyle::image(QStringLiteral("qz_defaultHead_border.png")));
    auto *dot = new QWidget(mRedDotView_);
    dot->setObjectName(QStringLiteral("redDot"));
    dot->setProperty(QZ_LayoutIntent::kOverlayProperty, true); // a badge on the picture's corner
    // The dot spans 21 to 29 across, ending flush with the 29 point holder and covering the last 4
    // points of the 25 point picture.
    dot->setGeometry(kDotLeft, 0, kDotSide, kDotSide);
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;")
        .arg(QZ_AppColors::kNewsDot.name()));
    mRedDotView_->hide();
}

void QZ_MineCustomTableViewCell::showUnreadMarker(const QPixmap &head)
{
    mHeadImgview_->setPixmap(head);
    mRedDotView_->show();
}

void QZ_MineCustomTableViewCell::resizeEvent(QResizeEvent *event)
{
    QZ_MineFunctionCell::resizeEvent(event);
    // For a 375 by 50 row the content is 337 wide and the centre falls at 290.5, 30. Less half of
    // 29 that gives 276, 15.5, rounded to 276, 16, so the marker ends at 305, clear of the arrow
    // at 345.
    const qreal contentWidth = width() - kAccessoryWidth;
    const qreal centreX = contentWidth - kMarkerCentreFromRight;
    const qreal centreY = height() / 2.0 + kMarkerCentreBelowMiddle;
    mRedDotView_->move(qRound(centreX - kMarkerSide / 2.0), qRound(centreY - kMarkerSide / 2.0));
}
