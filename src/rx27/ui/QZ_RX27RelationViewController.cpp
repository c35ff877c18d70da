/*
 * Shows the people related to one device and lets its admin approve, delete or hand over the admin
 * role. The screen works from mHandleDevice_ and mRelationArray_: a query's reply moves the
 * guardian's own entry into the device and header, and the other entries become the rows. A row's
 * button leads through confirm to confirmed, which looks the person up again in the current list
 * before a request goes out. A successful approval or deletion queries the list again and ends
 * editing; a successful transfer leaves the screen.
 */
#include "QZ_RX27RelationViewController.h"

#include "QZLib.h"
#include "QZ_AddBtnTableViewCell.h"
#include "QZ_AppColors.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_RX27DeletedDeviceGuard.h"
#include "QZ_RX27GlobalData.h"
#include "QZ_RX27RelationTableViewCell.h"
#include "QZ_RX27Device.h"
#include "QZ_RX27UiLog.h"
#include "QZ_Reachability.h"
#include "QZ_PeerText.h"
#include "QZ_RecycledRowList.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SecondFamily.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"
#include "QZ_ViewStyle.h"
#include "QZ_AppEvent.h"
#include "QZ_WebImageView.h"

#include <QDebug>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {
constexpr int kEntryKind = 0;
constexpr int kAddKind = 1;

// The entry a confirmation names: a guardian by relation id, a contact by its id.
QZ_RX27Id keyOf(const QZ_RX27RelationEntry &entry, bool contact)
{
    return contact ? entry.id : entry.relationshipId;
}
} // namespace

// Decides a row's look by the first rule that fits: an admin, whatever the type; then a type other
// than 1, which counts as a contact and can only be deleted; then a type 1 member by
// relationshipEnable. A missing type reads as 0, so it gets the contact look without a type icon.
// An empty leftTitle differs from an unset one: fillCell keeps the empty text but replaces an
// unset title with its default.
QZ_RX27RelationViewController::RowLook QZ_RX27RelationViewController::rowLookOf(const QZ_RX27RelationEntry &entry)
{
    const QColor accent = QZ_SystemConfig::shareSystemConfig()->mCustomTextBlueColor;
    RowLook look;
    look.placeholder = QStringLiteral("qz_rx27_binddefault.png");
    look.statusColor = accent;
    const int type = entry.typeOrZero();
    if (type == 1)
        look.typeIcon = QStringLiteral("qz_rx27_fntype_app.png");
    else if (type == 2)
        look.typeIcon = QStringLiteral("qz_rx27_fntype_friend.png");
    else if (type == 3)
        look.typeIcon = QStringLiteral("qz_rx27_fntype_phone.png");
    if (entry.isAdmin) {
        look.badge = QZ_AppColors::kEmphasisOrange;
        look.leftTitle = QString();
        look.status = QZ_Localizable::text("(管理员)");
        look.statusColor = QZ_AppColors::kEmphasisOrange;
        return look;
    }
    if (type != 1) {
        look.badge = QZ_AppColors::kHighlightBlue;
        look.leftTitle = QString();
        look.status = QZ_Localizable::text("(联系人)");
        look.buttons = RowLook::Buttons::DeleteOnly;
        look.placeholder = QStringLiteral("qz_rx27_contactdefault.png");
        return look;
    }
    look.buttons = RowLook::Buttons::LeftAndDelete;
    const std::optional<qint64> enable = entry.relationshipEnable;
    // An empty optional equals none of these numbers, so a missing flag is not taken for 0. With a
    // missing or other value, badge and leftTitle stay unset and fillCell's defaults apply, while
    // the left and delete buttons remain.
    if (enable == 0) {
        look.badge = QZ_AppColors::kIdle;
        look.leftTitle = QZ_Localizable::text("审批");
        look.status = QZ_Localizable::text("(待审核)");
    } else if (enable == 1) {
        look.badge = QZ_AppColors::kHighlightBlue;
        look.leftTitle = QZ_Localizable::text("转让");
        look.status = QZ_Localizable::text("(审核通过)");
    } else if (enable == 2) {
        look.badge = QZ_AppColors::kIdle;
        look.leftTitle = QZ_Localizable::text("无效");
        look.status = QZ_Localizable::text("(无效关系)");
    }
    return look;
}

