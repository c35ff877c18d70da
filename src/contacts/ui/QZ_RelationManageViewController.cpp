/*
 * Shows the people bound to the current watch, the administrator in the top panel and the others
 * as rows below, and lets a row's buttons hand over the administration or unbind its member. The
 * member reply drives the screen: it is split into mAdminDic_ and mMemberArr_, the selection is
 * dropped, and fillElementsWithData() rebuilds bar button, panel and rows. A row button first
 * selects its row and then asks; the confirmed answer finds the member again through mHandleIndex_
 * and sends the request. After an unbinding the list is requested anew, and after a transfer the
 * screen closes.
 */
#include "QZ_RelationManageViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_RelationManageCell.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketWearerMembers.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"
#include "QZ_ViewStyle.h"
#include "QZ_WatchCapabilities.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <algorithm>

namespace {
constexpr int kTopHeight = 110;
constexpr int kGap = 10;
constexpr int kTableTitleHeight = 36;
constexpr int kWatchSide = 60;

// A wire value that names something: a non-empty text or a number.
bool present(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return !value.toString().isEmpty();
    // canConvert() judges the type and not the value, so the number 0 counts as present. Maps and
    // lists are excluded explicitly.
    return value.isValid() && !value.isNull() && value.canConvert<qlonglong>() && value.typeId() != QMetaType::QVariantMap
           && value.typeId() != QMetaType::QVariantList;
}

// The picture number of a member: its relation picture counted from 1, 1 when absent or odd.
int pictureNumberOf(const QVariantMap &member)
{
    bool ok = false;
    const int index = member.value(QStringLiteral("relationshipPic")).toInt(&ok);
    // 0 gives picture 1 and 98 gives picture 99; -1, 99 or a value that is no number falls back to
    // picture 1.
    return ok && index >= 0 && index < 99 ? index + 1 : 1;
}

QString textOf(const QVariantMap &record, const char *key)
{
    // Only real strings are shown: a number or a missing field gives an empty text instead of a
    // converted one.
    const QVariant value = record.value(QLatin1String(key));
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QColor indexColorOf(int row)
{
    // Rows 0 and 1, whose badges read 2 and 3, share the orange of the administrator's badge; from
    // row 2 on the badge is blue.
    return row < 2 ? QZ_AppColors::kEmphasisOrange : QZ_AppColors::kHighlightBlue;
}

QLabel *styledLabel(QWidget *parent, const QRect &frame, qreal points)
{
    auto *label = new QLabel(parent);
    label->setGeometry(frame);
    label->setFont(QZ_ViewStyle::systemFont(points));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kBodyText.name()));
    return label;
}
} // namespace

QZ_RelationManageViewController::QZ_RelationManageViewController(QWidget *parent) : QZ_BaseViewController(parent)
{
    setObjectName(QStringLiteral("QZ_RelationManageViewController"));
}

QString QZ_RelationManageViewController::imei() const
{
    return mDevice.value(QZ_SocketKeys::kImei).toString();
}

QString QZ_RelationManageViewController::relationPictureName(const QVariantMap &device, int number)
{
    // The watch decides which picture set is used, the number which member of the set. Number 3
    // gives qzadd_relation_3.png for the old heads and qzadd_relation_vq71v64_3.png in the default
    // case. Numbers count from 1, as pictureNumberOf() returns them.
    switch (QZ_SystemConfig::shareSystemConfig()->checkWatchRelationHeadType(device)) {
    case QZ_WatchCapabilities::kRelationHeadMiddle: return QStringLiteral("qzadd_relationnew_%1.png").arg(number);
    case QZ_WatchCapabilities::kRelationHeadOld: return QStringLiteral("qzadd_relation_%1.png").arg(number);
    default: return QStringLiteral("qzadd_relation_vq71v64_%1.png").arg(number);
    }
}

void QZ_RelationManageViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("家庭成员"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#QZ_RelationManageViewController { background: %1; }").arg(QZ_AppColors::kPageBeige.name()));
    mDevice = QZ_GlobalData::shareQZData()->mCurDeviceInfo();
    initSubViews();
    // The order matters: the handlers fill the views, so the views come first, and the request
    // goes out last so that its reply finds a handler.
    hearReplies();
    socketCall_GetTrackerBinds();
}

