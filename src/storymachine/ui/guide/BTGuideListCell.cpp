/*
 * Builds one fixed-size row of the guide list and fills it from an album. The constructor places
 * the icon, title, arrow and bottom line by hand, from the screen width at that moment. Filling
 * takes two steps: setCurGuideData() just stores the album, and drawCell() then puts it on show,
 * so a reused cell keeps its old look until drawCell() runs.
 */
#include "BTGuideListCell.h"

#include "BTNetImageView.h"
#include "BundleUtil.h"
#include "KPScreen.h"
#include "QZ_AppColors.h"
#include "QZ_KeyWindow.h"

#include <QLabel>

BTGuideListCell::BTGuideListCell(const QString &reuseIdentifier, QWidget *parent) : QWidget(parent)
{
    setObjectName(reuseIdentifier);
    const int width = QZ_KeyWindow::screenSize().width();
    const int height = KPScreen::transToKPPixels(60);
    resize(width, height);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("BTGuideListCell { background: %1; }")
        .arg(QZ_AppColors::kStoryGuideGround.name()));
    // A QWidget subclass paints its style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);

    mIconView = new BTNetImageView(QRect(KPScreen::transToKPPixels(10), (height - KPScreen::transToKPPixels(40)) / 2,
                                         KPScreen::transToKPPixels(40), KPScreen::transToKPPixels(40)),
                                   this);
    mIconView->setDefaultImage(BundleUtil::imageFromBundleImageNamed(QStringLiteral("cell_onestory_default.png")).toImage());

    mTitleLabel = new QLabel(this);
    mTitleLabel->setObjectName(QStringLiteral("BTGuideTitle"));
    // QRect::right() is the last pixel inside the icon, hence the + 1. Unscaled, the icon covers
    // 10 to 49, its edge is 50 and the title starts at 60.
    mTitleLabel->setGeometry(mIconView->geometry().right() + 1 + KPScreen::transToKPPixels(10),
                             (height - KPScreen::transToKPPixels(20)) / 2, KPScreen::transToKPPixels(200),
                             KPScreen::transToKPPixels(20));
    QFont font = mTitleLabel->font();
    font.setPixelSize(KPScreen::transToKPPixels(16));
    mTitleLabel->setFont(font);
    mTitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mTitleLabel->setStyleSheet(QStringLiteral("color: black; background: transparent;"));

    mArrowImageView = new QLabel(this);
    mArrowImageView->setScaledContents(true);
    mArrowImageView->setPixmap(BundleUtil::imageFromBundleImageNamed(QStringLiteral("cell_rightward.png")));
    // Measured from the right edge: a margin of 10, then the arrow's own width of 12, both scaled.
    mArrowImageView->setGeometry(width - KPScreen::transToKPPixels(10) - KPScreen::transToKPPixels(12),
                                 (height - KPScreen::transToKPPixels(19)) / 2, KPScreen::transToKPPixels(12),
                                 KPScreen::transToKPPixels(19));

    auto *line = new QWidget(this);
    line->setObjectName(QStringLiteral("BTGuideLine"));
    // The last pixel row of the cell itself, so stacked cells need no gap for the line.
    line->setGeometry(0, height - 1, width, 1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(QZ_AppColors::kStoryGuideLine.name()));
}

BTGuideListCell::~BTGuideListCell() = default;

void BTGuideListCell::drawCell()
{
    mTitleLabel->setText(mCurGuideData.strName);
    mIconView->setUrlPath(mCurGuideData.strIcon);
}
