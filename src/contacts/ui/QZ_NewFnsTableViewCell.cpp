/*
 * Builds one row of a numbers list in the constructor, placing each part at coordinates worked out
 * from the given content size; texts and the head picture stay empty until they are filled from
 * outside. The badge colour goes through setIndexColor(), which the constructor calls for the
 * first colour.
 */
#include "QZ_NewFnsTableViewCell.h"

#include "QZ_AppColors.h"
#include "QZ_SystemConfig.h"
#include "QZ_ViewStyle.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kHeadX = 29;
constexpr int kTop = 9;
constexpr int kHeadSide = 45;
constexpr int kTextX = kHeadX + kHeadSide + 9;
constexpr int kTextHeight = 20;
constexpr int kClearSide = 63;

// The head frame's corner: the configured portrait radius (a circle from 100 on), else 1.
qreal frameRadius()
{
    // A radius of 100 or more gives 45 / 2.0 = 22.5, half the head's side; 8 stays 8, and 0 or a
    // negative value gives 1.
    const float radius = QZ_SystemConfig::shareSystemConfig()->mGuardianPortraitRadius;
    if (radius >= 100)
        return kHeadSide / 2.0;
    return radius > 0 ? radius : 1;
}
} // namespace

QZ_NewFnsTableViewCell::QZ_NewFnsTableViewCell(const QSize &contentSize, QWidget *parent)
    : QZ_TapRow(parent),
      mIndexLabel_(new QLabel(this)),
      mHeadImgview_(new QLabel(this)),
      mNameLabel_(new QLabel(this)),
      mPhoneLabel_(new QLabel(this)),
      mClearBtn_(new QPushButton(this))
{
    setObjectName(QStringLiteral("QZ_NewFnsTableViewCell"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#QZ_NewFnsTableViewCell { background: white; }"));
    resize(contentSize);
    const int width = contentSize.width();

    mHeadImgview_->setGeometry(kHeadX, kTop, kHeadSide, kHeadSide);
    mHeadImgview_->setScaledContents(true);
    // The border is a label of its own, created later and so stacked above the picture, because a
    // border radius does not clip a pixmap. It lets mouse events through, so it does not take taps
    // from the row.
    auto *frame = new QLabel(this);
    frame->setGeometry(mHeadImgview_->geometry());
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    frame->setStyleSheet(QStringLiteral("border: 1px solid %1; border-radius: %2px; background: transparent;")
                             .arg(QZ_AppColors::kContactLine.name())
                             .arg(frameRadius()));

    // The number's rounded tab stands whole at the row's left edge.
    mIndexLabel_->setGeometry(0, kTop, 24, kHeadSide);
    mIndexLabel_->setAlignment(Qt::AlignCenter);
    mIndexLabel_->setFont(QZ_ViewStyle::systemFont(16));
    setIndexColor(QZ_AppColors::kEmphasisOrange);

    // For a row of 320 by 63 this is 320 - 83 - 63 = 174: the texts end at x 257, where the clear
    // button begins.
    const int textWidth = width - kTextX - contentSize.height();
    mNameLabel_->setGeometry(kTextX, kTop, textWidth, kTextHeight);
    mNameLabel_->setFont(QZ_ViewStyle::systemFont(16));
    mNameLabel_->setStyleSheet(QStringLiteral("color: black;"));
    // The top is 54 - 20 = 34, so the number ends level with the head picture, at 9 + 45 = 54.
    mPhoneLabel_->setGeometry(kTextX, 54 - kTextHeight, textWidth, kTextHeight);
    mPhoneLabel_->setFont(QZ_ViewStyle::systemFont(14));
    mPhoneLabel_->setStyleSheet(QStringLiteral("color: black;"));

    mClearBtn_->setObjectName(QStringLiteral("mClearBtn"));
    mClearBtn_->setGeometry(width - kClearSide, 0, kClearSide, kClearSide);
    const QPixmap clear = QZ_ViewStyle::image(QStringLiteral("qzlisten_delete.png"));
    mClearBtn_->setIcon(QIcon(clear));
    mClearBtn_->setIconSize(clear.size());
    mClearBtn_->setFocusPolicy(Qt::NoFocus);
    mClearBtn_->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
}

void QZ_NewFnsTableViewCell::setIndexColor(const QColor &color)
{
    mIndexLabel_->setStyleSheet(QStringLiteral("color: white; border-radius: 4px; background: %1;").arg(color.name()));
}