void QZ_RelationManageViewController::viewWillAppear()
{
    QZ_BaseViewController::viewWillAppear();
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("FM"));
}

void QZ_RelationManageViewController::viewWillDisappear()
{
    QZ_BaseViewController::viewWillDisappear();
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("FM"));
}

// ---- the views -----------------------------------------------------------------------------------

void QZ_RelationManageViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    // The members' list ends where the screen does, below the navigation bar: its last rows
    // scroll into sight rather than lie past the window.
    if (!mBottomView)
        return;
    // In a height of 600 the bottom part starts at 120 and gets 480, of which the list takes 444
    // below its 36 pixel title. Both stop at 0 when the window is shorter than the top panel. The
    // early return above covers a resize that comes before the views are made.
    mBottomView->resize(mBottomView->width(), std::max(0, height() - mBottomView->y()));
    mRelationTableview_->resize(mRelationTableview_->width(), std::max(0, mBottomView->height() - kTableTitleHeight));
}

void QZ_RelationManageViewController::initSubViews()
{
    const QSize screen = QZ_KeyWindow::screenSize();
    const int width = screen.width();

    mTopView_ = new QWidget(this);
    mTopView_->setObjectName(QStringLiteral("mTopView"));
    mTopView_->setAttribute(Qt::WA_StyledBackground);
    mTopView_->setStyleSheet(QStringLiteral("#mTopView { background: white; border: 1px solid %1; }").arg(QZ_AppColors::kLine.name()));
    mTopView_->setGeometry(0, 0, width, kTopHeight);

    mManageIndexLabel = new QLabel(QStringLiteral("1"), mTopView_);
    mManageIndexLabel->setGeometry(12, 20, 20, 44);
    mManageIndexLabel->setAlignment(Qt::AlignCenter);
    mManageIndexLabel->setFont(QZ_ViewStyle::boldSystemFont(14));
    mManageIndexLabel->setStyleSheet(QStringLiteral("color: white; border-radius: 4px; background: %1;").arg(QZ_AppColors::kEmphasisOrange.name()));
    mManagePotraitImgview_ = new QLabel(mTopView_);
    mManagePotraitImgview_->setObjectName(QStringLiteral("mManagePotraitImgview"));
    mManagePotraitImgview_->setGeometry(40, 20, 44, 44);
    mManagePotraitImgview_->setScaledContents(true);
    mManagePotraitImgview_->setStyleSheet(QStringLiteral("background: transparent; border: 1px solid %1;").arg(QZ_AppColors::kLine.name()));
    // On a width of 320 this is 124: the texts end at 220, 20 pixels before the watch picture at
    // 240.
    const int textWidth = width - 96 - kWatchSide - 40;
    mManageNameLabel_ = styledLabel(mTopView_, QRect(96, 20, textWidth, 22), 16);
    mManagePhoneLabel_ = styledLabel(mTopView_, QRect(96, 44, textWidth, 20), 14);
    mManageTitleLabel = new QLabel(QZ_Localizable::text("管理员"), mTopView_);
    mManageTitleLabel->setGeometry(96, 72, 64, 24);
    mManageTitleLabel->setAlignment(Qt::AlignCenter);
    mManageTitleLabel->setFont(QZ_ViewStyle::systemFont(12));
    mManageTitleLabel->setStyleSheet(QStringLiteral("color: white; border-radius: 12px; background: %1;").arg(QZ_AppColors::kEmphasisOrange.name()));

    mWatchImgview_ = new QLabel(mTopView_);
    mWatchImgview_->setObjectName(QStringLiteral("mWatchImgview"));
    mWatchImgview_->setGeometry(width - kWatchSide - 20, 12, kWatchSide, kWatchSide);
    mWatchImgview_->setScaledContents(true);
    mWatchImgview_->setStyleSheet(QStringLiteral("border-radius: %1px;").arg(kWatchSide / 2));
    mWatchNameLabel_ = new QLabel(mTopView_);
    mWatchNameLabel_->setObjectName(QStringLiteral("mWatchNameLabel"));
    mWatchNameLabel_->setGeometry(width - kWatchSide - 20, 78, kWatchSide, 20);
    mWatchNameLabel_->setAlignment(Qt::AlignCenter);
    mWatchNameLabel_->setFont(QZ_ViewStyle::systemFont(12));
    mWatchNameLabel_->setStyleSheet(QStringLiteral("color: white; border-radius: 10px; background: %1;").arg(QZ_AppColors::kHighlightBlue.name()));

    mBottomView = new QWidget(this);
    mBottomView->setObjectName(QStringLiteral("mBottomView"));
    mBottomView->setAttribute(Qt::WA_StyledBackground);
    mBottomView->setStyleSheet(QStringLiteral("#mBottomView { background: white; }"));
    const int bottomTop = kTopHeight + kGap;
    mBottomView->setGeometry(0, bottomTop, width, std::max(0, height() - bottomTop));
    mTableTitleLabel = new QLabel(QStringLiteral("    %1").arg(QZ_Localizable::text("其他家庭成员")), mBottomView);
    mTableTitleLabel->setGeometry(0, 0, width, kTableTitleHeight);
    mTableTitleLabel->setFont(QZ_ViewStyle::systemFont(14));
    mTableTitleLabel->setStyleSheet(
        QStringLiteral("color: %1; background: transparent; border: 1px solid %2;").arg(QZ_AppColors::kBodyText.name(), QZ_AppColors::kLine.name()));

    mRelationTableview_ = new QScrollArea(mBottomView);
    mRelationTableview_->setObjectName(QStringLiteral("mRelationTableview"));
    mRelationTableview_->setFrameShape(QFrame::NoFrame);
    mRelationTableview_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mRelationTableview_->setStyleSheet(QStringLiteral("QScrollArea, #rows { background: transparent; }"));
    mRelationTableview_->setGeometry(0, kTableTitleHeight, width, std::max(0, mBottomView->height() - kTableTitleHeight));
    // Made without a parent because setWidget() hands it to the scroll area, which then owns it.
    // The scroll area does not resize it, so reloadTable() has to set its size.
    mRows = new QWidget;
    mRows->setObjectName(QStringLiteral("rows"));
    mRelationTableview_->setWidget(mRows);
    // No reply has come yet, so this first fill shows the watch, picture 1 for the administrator
    // and an empty list.
    fillElementsWithData();
}

