/*
 * Builds a member row out of three side-by-side panels at hand-set pixel positions, with no layout
 * manager. The constructor makes the parts once and ends by calling setSelectedLook and
 * setIsEditing, so the starting colours, transfer icon and panel places come from the same code as
 * later changes. After that setIsEditing shows, hides and moves panels, while setSelectedLook and
 * setIndexColor restyle them.
 */
#include "QZ_RelationManageCell.h"

#include "QZ_AppColors.h"
#include "QZ_Localizable.h"
#include "QZ_ViewStyle.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kPanelWidth = 320;
// The button's bottom padding and the caption's height are both 64 - 36 = 28 pixels, so the icon
// keeps to the 36 pixels above the text.
constexpr int kCaptionTop = 36;
constexpr int kCaptionPoints = 11;
constexpr int kSmallestCaptionPoints = 11;
constexpr int kCaptionInset = 2;
// The column's icon stands above its caption.
const QString kColumnButtonStyle = QStringLiteral("QPushButton { border: none; background: transparent; padding-bottom: %1px; }")
                                       .arg(QZ_RelationManageCell::kRowHeight - kCaptionTop);

// The rule is bound to the view's object name, so the colour does not spread to the labels and
// buttons inside. The view must have its name before the call, or the selector matches nothing.
void setBackground(QWidget *view, const QColor &color)
{
    view->setAttribute(Qt::WA_StyledBackground);
    view->setStyleSheet(QStringLiteral("#%1 { background: %2; }").arg(view->objectName(), color.name()));
}

// The picture is shown at its own size and is only ever bounded downwards: an 80 x 30 picture on a
// 60 x 64 button gets 60 x 30. The button needs its geometry first, since its size is the limit.
void setIconOf(QPushButton *button, const QString &image)
{
    const QPixmap picture = QZ_ViewStyle::image(image);
    button->setIcon(QIcon(picture));
    button->setIconSize(picture.size().boundedTo(button->size()));
}

// A column's caption under its icon, in type that reads; a longer one (English) takes two lines.
QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setGeometry(0, kCaptionTop, QZ_RelationManageCell::kColumnWidth, QZ_RelationManageCell::kRowHeight - kCaptionTop);
    QZ_RelationManageCell::setCaption(label, text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The caption lies over the column's button as its sibling, so without this a tap on the text
    // would go to the panel behind and never reach the button.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}
} // namespace

QZ_RelationManageCell::QZ_RelationManageCell(int contentWidth, QWidget *parent)
    : QZ_TapRow(parent)
    , mLeftView_(new QWidget(this))
    , mLeftTitleLabel_(nullptr)
    , mTransferBtn_(new QPushButton(mLeftView_))
    , mMiddelView_(new QWidget(this))
    , mIndexLabel_(new QLabel(mMiddelView_))
    , mPicImgview_(new QLabel(mMiddelView_))
    , mNameLabel_(new QLabel(mMiddelView_))
    , mPhoneLabel_(new QLabel(mMiddelView_))
    , mRightView_(new QWidget(this))
    , mUnbindBtn_(new QPushButton(mRightView_))
{
    setObjectName(QStringLiteral("QZ_RelationManageCell"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#QZ_RelationManageCell { background: white; }"));
    resize(contentWidth, kRowHeight);

    mLeftView_->setObjectName(QStringLiteral("mLeftView"));
    mLeftView_->setGeometry(-kColumnWidth, 0, kColumnWidth, kRowHeight);
    mTransferBtn_->setObjectName(QStringLiteral("mTransferBtn"));
    mTransferBtn_->setGeometry(0, 0, kColumnWidth, kRowHeight);
    mTransferBtn_->setFocusPolicy(Qt::NoFocus);
    mTransferBtn_->setStyleSheet(kColumnButtonStyle);
    // Made before setSelectedLook runs below, which styles this label without a null check.
    mLeftTitleLabel_ = caption(QZ_Localizable::text("设为管理员"), mLeftView_);

    mMiddelView_->setObjectName(QStringLiteral("mMiddelView"));
    mMiddelView_->setGeometry(0, 0, kPanelWidth, kRowHeight);
    mIndexLabel_->setGeometry(0, 10, 20, 44);
    mIndexLabel_->setAlignment(Qt::AlignCenter);
    mIndexLabel_->setFont(QZ_ViewStyle::boldSystemFont(14));
    setIndexColor(QZ_AppColors::kEmphasisOrange);
    mPicImgview_->setGeometry(27, 10, 44, 44);
    mPicImgview_->setScaledContents(true);
    mPicImgview_->setStyleSheet(QStringLiteral("border: 1px solid %1;").arg(QZ_AppColors::kLine.name()));
    mPicImgview_->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzadd_relation_vq71v64_1.png")));
    for (QLabel *label : {mNameLabel_, mPhoneLabel_}) {
        label->setFont(QZ_ViewStyle::systemFont(16));
        label->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kCellText.name()));
    }
    // 83 + 237 = 320, the full panel width; setIsEditing works out the same 237 again outside edit
    // mode.
    mNameLabel_->setGeometry(83, 12, 237, 20);
    mPhoneLabel_->setGeometry(83, 32, 237, 20);

    mRightView_->setObjectName(QStringLiteral("mRightView"));
    mRightView_->setGeometry(contentWidth - kColumnWidth, 0, kColumnWidth, kRowHeight);
    mUnbindBtn_->setObjectName(QStringLiteral("mUnbindBtn"));
    mUnbindBtn_->setGeometry(0, 0, kColumnWidth, kRowHeight);
    mUnbindBtn_->setFocusPolicy(Qt::NoFocus);
    mUnbindBtn_->setStyleSheet(kColumnButtonStyle);
    setIconOf(mUnbindBtn_, QStringLiteral("qzlisten_delete.png"));
    mRightTitleLabel_ = caption(QZ_Localizable::text("解绑"), mRightView_);
    mRightTitleLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kCellText.name()));

    setSelectedLook(false);
    setIsEditing(false);
}