QZ_RX27RelationViewController::QZ_RX27RelationViewController(QWidget *parent) : QZ_BaseHttpViewController(parent)
{
    setObjectName(QStringLiteral("QZ_RX27RelationViewController"));
}

QString QZ_RX27RelationViewController::imei() const
{
    return device().imei;
}

bool QZ_RX27RelationViewController::isAdmin() const
{
    return device().isAdmin;
}

void QZ_RX27RelationViewController::viewDidLoad()
{
    QZ_BaseHttpViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("联系人"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#QZ_RX27RelationViewController { background: white; }"));
    buildHeader();
    mRelationTableview_ = new QZ_RecycledRowList(this);
    mRelationTableview_->setObjectName(QStringLiteral("mRelationTableview"));
    QZ_RecycledRowList::DataSource source;
    // The callbacks read mRelationArray_ and isAdmin() when they are called, so after either
    // changes the list needs reloadTable to match. Row numbers below the array's size are entries;
    // the one right after is the add row.
    source.rowCount = [this] { return numberOfRows(); };
    source.rowHeight = [this](int row) { return row < mRelationArray_.size() ? kEntryRowHeight : kAddRowHeight; };
    source.kindOf = [this](int row) { return row < mRelationArray_.size() ? kEntryKind : kAddKind; };
    source.makeCell = [this](int kind, QWidget *parent) { return makeCell(kind, parent); };
    source.fillCell = [this](QWidget *cell, int row) { fillCell(cell, row); };
    mRelationTableview_->setDataSource(source);
    // The imei is handed over as a function, so each call gives that of the device held at that
    // moment.
    QZ_RX27DeletedDeviceGuard::install(this, [this] { return imei(); });
    QZ_AppEvent<QZ_SecondFamilyPush>::subscribe(this, [this](const QZ_SecondFamilyPush &push) { rx27ApnsAction(push); });
}

void QZ_RX27RelationViewController::viewWillAppear()
{
    QZ_BaseHttpViewController::viewWillAppear();
    // Runs on each appearance, so coming back from the add or edit screen also refreshes. The
    // header shows what is already known about the device; the rows stay as they were until the
    // reply comes.
    setUpHeader();
    httpCallQueryRelation();
}

void QZ_RX27RelationViewController::buildHeader()
{
    // The whole header is the control that opens the device's details; its texts lie on it.
    mDeviceInfoBtn_ = new QPushButton(this);
    mDeviceInfoBtn_->setObjectName(QStringLiteral("mDeviceInfoBtn"));
    mDeviceInfoBtn_->setFocusPolicy(Qt::NoFocus);
    mDeviceInfoBtn_->setStyleSheet(QStringLiteral("#mDeviceInfoBtn { border: none; border-bottom: 1px solid %1;"
                                                  " background: %2; }"
                                                  " #mDeviceInfoBtn:pressed { background: rgb(230, 227, 200); }")
        .arg(QZ_AppColors::kLine.name(), QZ_AppColors::kPageBeige.name()));
    connect(mDeviceInfoBtn_, &QPushButton::clicked, this, [this] { gotoDeviceInfoAction(); });
    mHeaderView = mDeviceInfoBtn_;

    const auto label = [this](const char *name, qreal points, const QColor &color) {
        auto *view = new QLabel(mHeaderView);
        view->setObjectName(QString::fromLatin1(name));
        view->setFont(QZ_ViewStyle::systemFont(points));
        view->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
        // The texts lie on the button, so without this a press on one of them would not reach it.
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        return view;
    };
    mIndexLabel_ = label("mIndexLabel", 14, Qt::white);
    mIndexLabel_->setFont(QZ_ViewStyle::boldSystemFont(14));
    mIndexLabel_->setText(QStringLiteral("1"));
    mIndexLabel_->setAlignment(Qt::AlignCenter);
    mPortraitImgview_ = label("mPortraitImgview", 12, QZ_AppColors::kBodyText);
    mPortraitImgview_->setScaledContents(true);
    // This replaces the style sheet the helper has just set, so the text colour given there no
    // longer applies to the portrait.
    mPortraitImgview_->setStyleSheet(QStringLiteral("border: 1px solid %1; background: white;")
        .arg(QZ_AppColors::kLine.name()));
    mPortraitImgview_->setPixmap(QZ_ViewStyle::image(QStringLiteral("qz_rx27_binddefault.png")));
    mNameLabel_ = label("mNameLabel", 17, QZ_AppColors::kStrongText);
    mImeiLabel_ = label("mImeiLabel", 13, QZ_AppColors::kBodyText);
    mRelationNameLabel_ = label("mRelationNameLabel", 15, QZ_AppColors::kStrongText);
    mRelationNameLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mRelationStatusLabel_ = label("mRelationStatusLabel", 13, QZ_AppColors::kEmphasisOrange);
    mRelationStatusLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mArrowView = label("mArrowView", 12, QZ_AppColors::kBodyText);
    mArrowView->setScaledContents(true);
    mArrowView->setPixmap(QZ_ViewStyle::image(QStringLiteral("qz_arrow_right.png")));
}

void QZ_RX27RelationViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseHttpViewController::resizeEvent(event);
    // A resize may arrive before viewDidLoad has built anything. The one check covers the list
    // too, since viewDidLoad creates it directly after the header.
    if (!mHeaderView)
        return;
    const int w = width();
    mHeaderView->setGeometry(0, 0, w, kHeaderHeight);
    mIndexLabel_->setGeometry(12, 23, 20, 44);
    mPortraitImgview_->setGeometry(42, 15, 60, 60);
    const int textLeft = 114;
    const int sideWidth = 96;
    // The right-hand column ends 28 points before the edge, leaving room for the arrow. At a width
    // of 375 it starts at 375 - 28 - 96 = 251, so name and imei get 251 - 114 - 6 = 131 points.
    const int sideLeft = w - 28 - sideWidth;
    mNameLabel_->setGeometry(textLeft, 18, sideLeft - textLeft - 6, 26);
    mImeiLabel_->setGeometry(textLeft, 48, sideLeft - textLeft - 6, 22);
    mRelationNameLabel_->setGeometry(sideLeft, 18, sideWidth, 26);
    mRelationStatusLabel_->setGeometry(sideLeft, 48, sideWidth, 22);
    mArrowView->setGeometry(w - 24, kHeaderHeight / 2 - 8, 16, 16);
    mRelationTableview_->setGeometry(0, kHeaderHeight, w, qMax(0, height() - kHeaderHeight));
}