// Rebuilds everything that depends on the watch and its members. It runs once when the views are
// made and again after each successful member reply, and it always leaves editing mode.
void QZ_RelationManageViewController::fillElementsWithData()
{
    // Must come before the bar is emptied, while mEditBtn still points to the button in it. The
    // pointer is dropped afterwards, so a later setEditing() cannot reach a button that has left
    // the bar.
    setEditing(false);
    setRightBarItems({});
    mEditBtn = nullptr;
    // With no member besides the administrator there is nothing to edit, so the bar stays empty
    // and mEditBtn stays null.
    if (!mMemberArr_.isEmpty()) {
        // One button that reads "编辑" and, while editing, "完成".
        mEditBtn = createNaviRightBtnWithSelectedTitleWithSelector(QZ_Localizable::text("编辑"), QZ_Localizable::text("完成"), [this] {
            // The choice goes by mIsEditing_ and not by the checked state, because a checkable
            // button changes that state itself when clicked.
            if (mIsEditing_)
                doneAction();
            else
                editAction();
        });
        mEditBtn->setCheckable(true);
    }

    mManagePotraitImgview_->setPixmap(QZ_ViewStyle::image(relationPictureName(mDevice, pictureNumberOf(mAdminDic_))));
    mManageNameLabel_->setText(textOf(mAdminDic_, "relationshipName"));
    mManagePhoneLabel_->clear();
    if (!mAdminDic_.isEmpty())
        mManagePhoneLabel_->setText(textOf(mAdminDic_, "userMobile"));

    QString watchPicture;
    switch (QZ_SystemConfig::shareSystemConfig()->checkWatchHelpDocType(mDevice)) {
    case QZ_WatchCapabilities::kHelpDocP3704C: watchPicture = QStringLiteral("qzmain_p3704c_p.png"); break;
    case QZ_WatchCapabilities::kHelpDocOld: watchPicture = QStringLiteral("qzmain_watch3_p.png"); break;
    default:
        // Only a watch of neither type above is tested for p3708; what remains gets the
        // qzmain_watch4_p.png picture.
        watchPicture = QZ_WatchCapabilities::watchIsProductIdAndLargerThanVerNumWithWatchInfo(QStringLiteral("p3708"), 0, mDevice)
                           ? QStringLiteral("qzmain_p3708_n.png")
                           : QStringLiteral("qzmain_watch4_p.png");
    }
    mWatchImgview_->setPixmap(QZ_ViewStyle::image(watchPicture));
    const QString name = textOf(mDevice, "wearName");
    mWatchNameLabel_->setText(name);
    // The extra 20 leaves 10 pixels on either side of the centred name, as much as the label's
    // corner radius.
    const int nameWidth = QFontMetrics(mWatchNameLabel_->font()).horizontalAdvance(name) + 20;
    // Kept centred under the picture, and inside the panel.
    const int centre = mWatchImgview_->geometry().center().x();
    // On a panel of 320 the picture's centre is 269, so a name label of 140 would start at 199 and
    // run past the edge; it is held at 320 - 140 = 180. The inner max keeps the upper bound from
    // falling below 0, which std::clamp requires, so a label wider than the panel starts at 0.
    const int x = std::clamp(centre - nameWidth / 2, 0, std::max(0, mTopView_->width() - nameWidth));
    mWatchNameLabel_->setGeometry(x, mWatchNameLabel_->y(), nameWidth, mWatchNameLabel_->height());
    reloadTable();
}