void QZ_RelationManageCell::setCaption(QLabel *caption, const QString &text)
{
    // Lines break between words only: a Chinese caption is one word and shrinks to one line
    // rather than leaving its last character alone, cut, on a second.
    QFont font = QZ_ViewStyle::systemFont(kCaptionPoints);
    // Each word is measured alone against 60 - 2 = 58 pixels and the smallest font found wins, so
    // the widest word decides for the whole caption. A text without words keeps the starting font.
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QFont fitting = QZ_ViewStyle::systemFontFitting(word, kColumnWidth - kCaptionInset, kCaptionPoints, kSmallestCaptionPoints);
        if (fitting.pixelSize() < font.pixelSize())
            font = fitting;
    }
    caption->setFont(font);
    caption->setText(text);
}

void QZ_RelationManageCell::setIsEditing(bool editing)
{
    mIsEditing = editing;
    mRightView_->setVisible(editing);
    // Out of edit mode the transfer column is gone, not parked past the row's left edge.
    mLeftView_->setVisible(editing);
    // Must come before the panel is placed, which starts at this column's right edge: 0 + 60 = 60
    // while editing, -60 + 60 = 0 otherwise.
    mLeftView_->move(editing ? 0 : -mLeftView_->width(), 0);
    // While editing, the panel ends where the unbind column starts, so that a long name ends
    // before the column instead of under it.
    const int panelWidth = editing ? qMin(kPanelWidth, width() - 2 * kColumnWidth) : kPanelWidth;
    // In a row 320 wide the editing panel is min(320, 320 - 120) = 200, so it spans 60 to 260,
    // where the unbind column begins. In a row 600 wide it keeps its 320.
    mMiddelView_->setGeometry(mLeftView_->x() + mLeftView_->width(), 0, panelWidth, kRowHeight);
    // The labels keep their left edge and give up width only: 200 - 83 = 117 in that narrow panel.
    // The floor of 0 covers a panel narrower than 83.
    for (QLabel *label : {mNameLabel_, mPhoneLabel_})
        label->resize(qMax(0, panelWidth - label->x()), label->height());
    mRightView_->raise();
}

// Both looks are written out in full, so the call can be repeated or reversed freely; each new
// style sheet replaces the one before it.
void QZ_RelationManageCell::setSelectedLook(bool selected)
{
    setBackground(mMiddelView_, selected ? QZ_AppColors::kPageBeige : Qt::white);
    setBackground(mLeftView_, selected ? QZ_AppColors::kEmphasisOrange : QZ_AppColors::kPageBeige);
    mLeftTitleLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(selected ? QColor(Qt::white).name() : QZ_AppColors::kCellText.name()));
    setIconOf(mTransferBtn_, selected ? QStringLiteral("qzrm_transfer_p.png") : QStringLiteral("qzrm_transfer.png"));
}

// Replaces the label's whole style sheet, which is why the white text and rounded corners are
// repeated along with the new colour.
void QZ_RelationManageCell::setIndexColor(const QColor &color)
{
    mIndexLabel_->setStyleSheet(QStringLiteral("color: white; border-radius: 4px; background: %1;").arg(color.name()));
}

// The panel is a direct child, so its geometry is already in the row's coordinates and follows
// setIsEditing: x = 30 counts normally, but falls in the transfer column while editing.
bool QZ_RelationManageCell::isTapArea(const QPoint &point) const
{
    return mMiddelView_->geometry().contains(point);
}