void QZ_RX27RelationViewController::setUpHeader()
{
    // Without an imei the header keeps what it shows, and the edit button is neither added nor
    // removed.
    if (imei().isEmpty())
        return;
    const QZ_RX27Device shown = device();
    mNameLabel_->setText(shown.nickName);
    mImeiLabel_->setText(imei());
    const QColor badge = isAdmin() ? QZ_AppColors::kEmphasisOrange : QZ_AppColors::kHighlightBlue;
    mIndexLabel_->setStyleSheet(QStringLiteral("color: white; border-radius: 4px; background: %1;").arg(badge.name()));
    // Only an admin gets the edit button. This also runs when a reply arrives during editing, so
    // the title follows mIsEditing_, and the handler reads the flag at the click rather than when
    // the button is made.
    if (isAdmin()) {
        mEditBtn_ = createNaviRightBtnWithSelector(mIsEditing_ ? QZ_Localizable::text("完成") : QZ_Localizable::text("编辑"),
                                                   [this] { mIsEditing_ ? doneAction() : editAction(); });
    } else {
        setRightBarItems({});
        mEditBtn_ = nullptr;
    }
    mRelationNameLabel_->setText(shown.relationshipName);
    // The guardian's own state.
    const std::optional<qint64> enable = shown.relationshipEnable;
    // The default stands for 2, a missing flag and any other value. Being admin only changes the
    // text for 1, so an admin whose flag is 0 still reads as waiting for approval.
    const char *status = "无效关系";
    if (enable == 0)
        status = "待审核";
    else if (enable == 1)
        status = isAdmin() ? "管理员" : "审核通过";
    mRelationStatusLabel_->setText(QZ_Localizable::text(status));
    // Without a url the portrait keeps its present picture, which at first is the default one from
    // buildHeader.
    const QString url = QZ_RX27Device::portraitUrl(shown.imgServer, shown.relationshipPicture);
    if (!url.isEmpty())
        QZ_WebImageView::setImageWithURL(mPortraitImgview_, url, QZ_ViewStyle::image(QStringLiteral("qz_rx27_binddefault.png")));
}