void QZ_RelationManageViewController::reloadTable()
{
    // A row may be redrawn from its own button's signal: the old rows go later.
    for (QWidget *row : mRows->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // deleteLater() takes effect only back in the event loop, so the old rows are hidden at
        // once and do not show among the new ones.
        row->hide();
        row->deleteLater();
    }
    // The stored pointers belong to rows that are about to be deleted. Without this, setEditing()
    // or selectRow() could reach them later.
    mCells.clear();
    const int width = mRelationTableview_->width();
    for (int row = 0; row < mMemberArr_.size(); ++row) {
        auto *cell = new QZ_RelationManageCell(width, mRows);
        cell->move(0, row * QZ_RelationManageCell::kRowHeight);
        // The row number is captured by value. It stays right because mMemberArr_ changes only in
        // the member reply, which then rebuilds all rows with fresh numbers.
        connect(cell->mTransferBtn(), &QPushButton::clicked, this, [this, row] { transferAction(row); });
        connect(cell->mUnbindBtn(), &QPushButton::clicked, this, [this, row] { unbundAction(row); });
        connect(cell, &QZ_RelationManageCell::tapped, this, [this, row] { selectRow(row); });
        mCells << cell;
        fillCell(cell, row);
        // A widget added to a parent that is already visible stays hidden until it is shown.
        cell->show();
    }
    // This size is what the scroll area scrolls over: n members give n row heights, and none gives
    // a height of 0.
    mRows->resize(width, int(mMemberArr_.size()) * QZ_RelationManageCell::kRowHeight);
}

void QZ_RelationManageViewController::fillCell(QZ_RelationManageCell *cell, int row)
{
    const QVariantMap member = mMemberArr_.at(row).toMap();
    // The administrator holds number 1 in the top panel, so row 0 reads 2.
    cell->mIndexLabel()->setText(QString::number(row + 2));
    cell->setIndexColor(indexColorOf(row));
    cell->mNameLabel()->setText(textOf(member, "relationshipName"));
    cell->mPhoneLabel()->setText(textOf(member, "userMobile"));
    cell->mPicImgview()->setPixmap(QZ_ViewStyle::image(relationPictureName(mDevice, pictureNumberOf(member))));
    cell->mTransferBtn()->setProperty("tag", row);
    cell->mUnbindBtn()->setProperty("tag", row);
    // A new row takes the screen's current editing state and selection, so it needs no further
    // call to match the others.
    cell->setIsEditing(mIsEditing_);
    cell->setSelectedLook(row == mHandleIndex_);
}

