/*
 * Edits one extended-number entry: a name, a phone number and a head picked from a grid. The
 * fields are laid out once, the grid is added at the first appearance, and each appearance blocks
 * the fixed heads already taken and fills in the content. The picked head decides the name: a
 * fixed head sets and locks it, another one leaves it open to typing. Saving checks the input
 * against the list, gives the result to the delegate and goes back. The watch, the list and the
 * index must be set before the screen appears, because the grid and the content are worked out
 * from them then.
 */
#include "QZ_EditNewFnsViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_AppColors.h"
#include "QZ_EditNewFnsDelegate.h"
#include "QZ_ExtendedEntryCheck.h"
#include "QZ_ExtendedFamilyList.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_SystemConfig.h"
#include "QZ_TextInputFilter.h"
#include "QZ_ViewStyle.h"
#include "QZ_WatchCapabilities.h"

#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kEntryPanelTop = 15;
constexpr int kEntryFieldRow = 45;
constexpr int kEntryTitleWidth = 90;
constexpr int kEntryHeadTitleHeight = 44;
constexpr int kBottomHeight = 420;
constexpr int kMarkInset = 5;
constexpr int kMarkSide = 24; // a badge in the head's corner, not a cover over it

QLabel *entryTitleLabel(const QString &text, const QRect &frame, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(frame);
    label->setFont(QZ_ViewStyle::systemFont(14));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kBodyText.name()));
    return label;
}

QWidget *entrySepline(const QRect &frame, QWidget *parent)
{
    auto *line = new QWidget(parent);
    // The line is one point high whatever height the frame asks for.
    line->setGeometry(frame.x(), frame.y(), frame.width(), 1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(QZ_AppColors::kContactLine.name()));
    return line;
}

// Turns the configured portrait radius into one for a square of this side. Zero or less gives
// square corners and 100 or more a full circle; values between are used as they are. For a side of
// 60, a setting of 8 gives 8 and a setting of 100 gives 30.
qreal cornerRadius(qreal side)
{
    const float radius = QZ_SystemConfig::shareSystemConfig()->mGuardianPortraitRadius;
    if (radius <= 0)
        return 0;
    return radius >= 100 ? side / 2 : radius;
}
} // namespace

QZ_EditNewFnsViewController::QZ_EditNewFnsViewController(QWidget *parent) : QZ_BaseEditViewController(parent)
{
    setObjectName(QStringLiteral("QZ_EditNewFnsViewController"));
}

void QZ_EditNewFnsViewController::viewDidLoad()
{
    QZ_BaseEditViewController::viewDidLoad();
    initViewElements();
}

void QZ_EditNewFnsViewController::viewWillAppear()
{
    QZ_BaseEditViewController::viewWillAppear();
    // The grid has to come first: initContentWithData searches its buttons for a free head and
    // moves the border, which createHeadBtn makes.
    createHeadBtn();
    initContentWithData();
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("FNE"));
}

void QZ_EditNewFnsViewController::viewWillDisappear()
{
    QZ_BaseEditViewController::viewWillDisappear();
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("FNE"));
}

int QZ_EditNewFnsViewController::nameMaxLen() const
{
    return QZ_SystemConfig::shareSystemConfig()->getRelationNameMaxLen();
}

QString QZ_EditNewFnsViewController::relationName(int head) const
{
    return QZ_GlobalData::shareQZData()->getTrackerCustomRelationWithIndex(mHandleDevice_, head);
}

// ---- building ------------------------------------------------------------------------------------