int QZ_RX27RelationViewController::numberOfRows() const
{
    const int entries = int(mRelationArray_.size());
    // The add row is there only for an admin and only while the entries are fewer than the limit.
    // With 3 entries, below the limit, an admin has 4 rows and row 3 is the add row; another
    // guardian has 3.
    return entries + (isAdmin() && entries < kMaxEntriesForAdd ? 1 : 0);
}

QWidget *QZ_RX27RelationViewController::cellForRow(int row) const
{
    return mRelationTableview_ ? mRelationTableview_->cellForRow(row) : nullptr;
}

void QZ_RX27RelationViewController::reloadTable()
{
    if (mRelationTableview_)
        mRelationTableview_->reloadData();
}

QWidget *QZ_RX27RelationViewController::makeCell(int kind, QWidget *parent)
{
    if (kind == kAddKind) {
        auto *cell = new QZ_AddBtnTableViewCell(QSize(parent->width(), kAddRowHeight), parent);
        connect(cell->mAddBtn(), &QPushButton::clicked, this, [this] { addAction(); });
        return cell;
    }
    auto *cell = new QZ_RX27RelationTableViewCell(parent->width(), parent);
    // Cells are reused for other rows, so the handlers keep the cell and ask for its row at the
    // click; a negative answer means it shows none and is ignored. They are connected here, once
    // per cell, because connecting in fillCell would add another call with each refill.
    connect(cell->mTransferBtn(), &QPushButton::clicked, this, [this, cell] {
        if (const int row = rowOfSender(cell); row >= 0)
            transferAction(row);
    });
    connect(cell->mUnbindBtn(), &QPushButton::clicked, this, [this, cell] {
        if (const int row = rowOfSender(cell); row >= 0)
            unbundAction(row);
    });
    connect(cell, &QZ_RelationManageCell::tapped, this, [this, cell] {
        if (const int row = rowOfSender(cell); row >= 0)
            didSelectRow(row);
    });
    return cell;
}

int QZ_RX27RelationViewController::rowOfSender(QObject *cell) const
{
    return mRelationTableview_->rowOfCell(qobject_cast<QWidget *>(cell));
}