// ---- editing and selection -----------------------------------------------------------------------

void QZ_RelationManageViewController::editAction()
{
    setEditing(true);
}

void QZ_RelationManageViewController::doneAction()
{
    setEditing(false);
}

// The one place where editing changes: flag, bar button and all rows move together. Rows made
// later read the flag in fillCell().
void QZ_RelationManageViewController::setEditing(bool editing)
{
    mIsEditing_ = editing;
    // Brings the button into line when the change comes from code rather than from a click, as
    // when a new list ends editing. There is no button while the list is empty.
    if (mEditBtn && mEditBtn->isChecked() != editing)
        mEditBtn->setChecked(editing);
    for (QZ_RelationManageCell *cell : std::as_const(mCells))
        cell->setIsEditing(editing);
}

void QZ_RelationManageViewController::selectRow(int row)
{
    cellDisplayWithSelected(true, row);
    // -1 stands for no selection. The same row is skipped, since unmarking it would undo the mark
    // just set; the index is overwritten last because the old one is still needed here.
    if (mHandleIndex_ >= 0 && mHandleIndex_ != row)
        cellDisplayWithSelected(false, mHandleIndex_);
    mHandleIndex_ = row;
}

void QZ_RelationManageViewController::cellDisplayWithSelected(bool selected, int row)
{
    // value() gives null for an index outside the list, so such a row is simply not drawn.
    QZ_RelationManageCell *cell = mCells.value(row);
    if (!cell)
        return;
    cell->setSelectedLook(selected);
    cell->setIndexColor(indexColorOf(row));
}

void QZ_RelationManageViewController::transferAction(int row)
{
    // The alert answers with nothing but a button number, so the row has to be remembered in
    // mHandleIndex_ before it is shown.
    selectRow(row);
    // The answer may come after the screen has been destroyed; the QPointer is then null and the
    // answer is dropped.
    QPointer<QZ_RelationManageViewController> self(this);
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("转让管理员"),
                                      QZ_Localizable::text("转让后,您将不能管理家庭成员,确定转让管理员?"),
                                      {QZ_Localizable::text("取消"), QZ_Localizable::text("确定")}, [self](int button) {
                                          if (self)
                                              self->alertViewClickedButtonAtIndex(kTransferAlertTag, button);
                                      });
}

void QZ_RelationManageViewController::unbundAction(int row)
{
    // Selecting the row tells the later answer which member is meant, and it marks that member
    // behind the alert.
    selectRow(row);
    QPointer<QZ_RelationManageViewController> self(this);
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("解除绑定"),
                                      QZ_Localizable::text("解绑后,该用户将无法查看手表信息,确定解除绑定?"),
                                      {QZ_Localizable::text("取消"), QZ_Localizable::text("确定")}, [self](int button) {
                                          if (self)
                                              self->alertViewClickedButtonAtIndex(kUnbindAlertTag, button);
                                      });
}

QVariantMap QZ_RelationManageViewController::handledMember() const
{
    // Without a selection, or with an index past the end, the result is an empty map, which
    // callers take as "no member".
    return mHandleIndex_ >= 0 && mHandleIndex_ < mMemberArr_.size() ? mMemberArr_.at(mHandleIndex_).toMap() : QVariantMap();
}

