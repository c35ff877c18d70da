/*
 * Builds one row of fixed height for a given width and paints the mark and the number in one
 * shared colour. The frames are worked out once, in the constructor and without a layout, so
 * resizing the cell later leaves its children where they were.
 */
#include "QZ_FamilyPhoneViewCell.h"

#include "QZ_AppColors.h"
#include "QZ_ViewStyle.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QZ_FamilyPhoneViewCell::QZ_FamilyPhoneViewCell(int width, QWidget *parent)
    : QWidget(parent), mStarLabel_(new QLabel(QStringLiteral("*"), this)), mPhoneFiled_(new QLineEdit(this)),
      mDeleteBtn_(new QPushButton(this))
{
    resize(width, kRowHeight);
    mStarLabel_->setGeometry(30, 15, 40, 20);
    mStarLabel_->setFont(QZ_ViewStyle::boldSystemFont(16));
    mPhoneFiled_->setObjectName(QStringLiteral("mPhoneFiled"));
    mPhoneFiled_->setGeometry(70, 5, width - 70 - 50, 40); // ends where the delete button starts
    mPhoneFiled_->setFont(QZ_ViewStyle::systemFont(14));
    mPhoneFiled_->setInputMethodHints(Qt::ImhDigitsOnly);
    mDeleteBtn_->setObjectName(QStringLiteral("mDeleteBtn"));
    // A 50-wide square flush with the right edge: in a 375-wide row it covers x 325 to 374 and the
    // field x 70 to 324.
    mDeleteBtn_->setGeometry(width - 50, 0, kRowHeight, kRowHeight);
    const QPixmap clear = QZ_ViewStyle::image(QStringLiteral("qzlisten_delete.png"));
    mDeleteBtn_->setIcon(QIcon(clear));
    mDeleteBtn_->setIconSize(clear.size());
    mDeleteBtn_->setFocusPolicy(Qt::NoFocus);
    mDeleteBtn_->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    setSlotColor(QZ_AppColors::kEmphasisOrange);
}

void QZ_FamilyPhoneViewCell::setSlotColor(const QColor &color)
{
    mStarLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    // A new sheet replaces the old one whole, so the border and background rules are repeated with
    // each colour.
    mPhoneFiled_->setStyleSheet(QStringLiteral("QLineEdit { border: none; background: transparent; color: %1; }").arg(color.name()));
}