void QZ_RX27RelationViewController::fillCell(QWidget *widget, int row)
{
    auto *cell = qobject_cast<QZ_RX27RelationTableViewCell *>(widget);
    // The add row ends here: its cell is of another class and its number lies past the entries.
    if (!cell || row >= mRelationArray_.size())
        return;
    const QZ_RX27RelationEntry &entry = mRelationArray_.at(row);
    const RowLook look = rowLookOf(entry);
    // The header's device carries number 1, so row 0 shows 2.
    cell->mIndexLabel()->setText(QString::number(row + 2));
    cell->setIndexColor(look.badge.value_or(QZ_AppColors::kEmphasisOrange));
    QZ_RelationManageCell::setCaption(cell->mLeftTitleLabel(), look.leftTitle.value_or(QZ_Localizable::text("设为管理员")));
    cell->mNameLabel()->setText(QZ_PeerText::forRow(entry.relationshipName));
    cell->mPhoneLabel()->setText(QZ_PeerText::forRow(entry.relationshipMobile));
    cell->mTypeImageview()->setPixmap(look.typeIcon.isEmpty() ? QPixmap() : QZ_ViewStyle::image(look.typeIcon));
    const QPixmap placeholder = QZ_ViewStyle::image(look.placeholder);
    // Called even with an empty url, unlike in setUpHeader, because a reused cell may still hold
    // another person's picture.
    QZ_WebImageView::setImageWithURL(cell->mPicImgview(), QZ_RX27Device::portraitUrl(entry.imgServer, entry.relationshipPicture), placeholder);
    cell->mTransferBtn()->setProperty("tag", row);
    cell->mUnbindBtn()->setProperty("tag", row);
    cell->mStatusLabel()->setStyleSheet(QStringLiteral("color: %1;").arg(look.statusColor.name()));
    // Must follow the name's setText above, since the cell takes the full name from that label.
    cell->setMStatusStr(look.status);
    // A reused cell may still be in the previous row's mode, so each case sets it, outside editing
    // too. The two modes undo each other: setIsEditing clears the delete-only flag, and
    // setMSetOnlyDelete first turns ordinary editing off.
    switch (look.buttons) {
    case RowLook::Buttons::LeftAndDelete:
        cell->setIsEditing(mIsEditing_);
        break;
    case RowLook::Buttons::DeleteOnly:
        cell->setMSetOnlyDelete(mIsEditing_);
        break;
    case RowLook::Buttons::None:
        cell->setIsEditing(false);
        cell->setMSetOnlyDelete(false);
        break;
    }
}

// ---- actions -------------------------------------------------------------------------------------

void QZ_RX27RelationViewController::gotoDeviceInfoAction()
{
    pushScreen(QZ_ScreenFactoryTable::shared().createNamedScreen(
        QStringLiteral("QZ_RX27EditViewController"),
        {{QStringLiteral("device"), mHandleDevice_}, {QStringLiteral("lastVC"), QVariant::fromValue<QObject *>(this)}}));
}

void QZ_RX27RelationViewController::editAction()
{
    mIsEditing_ = true;
    mEditBtn_ = createNaviRightBtnWithSelector(QZ_Localizable::text("完成"), [this] { doneAction(); });
    // The buttons are shown or hidden in fillCell, so the rows change only when they are filled
    // again.
    reloadTable();
}

void QZ_RX27RelationViewController::doneAction()
{
    mIsEditing_ = false;
    // This also runs after a successful approval or deletion, not just from the button, so the
    // admin state is checked again before an edit button is put back.
    if (isAdmin())
        mEditBtn_ = createNaviRightBtnWithSelector(QZ_Localizable::text("编辑"), [this] { editAction(); });
    reloadTable();
}

void QZ_RX27RelationViewController::addAction()
{
    pushScreen(QZ_ScreenFactoryTable::shared().createNamedScreen(QStringLiteral("QZ_RX27AddContactViewController"),
                                                                 {{QStringLiteral("device"), mHandleDevice_}}));
}

void QZ_RX27RelationViewController::didSelectRow(int row)
{
    if (row < 0 || row >= mRelationArray_.size())
        return;
    const QZ_RX27RelationEntry &entry = mRelationArray_.at(row);
    // Only type 3 rows open. They go to the same screen as addAction, but with the entry under
    // "contact" as well; a tap on another type does nothing.
    if (entry.typeOrZero() != 3)
        return;
    pushScreen(QZ_ScreenFactoryTable::shared().createNamedScreen(
        QStringLiteral("QZ_RX27AddContactViewController"),
        {{QStringLiteral("device"), mHandleDevice_}, {QStringLiteral("contact"), entry.toJson().toVariantMap()}}));
}

