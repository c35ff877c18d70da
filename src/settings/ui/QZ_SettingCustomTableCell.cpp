#include "QZ_SettingCustomTableCell.h"

#include "QZ_AppColors.h"
#include "QZ_LayoutIntent.h"
#include "QZ_ViewStyle.h"

#include <algorithm>

QZ_SettingCustomTableCell::QZ_SettingCustomTableCell(const QString &reuseIdentifier, QWidget *parent)
    : QZ_SettingTableViewCell(reuseIdentifier, parent)
{
    mPromptView_ = new QWidget(this);
    mPromptView_->resize(40, 50);
    mPortraitImgview_ = new QLabel(mPromptView_);
    mPortraitImgview_->setGeometry(0, 10, 30, 30);
    mRedDot = new QWidget(mPromptView_);
    mRedDot->setGeometry(25, 5, 10, 10);
    mRedDot->setStyleSheet(QStringLiteral("background-color: %1; border-radius: 5px;")
        .arg(QZ_AppColors::kNewsDot.name()));
    mRedDot->setProperty(QZ_LayoutIntent::kOverlayProperty, true); // a badge on the portrait's corner
    mPromptView_->hide();
    layoutParts();
}

void QZ_SettingCustomTableCell::layoutParts()
{
    QZ_SettingTableViewCell::layoutParts();
    // Set up after the base's parts: the first layout runs before the prompt view exists.
    if (mPromptView_)
        mPromptView_->move(width() - 40 - 40, 5);
}

int QZ_SettingCustomTableCell::textsEnd() const
{
    const int end = QZ_SettingTableViewCell::textsEnd();
    return mPromptView_ && mPromptView_->isVisibleTo(this) ? std::min(end, mPromptView_->x()) : end;
}

void QZ_SettingCustomTableCell::setPortrait(const QPixmap &portrait)
{
    mPortraitImgview_->setPixmap(QZ_ViewStyle::roundedPicture(portrait.toImage(), mPortraitImgview_->size(), 4, devicePixelRatioF()));
}
