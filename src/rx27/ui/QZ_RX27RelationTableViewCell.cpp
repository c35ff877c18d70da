/*
 * Adds a status text and a type icon to the member row and keeps them clear of the name and the
 * delete strip. Placement runs one way: the strip decides the icon's x, the icon decides where the
 * panel must end, and that bounds name and status. So a change of mode or size calls placeTypeIcon
 * before placeStatus.
 */
#include "QZ_RX27RelationTableViewCell.h"

#include "QZ_AppColors.h"
#include "QZ_Localizable.h"
#include "QZ_ViewStyle.h"

#include <QFontMetrics>
#include <QLabel>

namespace {
constexpr int kPanelWidth = 320;
constexpr int kIconGap = 4;
} // namespace

QZ_RX27RelationTableViewCell::QZ_RX27RelationTableViewCell(int contentWidth, QWidget *parent)
    : QZ_RelationManageCell(contentWidth, parent), mStatusLabel_(new QLabel(mMiddelView())), mTypeImageview_(new QLabel(this))
{
    setObjectName(QStringLiteral("QZ_RelationManageCell"));
    mStatusLabel_->setObjectName(QStringLiteral("mStatusLabel"));
    mStatusLabel_->setFont(QZ_ViewStyle::systemFont(12));
    mStatusLabel_->hide();
    mTypeImageview_->setObjectName(QStringLiteral("mTypeImageview"));
    mTypeImageview_->resize(kTypeIconSide, kTypeIconSide);
    mTypeImageview_->setScaledContents(true);
    mTypeImageview_->setAttribute(Qt::WA_TransparentForMouseEvents);
    mPhoneLabel()->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kBodyText.name()));
    rightTitleLabel()->setText(QZ_Localizable::text("删除"));
    placeTypeIcon();
}

void QZ_RX27RelationTableViewCell::setMStatusStr(const QString &status)
{
    mStatusStr_ = status;
    // The full name is read from the label, so the caller must set it first. placeStatus may put a
    // shortened text into the label; mFullName lets a later, wider layout show the whole name
    // again.
    mFullName = mNameLabel()->text();
    placeStatus();
}

void QZ_RX27RelationTableViewCell::setIsEditing(bool editing)
{
    mSetOnlyDelete_ = false;
    QZ_RelationManageCell::setIsEditing(editing);
    placeTypeIcon();
    placeStatus();
}

void QZ_RX27RelationTableViewCell::setMSetOnlyDelete(bool onlyDelete)
{
    // The base version is named explicitly because the override would clear mSetOnlyDelete_ and
    // place icon and status an extra time.
    QZ_RelationManageCell::setIsEditing(false);
    mSetOnlyDelete_ = onlyDelete;
    if (onlyDelete) {
        mRightView()->show();
        mRightView()->raise();
        const int panelWidth = qMin(kPanelWidth, width() - kColumnWidth);
        mMiddelView()->resize(panelWidth, mMiddelView()->height());
        for (QLabel *label : {mNameLabel(), mPhoneLabel()})
            label->resize(qMax(0, panelWidth - label->x()), label->height());
    }
    placeTypeIcon();
    placeStatus();
}

void QZ_RX27RelationTableViewCell::resizeEvent(QResizeEvent *event)
{
    QZ_RelationManageCell::resizeEvent(event);
    mRightView()->move(width() - kColumnWidth, 0);
    placeTypeIcon();
    placeStatus();
}

void QZ_RX27RelationTableViewCell::placeTypeIcon()
{
    const QWidget *strip = mRightView();
    // isHidden gives the strip's own state even while the row itself is not on screen yet. The
    // icon stands against the left edge of a shown strip, or in the middle of the column a hidden
    // one leaves free.
    const int x = !strip->isHidden() ? strip->x() - kTypeIconSide : strip->x() + (kColumnWidth - kTypeIconSide) / 2;
    mTypeImageview_->move(x, height() / 2 - 11);
    mTypeImageview_->raise();
    // The panel ends where the icon begins.
    QWidget *panel = mMiddelView();
    if (panel->geometry().right() >= x) {
        panel->resize(qMax(0, x - panel->x()), panel->height());
        for (QLabel *label : {mNameLabel(), mPhoneLabel()})
            label->resize(qMax(0, panel->width() - label->x()), label->height());
    }
}

void QZ_RX27RelationTableViewCell::placeStatus()
{
    QLabel *name = mNameLabel();
    // Name and status end before the type icon, in the panel's own coordinates.
    const int right = qMin(mMiddelView()->width(), mTypeImageview_->x() - mMiddelView()->x() - kIconGap);
    const QString fullName = mFullName;
    const QFontMetrics nameMetrics(name->font());
    if (mStatusStr_.isEmpty()) {
        mStatusLabel_->hide();
        name->setText(fullName);
        name->resize(qMax(0, right - name->x()), name->height());
        return;
    }
    const int statusWidth = qMin(kStatusWidth, QFontMetrics(mStatusLabel_->font()).horizontalAdvance(mStatusStr_) + 2);
    // The status is served first and the name gets the rest. With right 200, name x 10 and a
    // status 50 wide, room is 200 - 10 - 10 - 50 = 130: a name needing 62 keeps 62 and the status
    // starts at 82; one needing 152 is cut to 130 and the status starts at 150.
    const int room = qMax(0, right - name->x() - kStatusGap - statusWidth);
    const int nameWidth = qMin(room, nameMetrics.horizontalAdvance(fullName) + 2);
    name->setText(nameMetrics.horizontalAdvance(fullName) + 2 > room ? nameMetrics.elidedText(fullName, Qt::ElideRight, room)
                                                                     : fullName);
    name->resize(nameWidth, name->height());
    mStatusLabel_->setText(mStatusStr_);
    mStatusLabel_->setGeometry(name->x() + nameWidth + kStatusGap, name->y(), qMin(kStatusWidth, qMax(0, right - name->x() - nameWidth - kStatusGap)),
                               name->height());
    mStatusLabel_->show();
}