void QZ_RX27RelationViewController::transferAction(int row)
{
    if (row < 0 || row >= mRelationArray_.size())
        return;
    const QZ_RX27RelationEntry &entry = mRelationArray_.at(row);
    const QString name = entry.relationshipName;
    // The choice matches the left title from rowLookOf: 1 offers the transfer, 0 the approval. For
    // 2, a missing flag or any other value the button does nothing.
    const std::optional<qint64> enable = entry.relationshipEnable;
    if (enable == 1)
        confirm(QZ_Localizable::text("转让管理员"),
                QZ_Localizable::text("转让后,您将不能管理设备,确定转让管理员给\"%@\"吗?").replace(QStringLiteral("%@"), name),
                Action::Transfer, entry);
    else if (enable == 0)
        confirm(QZ_Localizable::text("审批"), QZ_Localizable::text("确定审批\"%@\"吗?").replace(QStringLiteral("%@"), name),
                Action::Approve, entry);
}

void QZ_RX27RelationViewController::unbundAction(int row)
{
    if (row < 0 || row >= mRelationArray_.size())
        return;
    const QZ_RX27RelationEntry &entry = mRelationArray_.at(row);
    // The same split as in rowLookOf: type 1 is a member, deleted by relation id; any other type,
    // a missing one included, is a contact, deleted by its own id.
    confirm(QString(), QZ_Localizable::text("确定删除\"%@\"吗?").replace(QStringLiteral("%@"), entry.relationshipName),
            entry.typeOrZero() == 1 ? Action::DeleteMember : Action::DeleteContact, entry);
}

void QZ_RX27RelationViewController::confirm(const QString &title, const QString &message, Action action,
                                            const QZ_RX27RelationEntry &entry)
{
    // The answer comes later, and a reply may have replaced mRelationArray_ by then. So the
    // person's id is kept, not the row number or the reference, which could by then mean someone
    // else or nothing.
    const QZ_RX27Id key = keyOf(entry, action == Action::DeleteContact);
    // The screen may be closed while the alert is open; the guarded pointer then turns null and
    // the answer is dropped. Button 1 is the second title, the confirming one.
    QPointer<QZ_RX27RelationViewController> self(this);
    QZ_Notifier::instance().showAlert(title, message, {QZ_Localizable::text("取消"), QZ_Localizable::text("确定")},
                                      [self, action, key](int button) {
                                          if (self && button == 1)
                                              self->confirmed(action, key);
                                      });
}

void QZ_RX27RelationViewController::confirmed(Action action, const QZ_RX27Id &key)
{
    // The person asked about, wherever the list has put them since.
    const bool contact = action == Action::DeleteContact;
    const QZ_RX27RelationEntry *found = nullptr;
    for (const QZ_RX27RelationEntry &candidate : std::as_const(mRelationArray_)) {
        // Both the kind and the id must match. Contacts and members are numbered by different
        // fields, so a contact with id 7 must not stand in for a member with relation id 7. An
        // absent key matches nobody, so an entry without an id is never acted on.
        if ((candidate.typeOrZero() != 1) == contact && key.isPresent() && keyOf(candidate, contact) == key) {
            found = &candidate;
            break;
        }
    }
    const std::optional<qint64> enable = found ? found->relationshipEnable : std::nullopt;
    // The question must still make sense: approving needs the flag to be 0 still, a transfer needs
    // 1, and a deletion only needs the person to be listed. If a reload turned 0 into 1 while the
    // alert was open, the approval is dropped with a warning.
    const bool stillFits = found && (action != Action::Approve || enable == 0) && (action != Action::Transfer || enable == 1);
    if (!stillFits) {
        qCWarning(lcRx27Ui).noquote() << "relations: the person confirmed is no longer listed as asked; nothing sent";
        return;
    }
    // A copy, because found points into mRelationArray_ and would dangle if the list were replaced
    // during the call.
    const QZ_RX27RelationEntry entry = *found;
    switch (action) {
    case Action::Approve: httpCallApproveRelation(entry); break;
    case Action::Transfer: httpCallTransferAdmin(entry); break;
    case Action::DeleteMember: httpCallDeleteRelation(entry); break;
    case Action::DeleteContact: httpCallDeleteContact(entry); break;
    }
}

// ---- requests ------------------------------------------------------------------------------------