void QZ_RelationManageViewController::alertViewClickedButtonAtIndex(int tag, int buttonIndex)
{
    // The member is looked up when the answer arrives, not when the question was asked. If a new
    // list came in between, it has reset the selection to -1, so the confirmation does nothing
    // instead of hitting whoever now stands in that row.
    const QVariantMap member = handledMember();
    // Button 1 is "确定", the second caption given to both alerts; any other answer cancels.
    if (buttonIndex != 1 || member.isEmpty())
        return;
    // A transfer needs only the member's wearerId. Unbinding also needs the id from the nested
    // "member" map, and a missing map simply yields an invalid id, which the request function
    // turns away.
    if (tag == kTransferAlertTag)
        socketCall_ChangeAdmin(member.value(QStringLiteral("wearerId")));
    else if (tag == kUnbindAlertTag)
        socketCall_DeleteMemeberWithMemberId(member.value(QStringLiteral("wearerId")),
                                             member.value(QStringLiteral("member")).toMap().value(QZ_SocketKeys::kId));
}

// ---- requests and replies ------------------------------------------------------------------------

void QZ_RelationManageViewController::showBusy()
{
    mNetHud.hide();
    mNetHud.show();
}

void QZ_RelationManageViewController::socketCall_GetTrackerBinds()
{
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    // The busy sign appears only if the request was accepted; otherwise no reply would come to
    // hide it.
    if (QZ_SocketWearerMembers::packageGetTrackerBindMemberList(imei()))
        showBusy();
}

void QZ_RelationManageViewController::socketCall_ChangeAdmin(const QVariant &wearerId)
{
    // A key missing from the member's map arrives here as an invalid value, so present() stops a
    // request that would name nobody.
    if (imei().isEmpty() || !present(wearerId))
        return;
    if (QZ_SocketWearerMembers::packageTrackerChangeAdminWithNewAdmin(imei(), wearerId))
        showBusy();
}

void QZ_RelationManageViewController::socketCall_DeleteMemeberWithMemberId(const QVariant &wearerId, const QVariant &memberId)
{
    // Both ids are required: with just one of them the request is dropped silently and no busy
    // sign appears.
    if (imei().isEmpty() || !present(wearerId) || !present(memberId))
        return;
    if (QZ_SocketWearerMembers::packageTrackerAdminUnbundDeleteWearIdDeleteMemeberId(imei(), wearerId, memberId))
        showBusy();
}

void QZ_RelationManageViewController::hearReplies()
{
    hearReply(QZ_SocketWearerMembers::kMembersWord, [this](const QZ_ReplyEvent &reply) {
        mNetHud.hide();
        // A failed reply leaves the members, the selection and the editing state as they were.
        if (!reply.succeeded())
            return;
        QVariantList members;
        // The administrator is taken out of the list and goes to the top panel; the others keep
        // the order of the reply, which becomes their row order.
        for (const QVariant &item : reply.para().value(QZ_SocketKeys::kContent).toList()) {
            const QVariantMap member = item.toMap();
            if (member.value(QStringLiteral("isAdmin")).toBool())
                mAdminDic_ = member;
            else
                members << member;
        }
        mMemberArr_ = members;
        // The old index could point to a different member in the new list. It is reset before the
        // rebuild because fillCell() reads it to mark the selected row.
        mHandleIndex_ = -1;
        fillElementsWithData();
    });
    hearReply(QZ_SocketWearerMembers::kChangeAdminWord, [this](const QZ_ReplyEvent &reply) {
        mNetHud.hide();
        // On success the screen goes back after kBackDelayMsecs instead of reloading, as the
        // guardian has just given up managing the members. A failure leaves it open and unchanged.
        if (reply.succeeded())
            QZ_Timing::singleShot(kBackDelayMsecs, this, [this] { naviBackBtnAction(); });
    });
    hearReply(QZ_SocketWearerMembers::kAdminDeleteWord, [this](const QZ_ReplyEvent &reply) {
        mNetHud.hide();
        // The row is not removed here. It disappears when the newly requested list arrives, so the
        // rows keep showing what the server last reported.
        if (reply.succeeded())
            socketCall_GetTrackerBinds();
    });
}

void QZ_RelationManageViewController::handleSocketDisconnect(const QZ_LinkDropped &dropped)
{
    QZ_BaseViewController::handleSocketDisconnect(dropped);
    // A reply lost with the link would never hide the busy sign, so it is hidden here.
    mNetHud.hide();
}