void QZ_EditNewFnsViewController::initViewElements()
{
    setTitle(QZ_Localizable::text("亲情号码"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#QZ_EditNewFnsViewController, #mTotalView { background: %1; }").arg(QZ_AppColors::kPageBeige.name()));
    createNaviRightBtnWithSelector(QZ_Localizable::text("保存"), [this] { saveAction(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mScrollView = new QScrollArea(this);
    mScrollView->setFrameShape(QFrame::NoFrame);
    mScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(mScrollView);

    const int width = QZ_KeyWindow::screenSize().width();
    mTotalView = new QWidget;
    mTotalView->setObjectName(QStringLiteral("mTotalView"));
    mTopView = new QWidget(mTotalView);
    mTopView->setObjectName(QStringLiteral("mTopView"));
    mTopView->setAttribute(Qt::WA_StyledBackground);
    mTopView->setStyleSheet(QStringLiteral("#mTopView { background: white; border: 1px solid %1; }").arg(QZ_AppColors::kContactLine.name()));
    // Two rows of 45 and the line between them make 91: the name row starts at 0, the line is at
    // 45 and the phone row starts at 46.
    mTopView->setGeometry(0, kEntryPanelTop, width, 2 * kEntryFieldRow + 1);
    const QString fieldStyle = QStringLiteral("QLineEdit { border: none; background: transparent; color: %1; }").arg(QZ_AppColors::kBodyText.name());
    // The captions' column is as wide as the wider caption needs, in any language.
    const QFontMetrics captionMetrics(QZ_ViewStyle::systemFont(14));
    const QString nameCaption = QZ_Localizable::text("联系人", "name field");
    const QString phoneCaption = QZ_Localizable::text("电话号码");
    // The 8 points keep a long caption off its field: one that is 100 wide gets a column of 108,
    // one of 60 keeps the minimum of 90. On a screen 375 wide, a column of 90 puts the fields at
    // 105 with a width of 255, which leaves 15 free on the right.
    const int titleWidth = std::max({kEntryTitleWidth, captionMetrics.horizontalAdvance(nameCaption) + 8,
                                     captionMetrics.horizontalAdvance(phoneCaption) + 8});
    entryTitleLabel(nameCaption, QRect(15, 0, titleWidth, kEntryFieldRow), mTopView);
    mNameField_ = new QLineEdit(mTopView);
    mNameField_->setObjectName(QStringLiteral("mNameField"));
    mNameField_->setGeometry(15 + titleWidth, 0, width - titleWidth - 30, kEntryFieldRow);
    entrySepline(QRect(15, kEntryFieldRow, width - 30, 1), mTopView);
    entryTitleLabel(phoneCaption, QRect(15, kEntryFieldRow + 1, titleWidth, kEntryFieldRow), mTopView);
    mPhoneField_ = new QLineEdit(mTopView);
    mPhoneField_->setObjectName(QStringLiteral("mPhoneField"));
    mPhoneField_->setGeometry(15 + titleWidth, kEntryFieldRow + 1, width - titleWidth - 30, kEntryFieldRow);
    for (QLineEdit *field : {mNameField_, mPhoneField_}) {
        field->setFont(QZ_ViewStyle::systemFont(14));
        field->setStyleSheet(fieldStyle);
        adoptTextField(field);
    }
    mPhoneField_->setInputMethodHints(Qt::ImhDigitsOnly);
    mNameFilter = QZ_TextInputFilter::install(mNameField_, nameMaxLen());
    QZ_TextInputFilter::install(mPhoneField_, kPhoneMaxLen, QZ_TextInputFilter::Characters::DigitsOnly);
    // Only what the guardian types is cut: a name the editor fills in stays whole.
    connect(mNameField_, &QLineEdit::textEdited, mNameFilter, &QZ_TextInputFilter::limitTyped);
    connect(mPhoneField_, &QLineEdit::textEdited, this, [this] { QZ_CommonViewMethod::limitInputWithField(kPhoneMaxLen, mPhoneField_); });

    mBottomView = new QWidget(mTotalView);
    mBottomView->setObjectName(QStringLiteral("mBottomView"));
    mBottomView->setAttribute(Qt::WA_StyledBackground);
    mBottomView->setStyleSheet(QStringLiteral("#mBottomView { background: white; }"));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. The upper panel starts
    // at 15 and is 91 high, so bottom() is 105 and this panel starts at 121. With its 420 points
    // the whole content is 541 high.
    mBottomView->setGeometry(0, mTopView->geometry().bottom() + 1 + kEntryPanelTop, width, kBottomHeight);
    entryTitleLabel(QZ_Localizable::text("联系人头像"), QRect(15, 0, width - 30, kEntryHeadTitleHeight), mBottomView);
    mBottomSepline = entrySepline(QRect(0, kEntryHeadTitleHeight, width, 1), mBottomView);
    mTotalView->resize(width, mBottomView->geometry().bottom() + 1);
}

void QZ_EditNewFnsViewController::createHeadBtn()
{
    // Runs once, although the method is called at each appearance; only the blocking of taken
    // heads below is repeated.
    if (mHeadBtnArr_.isEmpty()) {
        const qreal width = QZ_KeyWindow::screenSize().width();
        const QPoint origin = mBottomSepline->pos();
        // Three heads in a row leave four equal gaps. The same split is used for three rows below
        // the title line, but with at most 20 points a gap, so that spare height stays at the
        // bottom and does not pull the rows apart.
        const qreal gapX = (width - 3 * kHeadSide) / 4;
        const qreal gapY = qMin<qreal>((mBottomView->height() - origin.y() - 3 * kHeadSide) / 4.0, 20);
        const bool newerHeads = QZ_SystemConfig::shareSystemConfig()->checkWatchRelationHeadType(mHandleDevice_)
                                == QZ_WatchCapabilities::kRelationHeadNew;
        const QPixmap forbidPicture = QZ_ViewStyle::image(QStringLiteral("qzadd_forbid.png"));
        // Scaled in device pixels and then given its pixel ratio back: at a ratio of 2 the mark
        // fits into 48 pixels and is drawn within 24 points, so it stays sharp.
        QPixmap forbid = forbidPicture.scaled(QSize(kMarkSide, kMarkSide) * forbidPicture.devicePixelRatio(),
                                              Qt::KeepAspectRatio, Qt::SmoothTransformation);
        forbid.setDevicePixelRatio(forbidPicture.devicePixelRatio());
        for (int head = 0; head < QZ_ExtendedEntryCheck::kHeadCount; ++head) {
            auto *button = new QPushButton(mBottomView);
            button->setObjectName(QStringLiteral("head%1").arg(head));
            button->setProperty("tag", head);
            // The grid fills row by row: head 4 goes to column 1 of row 1, both counted from 0.
            // Adding origin puts the first row below the title line.
            button->setGeometry(int(gapX + origin.x() + (gapX + kHeadSide) * (head % 3)),
                                int(gapY + origin.y() + (gapY + kHeadSide) * (head / 3)), kHeadSide, kHeadSide);
            const QString picture = newerHeads ? QStringLiteral("qzadd_relation_vq71v64_%1.png")
                                               : QStringLiteral("qzadd_relationnew_%1.png");
            // Heads count from 0 and the picture files from 1, so head 0 shows the picture ending
            // in _1.
            button->setIcon(QIcon(QZ_ViewStyle::image(picture.arg(head + 1))));
            button->setIconSize(QSize(kHeadSide - 2, kHeadSide - 2));
            button->setFocusPolicy(Qt::NoFocus);
            button->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: %2px; background: white; }")
                                      .arg(QZ_AppColors::kContactLine.name())
                                      .arg(cornerRadius(kHeadSide)));
            connect(button, &QPushButton::clicked, this, [this, head] { selectOneHead(head); });
            auto *mark = new QLabel(button);
            mark->setPixmap(forbid);
            mark->adjustSize();
            mark->move(kHeadSide - kMarkInset - mark->width(), kMarkInset);
            mark->hide();
            mHeadBtnArr_ << button;
            mForbidMarks << mark;
        }
        mHeadBorderView_ = new QWidget(mBottomView);
        mHeadBorderView_->setObjectName(QStringLiteral("mHeadBorderView"));
        // The border lies on top of the picked head, so without this it would take the clicks
        // meant for that button.
        mHeadBorderView_->setAttribute(Qt::WA_TransparentForMouseEvents);
        mHeadBorderView_->setAttribute(Qt::WA_StyledBackground);
        mHeadBorderView_->setStyleSheet(QStringLiteral("#mHeadBorderView { border: 2px solid %1; border-radius: %2px; background: transparent; }")
                                            .arg(QZ_AppColors::kEmphasisOrange.name())
                                            .arg(cornerRadius(kHeadSide + 4)));
        moveBorderWithSelectIndex(0);
    }
    const QSet<int> taken = QZ_ExtendedEntryCheck(mTotalFnsArr_, mUpdateIndex_).fixedHeadsTaken();
    for (int head : taken)
        setHeadEnabled(head, false);
    // mTotalView was made without a parent; from here on the scroll area owns it. It is handed
    // over with the heads already inside, since a child added to a widget on display stays hidden
    // until it is shown itself. Later appearances pass the same widget again, which changes
    // nothing.
    mScrollView->setWidget(mTotalView);
}

void QZ_EditNewFnsViewController::setHeadEnabled(int head, bool enabled)
{
    mHeadBtnArr_.at(head)->setEnabled(enabled);
    mForbidMarks.at(head)->setVisible(!enabled);
}

bool QZ_EditNewFnsViewController::showsForbidMark(int head) const
{
    // isHidden() reports the mark's own state, whereas isVisible() would also be false while the
    // screen itself is not on show. Before the grid exists the range check gives false.
    return head >= 0 && head < mForbidMarks.size() && !mForbidMarks.at(head)->isHidden();
}

void QZ_EditNewFnsViewController::initContentWithData()
{
    const QZ_ExtendedEntryCheck check(mTotalFnsArr_, mUpdateIndex_);
    if (!check.editsEntry()) {
        // A new entry starts with the first head that is not blocked, which also sets its name and
        // the lock. If none is free, nothing is picked and the fields stay as they are.
        for (QPushButton *button : std::as_const(mHeadBtnArr_)) {
            if (button->isEnabled()) {
                selectOneHead(button->property("tag").toInt());
                return;
            }
        }
        return;
    }
    const QVariantMap entry = check.editedEntry();
    const std::optional<qint64> picId = QZ_ExtendedFamilyList::numberOf(entry.value(QStringLiteral("picId")));
    // A picId that is missing, not a number or outside the grid falls back to head 0, so the index
    // can be used on the button list below.
    mSelectHeadIndex_ = picId && *picId >= 0 && *picId < QZ_ExtendedEntryCheck::kHeadCount ? int(*picId) : 0;
    // The entry's own head has to stay available, even if it was blocked as taken, so that the
    // guardian can return to it after trying another.
    setHeadEnabled(mSelectHeadIndex_, true);
    moveBorderWithSelectIndex(mSelectHeadIndex_);
    const QString name = entry.value(QStringLiteral("name")).toString();
    // selectOneHead is not used here because it would replace the stored name with the relation's.
    // That name serves only when the entry has none.
    mNameFilter->fill(name.isEmpty() ? relationName(mSelectHeadIndex_) : name);
    lockNameUnlessCustom();
    mPhoneField_->setText(entry.value(QStringLiteral("mobile")).toString());
}

void QZ_EditNewFnsViewController::selectOneHead(int head)
{
    if (head < 0 || head >= mHeadBtnArr_.size())
        return;
    mSelectHeadIndex_ = head;
    moveBorderWithSelectIndex(head);
    // Picking a head replaces what is in the name field, a typed name included. The lock comes
    // after mSelectHeadIndex_ is set, since it is worked out from it.
    mNameFilter->fill(relationName(head));
    lockNameUnlessCustom();
}

void QZ_EditNewFnsViewController::lockNameUnlessCustom()
{
    // A fixed relation's entry is named after it.
    mNameField_->setEnabled(mSelectHeadIndex_ >= QZ_ExtendedEntryCheck::kFixedHeads);
}

void QZ_EditNewFnsViewController::moveBorderWithSelectIndex(int head)
{
    if (head >= 0 && head < mHeadBtnArr_.size())
        mHeadBorderView_->setGeometry(mHeadBtnArr_.at(head)->geometry().adjusted(-2, -2, 2, 2));
    mHeadBorderView_->raise();
}

// ---- saving --------------------------------------------------------------------------------------

void QZ_EditNewFnsViewController::saveAction()
{
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    // Typed names are already within the limit; a relation name the editor set is sent whole.
    QZ_CommonViewMethod::limitInputWithField(kPhoneMaxLen, mPhoneField_);
    const QString name = mNameField_->text();
    const QString mobile = mPhoneField_->text();
    const QZ_ExtendedEntryCheck check(mTotalFnsArr_, mUpdateIndex_);
    const QString refusal = check.refusal(name, mobile);
    // An empty text means the entry is accepted. After a refusal the screen stays open with the
    // input untouched.
    if (!refusal.isEmpty()) {
        QZ_Notifier::showPlainAlert(refusal);
        return;
    }
    // The result goes out before the screen is left, with the index it was opened for, so the
    // delegate can tell a new entry from a changed one. If the delegate has gone or is of another
    // kind, the cast gives null and the screen just closes.
    if (auto *delegate = dynamic_cast<QZ_EditNewFnsDelegate *>(mDelegate_.data()))
        delegate->QZ_EditNewFns_FinishWithIndex(check.result(name, mobile, mSelectHeadIndex_), mUpdateIndex_);
    QZ_BaseEditViewController::naviBackBtnAction();
}