template <typename Op>
void QZ_RX27RelationViewController::send(const typename Op::Info &info,
                                         void (QZ_RX27RelationViewController::*finished)(const QZ_RX27Call<Op> &))
{
    // The screen is the request's parent and the receiver of its signal, so no handler runs on a
    // destroyed screen.
    auto *request = new QZ_RX27Call<Op>(info, QZ_RX27Request::Feedback::Screen, this);
    connect(request, &QZ_HttpJob::finished, this, [this, finished](QZ_HttpJob *job) {
        // The request is closed before its handler runs, as the handler may start the next one.
        // The handler still reads the job afterwards, so endRequest must not destroy it on the
        // spot.
        endRequest(job);
        (this->*finished)(*QZ_RX27Call<Op>::of(job));
    });
    startRequest(request);
}

QZ_RX27Id QZ_RX27RelationViewController::ownRelationId() const
{
    return device().relationshipId;
}

bool QZ_RX27RelationViewController::hasMemberIds(const QZ_RX27RelationEntry &entry) const
{
    // Shared by approve, delete member and transfer, which name both the other person's relation
    // and the guardian's own. A lost network is told to the user; a missing id is only logged.
    // Either way the caller must send nothing.
    if (!QZ_Reachability::shared()->isReachable()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("网络连接不可用,请检查设置"));
        return false;
    }
    if (!entry.relationshipId.isPresent() || !ownRelationId().isPresent()) {
        qCWarning(lcRx27Ui).noquote() << "relations: a relation without \"relationshipId\"; nothing sent";
        return false;
    }
    return true;
}

void QZ_RX27RelationViewController::httpCallQueryRelation()
{
    // Unlike the member requests, the query does not look at the network first, so this function
    // shows no alert when the screen appears offline.
    if (imei().isEmpty()) {
        qCWarning(lcRx27Ui).noquote() << "relations: a device without \"imei\"; nothing sent";
        return;
    }
    send<QZ_RX27QueryRelations>({imei(), QZLib::shareQZ()->getLoginUidStr()},
                                &QZ_RX27RelationViewController::queryRelationRequestFinished);
}

void QZ_RX27RelationViewController::httpCallApproveRelation(const QZ_RX27RelationEntry &entry)
{
    // The imei is tested first, so with an empty one hasMemberIds is not called and its network
    // alert does not appear.
    if (imei().isEmpty() || !hasMemberIds(entry))
        return;
    send<QZ_RX27ApproveBinding>({imei(), entry.relationshipId, ownRelationId()},
                                &QZ_RX27RelationViewController::approveBindRequestFinished);
}

void QZ_RX27RelationViewController::httpCallDeleteRelation(const QZ_RX27RelationEntry &entry)
{
    if (imei().isEmpty() || !hasMemberIds(entry))
        return;
    send<QZ_RX27DeleteRelation>({imei(), entry.relationshipId, ownRelationId()},
                                &QZ_RX27RelationViewController::deleteBindRequestFinished);
}

void QZ_RX27RelationViewController::httpCallTransferAdmin(const QZ_RX27RelationEntry &entry)
{
    if (imei().isEmpty() || !hasMemberIds(entry))
        return;
    send<QZ_RX27TransferAdmin>({imei(), entry.relationshipId, ownRelationId()},
                               &QZ_RX27RelationViewController::transferAdminRequestFinished);
}

void QZ_RX27RelationViewController::httpCallDeleteContact(const QZ_RX27RelationEntry &entry)
{
    // A contact has no relation to name, so this request carries the login uid and the contact's
    // own id, and hasMemberIds is not asked.
    if (imei().isEmpty() || !entry.id.isPresent()) {
        qCWarning(lcRx27Ui).noquote() << "relations: a contact without \"id\" or a device without \"imei\"; nothing sent";
        return;
    }
    send<QZ_RX27DeleteContact>({imei(), QZLib::shareQZ()->getLoginUidStr(), entry.id},
                               &QZ_RX27RelationViewController::deleteContactRequestFinished);
}

// ---- replies -------------------------------------------------------------------------------------

