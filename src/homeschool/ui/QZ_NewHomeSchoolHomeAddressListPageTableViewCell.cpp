/*
 * Draws one row of the home list from two panels side by side, the delete strip and the content,
 * and moves them together. Sizes and inner positions are set once in the constructor; afterwards
 * only the x positions of the two panels change. setDeleteHidden records the wanted state and
 * layoutSubviews works out both positions from it, at once or as a slide. A press on the strip
 * goes to the delegate with the index last given to setRow, so the owner has to keep that index in
 * step with its list.
 */
#include "QZ_NewHomeSchoolHomeAddressListPageTableViewCell.h"

#include "QZ_AppColors.h"
#include "QZ_HomeSchoolCellParts.h"
#include "QZ_KeyWindow.h"

#include <QPropertyAnimation>
#include <QPushButton>

namespace Parts = QZ_HomeSchoolCellParts;

// Members are built in the header's declaration order, so each panel exists before the parts that
// take it as parent. Moving mContent or mIconView below its children in the class would pass them
// an uninitialised pointer.
QZ_NewHomeSchoolHomeAddressListPageTableViewCell::QZ_NewHomeSchoolHomeAddressListPageTableViewCell(QWidget *parent)
    : QZ_TapRow(parent),
      mDeleteView(new QWidget(this)),
      mDeleteIcon(Parts::image(mDeleteView, QStringLiteral("qzhs_deleteicon"))),
      mDeleteButton(new QPushButton(mDeleteView)),
      mContent(new QWidget(this)),
      mIconView(new QWidget(mContent)),
      mIconImage(Parts::image(mIconView, QStringLiteral("qzhs_noback"))),
      mIconLabel(Parts::label(mIconView, 12, Qt::white)),
      mMark(Parts::label(mContent, 14)),
      mAddress(Parts::label(mContent, 12, QZ_AppColors::kCellText)),
      mWifiTitle(Parts::label(mContent, 14)),
      mWifiContent(Parts::label(mContent, 12, QZ_AppColors::kCellText)),
      mArrow(Parts::image(mContent, QStringLiteral("qzhs_rightarrow"))),
      mLine(Parts::line(this))
{
    mDeleteView->setObjectName(QStringLiteral("deleteView"));
    mDeleteView->setAttribute(Qt::WA_StyledBackground);
    // The id selector, which needs the object name set above, keeps this background off the icon
    // and the button inside the strip.
    mDeleteView->setStyleSheet(QStringLiteral("#deleteView { background: %1; }")
        .arg(QZ_AppColors::kPageBeige.name()));
    mDeleteButton->setObjectName(QStringLiteral("deleteButton"));
    mDeleteButton->setFlat(true);
    mDeleteButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(mDeleteButton, &QPushButton::clicked, this, &QZ_NewHomeSchoolHomeAddressListPageTableViewCell::deleteButtonAction);
    mContent->setObjectName(QStringLiteral("rowContent"));
    mIconLabel->setObjectName(QStringLiteral("iconLabel"));
    mIconLabel->setAlignment(Qt::AlignCenter);
    for (QLabel *label : {mMark, mAddress}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    mMark->setObjectName(QStringLiteral("markLabel"));
    mAddress->setObjectName(QStringLiteral("addressLabel"));
    mWifiTitle->setObjectName(QStringLiteral("wifiTitleLabel"));
    mWifiContent->setObjectName(QStringLiteral("wifiContentLabel"));
    mArrow->setObjectName(QStringLiteral("arrowImageView"));
    resize(QZ_KeyWindow::screenSize().width(), kRowHeight);
    // Parked left of the row's edge, where the row clips it; this matches the initial
    // mDeleteHidden of true, so no first layoutSubviews call is needed.
    mDeleteView->setGeometry(-kStripWidth, 0, kStripWidth, kRowHeight);
    mDeleteIcon->setGeometry(4, 24, 32, 32);
    // Created after the icon and therefore above it, the transparent button makes the whole strip
    // the press target.
    mDeleteButton->setGeometry(0, 0, kStripWidth, kRowHeight);

    const int screenWidth = QZ_KeyWindow::screenSize().width();
    mContent->setGeometry(0, 0, screenWidth, kRowHeight);
    // The icon starts 17.5 points from the top: rounded to the pixel grid.
    mIconView->setGeometry(0, 18, 20, 45);
    mIconImage->setGeometry(0, 0, 20, 45);
    mIconLabel->setGeometry(0, 0, 20, 45);
    // QRect::right() is x + width - 1, hence the + 1: the label starts at 19 + 1 + 10 = 30 and the
    // address at 74 + 1 + 10 = 85.
    mMark->setGeometry(mIconView->geometry().right() + 1 + 10, 0, 45, 55);
    mAddress->setGeometry(mMark->geometry().right() + 1 + 10, 0, 188, 55);
    mWifiTitle->setGeometry(mMark->x(), 55, 45, 25);
    mWifiContent->setGeometry(mAddress->x(), 55, 188, 25);
    mArrow->setGeometry(mWifiContent->geometry().right() + 1 + 3, 28, 24, 24);
    mLine->setGeometry(0, kRowHeight - 1, screenWidth, 1);
    mLine->raise();
}

void QZ_NewHomeSchoolHomeAddressListPageTableViewCell::setDeleteHidden(bool hidden, bool animated)
{
    mDeleteHidden = hidden;
    layoutSubviews(animated);
}

void QZ_NewHomeSchoolHomeAddressListPageTableViewCell::layoutSubviews(bool animated)
{
    // Hidden puts the strip at -40 and the content at 0; shown puts them at 0 and 40, so the two
    // panels stay edge to edge.
    const int stripX = mDeleteHidden ? -kStripWidth : 0;
    const QPoint strip(stripX, 0);
    const QPoint content(stripX + kStripWidth, 0);
    if (!animated) {
        mDeleteView->move(strip);
        mContent->move(content);
        return;
    }
    for (auto [view, to] : {std::pair{mDeleteView, strip}, std::pair{mContent, content}}) {
        // With no start value the slide begins wherever the panel is now. The panel owns the
        // animation, so deleting the row in mid-slide ends it too.
        auto *slide = new QPropertyAnimation(view, "pos", view);
        slide->setObjectName(QStringLiteral("slide"));
        slide->setDuration(kSlideMsecs);
        slide->setEndValue(to);
        slide->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void QZ_NewHomeSchoolHomeAddressListPageTableViewCell::deleteButtonAction()
{
    // The weak pointer is null once the delegate is destroyed, and the cast is null for an object
    // that doesn't list the interface in Q_INTERFACES; either way the press does nothing.
    if (auto *delegate = qobject_cast<HomeAddressListPageCellDelegate *>(mDelegate.data()))
        delegate->homeAddressListPageCellDeleteButtonAction(mRow);
}