void QZ_RX27RelationViewController::queryRelationRequestFinished(const QZ_RX27Call<QZ_RX27QueryRelations> &request)
{
    // A failed reply or one without a list leaves the old rows in place; a list that is present
    // but empty clears them.
    if (!request.status().good() || !request.result().list)
        return;
    // Read once before the loop, because the loop changes mHandleDevice_. The test for a value
    // matters: two empty optionals compare equal, so without it an entry lacking a relation id
    // would be taken for the guardian's own.
    const std::optional<qint64> ownId = ownRelationId().integer();
    QList<QZ_RX27RelationEntry> others;
    bool ownSeen = false;
    for (const QZ_RX27RelationEntry &entry : *request.result().list) {
        if (ownId && entry.relationshipId.integer() == ownId && !ownSeen) {
            ownSeen = true;
            // Only the first match is taken out; a repeated one stays among the rows. The device
            // is updated before reloadTable, since numberOfRows asks isAdmin() whether to count
            // the add row.
            mHandleDevice_ = QZ_RX27Device::withOwnEntry(mHandleDevice_, entry.toJson());
            setUpHeader();
            continue;
        }
        others << entry;
    }
    // Sorting by type while keeping the reply's order among equals: types 3, 1, 2, 1 become 1, 1,
    // 2, 3 with the two members in their given order. A missing type counts as 0 and comes first.
    std::stable_sort(others.begin(), others.end(), [](const QZ_RX27RelationEntry &a, const QZ_RX27RelationEntry &b) {
        return a.typeOrZero() < b.typeOrZero();
    });
    mRelationArray_ = others;
    reloadTable();
}

void QZ_RX27RelationViewController::approveBindRequestFinished(const QZ_RX27Call<QZ_RX27ApproveBinding> &request)
{
    if (!request.status().good())
        return;
    const QString msg = request.message();
    QZ_Notifier::showPlainAlert(msg.isEmpty() ? QZ_Localizable::text("审批成功") : msg);
    // The query only starts here. doneAction redraws the old rows outside editing at once, and the
    // reply replaces them later.
    httpCallQueryRelation();
    doneAction();
}

void QZ_RX27RelationViewController::deleteBindRequestFinished(const QZ_RX27Call<QZ_RX27DeleteRelation> &request)
{
    if (request.status().good())
        reloadAfterDelete();
}

void QZ_RX27RelationViewController::deleteContactRequestFinished(const QZ_RX27Call<QZ_RX27DeleteContact> &request)
{
    if (request.status().good())
        reloadAfterDelete();
}

void QZ_RX27RelationViewController::reloadAfterDelete()
{
    httpCallQueryRelation();
    doneAction();
}

void QZ_RX27RelationViewController::transferAdminRequestFinished(const QZ_RX27Call<QZ_RX27TransferAdmin> &request)
{
    if (!request.status().good())
        return;
    const QString msg = request.message();
    QZ_Notifier::showPlainAlert(msg.isEmpty() ? QZ_Localizable::text("转让成功") : msg);
    // The shared data is asked to load its devices again, if it exists. This handler leaves
    // mHandleDevice_ and the rows alone, because the screen goes back by itself after the delay
    // below.
    if (QZ_RX27GlobalData *family = QZ_RX27GlobalData::shareRX27Data())
        family->loadRX27Array();
    QZ_Timing::singleShot(kLeaveAfterTransferMsecs, this, [this] { naviBackBtnAction(); });
}

// A delete push is the guard's (installed with the screen).
void QZ_RX27RelationViewController::rx27ApnsAction(const QZ_SecondFamilyPush &push)
{
    // Pushes of another kind or for another device are ignored; the empty check keeps a push
    // without an imei from matching a device that has none.
    if (push.kind != QZ_SecondFamilyPush::Kind::Auth || push.imei.isEmpty() || push.imei != imei())
        return;
    httpCallQueryRelation();
    // The device is marked as admin and approved at once, without waiting for the query just
    // started. When its reply holds the guardian's own entry, that entry is merged into the device
    // and the header is drawn again.
    if (!isAdmin()) {
        mHandleDevice_ = QZ_RX27Device::approved(QZ_RX27Device::withAdmin(mHandleDevice_, true));
        setUpHeader();
    }
}
