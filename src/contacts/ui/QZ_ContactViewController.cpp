/*
 * Shows two lists as one table, contacts first and friends after them, and turns a row back into
 * an entry by that order. Opening the screen fills both lists from the shared cache and asks the
 * server for newer ones; the reply handlers then read the cache again. An edit does not touch the
 * shown lists: its outcome waits in mSavingFnsArr or mSavingBuddyDic until the reply, and only
 * success moves it into the list and back into the cache. Since a reload can come while a pop-up,
 * an alert or a request is open, entries are looked up again by their record, not by a remembered
 * row.
 */
#include "QZ_ContactViewController.h"

#include "QZ_AddBtnTableViewCell.h"
#include "QZ_AddContactViewController.h"
#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_ExtendedFamilyList.h"
#include "QZ_ContactTableViewCell.h"
#include "QZ_GlobalData.h"
#include "QZ_InputBuddyNameView.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_PhoneBookList.h"
#include "QZ_RecycledRowList.h"
#include "QZ_SocketBlueBuddy.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketFamilyNum.h"
#include "QZ_SocketKeys.h"
#include "QZ_ViewStyle.h"
#include "QZ_WebImageView.h"
#include "RVZPromptView.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kEntryKind = 0;
constexpr int kAddKind = 1;

QString text(const QVariantMap &record, const char *key)
{
    return QZ_PhoneBookList::textOf(record, QLatin1String(key));
}
} // namespace

QZ_ContactViewController::QZ_ContactViewController(QWidget *parent) : QZ_BaseViewController(parent)
{
    setObjectName(QStringLiteral("QZ_ContactViewController"));
}

QString QZ_ContactViewController::imei() const
{
    return mHandleDevice_.value(QZ_SocketKeys::kImei).toString();
}

void QZ_ContactViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("联系人"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#QZ_ContactViewController { background: %1; }").arg(QZ_AppColors::kPageBeige.name()));
    if (mHandleDevice_.isEmpty())
        mHandleDevice_ = QZ_GlobalData::shareQZData()->mCurDeviceInfo();
    // The order matters: reloadTable does nothing without a table, and the handlers have to be
    // registered before the query goes out so that its reply finds them. The cached rows stand in
    // until then.
    initTableView();
    hearReplies();
    loadDataFromGlobal();
    socketCall_getCombineContactList();
}

void QZ_ContactViewController::viewWillAppear()
{
    QZ_BaseViewController::viewWillAppear();
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("CN"));
}

void QZ_ContactViewController::viewWillDisappear()
{
    QZ_BaseViewController::viewWillDisappear();
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("CN"));
}

void QZ_ContactViewController::loadDataFromGlobal()
{
    // This method is public and may run before viewDidLoad has settled on a watch. The imei that
    // picks the cache record comes from this map, so the fallback is repeated here.
    if (mHandleDevice_.isEmpty())
        mHandleDevice_ = QZ_GlobalData::shareQZData()->mCurDeviceInfo();
    const QVariant cached = QZ_GlobalData::shareQZData()->queryOneDeviceContactInfo(imei());
    if (cached.typeId() == QMetaType::QVariantMap) {
        const QVariantMap record = cached.toMap();
        mImageServer_ = text(record, "imageServer");
        // Contacts are sorted by number because the rest of the class treats the position as the
        // number: selectRow passes row + 1 on as "no". Friends keep the order of the cache.
        mTotalContactArr_ = QZ_ExtendedFamilyList::sortedByNo(record.value(QStringLiteral("ctts")).toList());
        mBluebuddyArr_ = record.value(QStringLiteral("friends")).toList();
    }
    reloadTable();
}

// ---- the table -----------------------------------------------------------------------------------

int QZ_ContactViewController::rowCount() const
{
    // With 3 contacts and 2 friends this gives 6 rows: 0 to 2 are contacts, 3 and 4 friends, and 5
    // the add row. Once the contacts reach the limit the add row goes, and the last row is an
    // ordinary entry.
    return int(mTotalContactArr_.size() + mBluebuddyArr_.size()) + (hasAddRow() ? 1 : 0);
}

bool QZ_ContactViewController::hasAddRow() const
{
    // Friends do not count toward the watch's room for contacts.
    return mTotalContactArr_.size() < QZ_PhoneBookList::kMaxContacts;
}

QZ_ContactTableViewCell *QZ_ContactViewController::cellForRow(int row) const
{
    return qobject_cast<QZ_ContactTableViewCell *>(mContactTableView_->cellForRow(row));
}

QZ_AddBtnTableViewCell *QZ_ContactViewController::addRow() const
{
    return hasAddRow() ? qobject_cast<QZ_AddBtnTableViewCell *>(mContactTableView_->cellForRow(rowCount() - 1)) : nullptr;
}

void QZ_ContactViewController::initTableView()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mContactTableView_ = new QZ_RecycledRowList(this);
    mContactTableView_->setObjectName(QStringLiteral("mContactTableView"));
    mContactTableView_->setStyleSheet(QStringLiteral("QAbstractScrollArea { background: transparent; }"));
    layout->addWidget(mContactTableView_);
    QZ_RecycledRowList::DataSource source;
    source.rowCount = [this] { return rowCount(); };
    // Both conditions are needed: with a full phone book the last row is a contact or friend and
    // must not get the add row's height and kind. The lists are read at each call, so a change to
    // them has to be followed by reloadTable.
    const auto isAddRow = [this](int row) { return hasAddRow() && row == rowCount() - 1; };
    source.rowHeight = [isAddRow](int row) { return isAddRow(row) ? kAddRowHeight : kRowHeight; };
    source.kindOf = [isAddRow](int row) { return isAddRow(row) ? kAddKind : kEntryKind; };
    source.makeCell = [this](int kind, QWidget *parent) -> QWidget * {
        const int width = QZ_KeyWindow::screenSize().width();
        if (kind == kAddKind) {
            auto *add = new QZ_AddBtnTableViewCell(QSize(width, kAddRowHeight), parent);
            connect(add->mAddBtn(), &QPushButton::clicked, this, [this] { addAction(); });
            return add;
        }
        auto *cell = new QZ_ContactTableViewCell(QSize(width, kRowHeight), parent);
        // A cell is reused for different rows, so the row is asked for when the tap comes instead
        // of being captured when the cell is made. selectRow and deleteAction both ignore a
        // negative row.
        connect(cell, &QZ_NewFnsTableViewCell::tapped, this, [this, cell] { selectRow(mContactTableView_->rowOfCell(cell)); });
        connect(cell->mClearBtn(), &QPushButton::clicked, this, [this, cell] { deleteAction(mContactTableView_->rowOfCell(cell)); });
        return cell;
    };
    source.fillCell = [this](QWidget *cell, int row) { fillCell(cell, row); };
    mContactTableView_->setDataSource(std::move(source));
}

void QZ_ContactViewController::reloadTable()
{
    if (mContactTableView_)
        mContactTableView_->reloadData();
}

void QZ_ContactViewController::fillCell(QWidget *cell, int row) const
{
    // The add row's cell is of another class and needs no filling, so the failed cast ends the
    // work here.
    auto *entry = qobject_cast<QZ_ContactTableViewCell *>(cell);
    if (!entry)
        return;
    // The numbering runs on through both lists: after 3 contacts the first friend is row 3 and
    // shows 4. Rows 0 to 2 get the orange number whichever list they come from.
    entry->mIndexLabel()->setText(QString::number(row + 1));
    entry->setIndexColor(row < 3 ? QZ_AppColors::kEmphasisOrange : QZ_AppColors::kHighlightBlue);
    if (row < mTotalContactArr_.size())
        fillContact(entry, row);
    else
        fillFriend(entry, row);
}

void QZ_ContactViewController::fillContact(QZ_ContactTableViewCell *cell, int row) const
{
    const QVariantMap contact = mTotalContactArr_.at(row).toMap();
    const QString name = text(contact, "name");
    cell->mNameLabel()->setText(name.isEmpty() ? QZ_GlobalData::shareQZData()->getTrackerCustomRelationWithIndex(mHandleDevice_, 6)
                                               : name);
    const QString mobile = text(contact, "mobile");
    const QString shortNumber = text(contact, "familyMobile");
    cell->mPhoneLabel()->setText(!mobile.isEmpty() && !shortNumber.isEmpty() ? QStringLiteral("%1/%2").arg(mobile, shortNumber) : mobile);

    const QString avatar = text(contact, "avatar");
    if (!avatar.isEmpty() && !mImageServer_.isEmpty()) {
        QZ_WebImageView::setImageWithURL(cell->mHeadImgview(), mImageServer_ + avatar);
    } else {
        // The picture files count from 1 and picId from 0, so picId 0 loads the picture ending in
        // _1 and picId 10 the one ending in _11. From 11 up the default contact picture is used. A
        // negative or unreadable picId keeps the picture set here.
        QString picture = QStringLiteral("qzadd_relation_vq71v64_9.png");
        if (const std::optional<qint64> picId = QZ_ExtendedFamilyList::numberOf(contact.value(QStringLiteral("picId")))) {
            if (*picId >= 11)
                picture = QStringLiteral("qzcontact_default.png");
            else if (*picId >= 0)
                picture = QStringLiteral("qzadd_relation_vq71v64_%1.png").arg(*picId + 1);
        }
        // An empty address also stops a picture still on its way for the row this cell showed.
        QZ_WebImageView::setImageWithURL(cell->mHeadImgview(), QString(), QZ_ViewStyle::image(picture));
    }
    // The badge is set on each fill, because the reused cell still has the one of its former row.
    // A source that is not a number counts as 0.
    cell->setMContactType(int(QZ_ExtendedFamilyList::numberOf(contact.value(QStringLiteral("source"))).value_or(0)));
}

void QZ_ContactViewController::fillFriend(QZ_ContactTableViewCell *cell, int row) const
{
    // The contacts come first, so with 3 of them row 4 is friend 1. value() gives an empty record
    // for a position outside the list, which leaves the texts blank where at() would assert.
    const QVariantMap buddy = mBluebuddyArr_.value(row - int(mTotalContactArr_.size())).toMap();
    cell->mNameLabel()->setText(text(buddy, "name"));
    cell->mPhoneLabel()->setText(text(buddy, "friendMobile"));
    const QString pic = text(buddy, "pic");
    // A friend without a picture shows the default head, as one whose picture is on its way.
    const QPixmap head = QZ_ViewStyle::image(QStringLiteral("qz_defaultHead.png"));
    QZ_WebImageView::setImageWithURL(cell->mHeadImgview(), !pic.isEmpty() && !mImageServer_.isEmpty() ? mImageServer_ + pic : QString(),
                                     head);
    cell->setMContactType(0);
}

// ---- contacts ------------------------------------------------------------------------------------

void QZ_ContactViewController::selectRow(int row)
{
    const int contacts = int(mTotalContactArr_.size());
    if (row < 0)
        return;
    if (row < contacts) {
        // The additions go into a copy, so the shown list keeps its record. The number is written
        // from the position: row 4 leaves as no 5, whatever was stored. addAction sends -1, which
        // no row can have, since their numbers start at 1.
        QVariantMap contact = mTotalContactArr_.at(row).toMap();
        if (!mImageServer_.isEmpty())
            contact.insert(QStringLiteral("imageServer"), mImageServer_);
        contact.insert(QStringLiteral("no"), row + 1);
        openEditor(contact);
        return;
    }
    if (row >= contacts + mBluebuddyArr_.size())
        return;
    // A copy of the record is kept, not the row: the list may be reloaded while the pop-up is
    // open, and QZ_InputBuddyNameView_Close uses this record to find the friend again.
    mHandlingBuddy = mBluebuddyArr_.at(row - contacts).toMap();
    if (mInputPopview_)
        mInputPopview_->deleteLater();
    mInputPopview_ = new QZ_InputBuddyNameView;
    connect(mInputPopview_, &QZ_InputBuddyNameView::QZ_InputBuddyNameView_Close, this,
            [this](bool confirmed, const QString &name) { QZ_InputBuddyNameView_Close(confirmed, name); });
    mInputPopview_->popShow(text(mHandlingBuddy, "name"));
}

void QZ_ContactViewController::openEditor(const QVariantMap &contact)
{
    QVariantMap record = contact;
    record.insert(QZ_SocketKeys::kImei, imei());
    auto *editor = new QZ_AddContactViewController;
    editor->initAddContactViewWithDelegateShowPhone(record, this, true);
    pushScreen(editor);
}

void QZ_ContactViewController::addAction()
{
    openEditor({{QStringLiteral("no"), -1}});
}

void QZ_ContactViewController::QZ_AddContact_Info(const QVariantMap &contact)
{
    // The edit is worked into a separate list. The table goes on showing mTotalContactArr_ until
    // the save reply succeeds, so a refused save leaves nothing to undo.
    mSavingFnsArr = QZ_PhoneBookList::withEdited(mTotalContactArr_, contact);
    socketCall_saveContactList();
}

void QZ_ContactViewController::deleteAction(int row)
{
    const int contacts = int(mTotalContactArr_.size());
    if (row < 0 || row >= contacts + mBluebuddyArr_.size())
        return;
    // The answer comes later, maybe after a push reloaded the list: it acts on this entry.
    const bool isFriend = row >= contacts;
    const QVariantMap entry = isFriend ? mBluebuddyArr_.at(row - contacts).toMap() : mTotalContactArr_.at(row).toMap();
    // The alert can outlast this screen. The QPointer turns null when the screen is destroyed, and
    // the answer is then dropped. Button 1 is the second caption, the one that confirms.
    QPointer<QZ_ContactViewController> self(this);
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text("确定删除联系人吗?"),
                                      {QZ_Localizable::text("取消"), QZ_Localizable::text("确定")},
                                      [self, entry, isFriend](int button) {
                                          if (self && button == 1)
                                              self->deleteConfirmed(entry, isFriend);
                                      });
}

void QZ_ContactViewController::deleteConfirmed(const QVariantMap &entry, bool isFriend)
{
    // The entry is looked up again because the lists may have changed while the alert was open;
    // one that has gone sends no request. A friend is removed by a request of its own, a contact
    // by sending the list that remains without it.
    if (isFriend) {
        if (QZ_PhoneBookList::indexOfFriend(mBluebuddyArr_, entry) < 0)
            return;
        mHandlingBuddy = entry;
        socketCall_DeleteBlueBuddy(entry);
        return;
    }
    const int index = QZ_PhoneBookList::indexOfContact(mTotalContactArr_, entry);
    if (index < 0)
        return;
    QVariantList remaining = mTotalContactArr_;
    remaining.removeAt(index);
    mSavingFnsArr = remaining;
    socketCall_saveContactList();
}

// ---- friends -------------------------------------------------------------------------------------

void QZ_ContactViewController::QZ_InputBuddyNameView_Close(bool confirmed, const QString &name)
{
    mInputPopview_ = nullptr;
    // The new name is compared with the friend's present record, not with the one that was tapped.
    // A friend that has gone, or a name left as it was, sends nothing; otherwise the present
    // record goes out, with whatever a reload has changed in it.
    const int index = QZ_PhoneBookList::indexOfFriend(mBluebuddyArr_, mHandlingBuddy);
    if (!confirmed || index < 0 || name == text(mBluebuddyArr_.at(index).toMap(), "name"))
        return;
    socketCall_UpdateBlueBuddy(mBluebuddyArr_.at(index).toMap(), name);
}

// ---- requests ------------------------------------------------------------------------------------

void QZ_ContactViewController::renewNetHud()
{
    mNetHud.show();
}

void QZ_ContactViewController::socketCall_getCombineContactList()
{
    // The wait sign comes up only when the request call reports success, because it takes a reply
    // or a lost link to hide it again. The other requests follow the same rule.
    if (!imei().isEmpty() && QZ_SocketFamilyNum::packageQueryCombineContactList(imei()))
        renewNetHud();
}

void QZ_ContactViewController::socketCall_saveContactList()
{
    // No value means that no save is waiting, while an empty list is a real save: removing the
    // last contact sends an empty "ctts".
    if (!mSavingFnsArr || imei().isEmpty())
        return;
    // The numbered list replaces the waiting one, so what the reply handler later shows and caches
    // is exactly what was sent.
    mSavingFnsArr = QZ_PhoneBookList::numbered(*mSavingFnsArr);
    if (QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true)
        && QZ_SocketFamilyNum::packageSetContactList({{QZ_SocketKeys::kImei, imei()}, {QStringLiteral("ctts"), *mSavingFnsArr}}))
        renewNetHud();
    else
        mSavingFnsArr.reset(); // not sent: no reply will answer it
}

void QZ_ContactViewController::socketCall_DeleteBlueBuddy(const QVariantMap &buddy)
{
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    if (QZ_SocketBlueBuddy::socketDeleteBlueBuddyWithSelfImei(text(buddy, "imei"), imei())) {
        // Forgets a rename that is still out. Its reply then finds an empty record and is ignored,
        // so it cannot write the old friend back or clear mHandlingBuddy, which the removal's
        // reply needs.
        mSavingBuddyDic.clear();
        renewNetHud();
    }
}

void QZ_ContactViewController::socketCall_UpdateBlueBuddy(const QVariantMap &buddy, const QString &name)
{
    QVariantMap renamed = buddy;
    renamed.insert(QStringLiteral("name"), name);
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    if (QZ_SocketBlueBuddy::socketUpdateBlueBuddyWithBuddyInfoWithSelfImei(QVariant(), renamed, imei())) {
        // Added only after the request call, so it is part of the waiting record but not of the
        // request. The reply handler compares it with the imei in the reply.
        renamed.insert(QStringLiteral("selfimei"), imei());
        mSavingBuddyDic = renamed;
        renewNetHud();
    }
}

// ---- replies -------------------------------------------------------------------------------------

void QZ_ContactViewController::savedFriends()
{
    reloadTable();
    // Only the friends have changed here, so an empty QVariant goes in the contacts' place; the
    // contact save passes both lists.
    QZ_GlobalData::shareQZData()->updateOneDeviceContactInfoWithFnsWithBuddyArr(imei(), QVariant(), mBluebuddyArr_);
}

void QZ_ContactViewController::hearReplies()
{
    // Another screen's query reloads this one too, since the cache is the same.
    const auto reloaded = [this](const QZ_ReplyEvent &reply) {
        // Hidden on failure too, or the screen would seem to go on waiting. A failed query leaves
        // the rows as they are.
        mNetHud.hide();
        if (reply.succeeded())
            loadDataFromGlobal();
    };
    hearReply(QZ_SocketFamilyNum::kCombinedContactsWord, reloaded);
    hearReply(QZ_SocketFamilyNum::kContactsWord, reloaded);
    hearReply(QZ_SocketFamilyNum::kSaveContactsWord, [this](const QZ_ReplyEvent &reply) {
        mNetHud.hide();
        // The reply names no watch: it answers this screen's save when one is out.
        const std::optional<QVariantList> saved = std::exchange(mSavingFnsArr, std::nullopt);
        // The waiting list was taken out and cleared in one step above. A refused save is
        // therefore forgotten, and a further reply with this word, such as one to another screen's
        // save, finds nothing to apply.
        if (!saved || !reply.succeeded())
            return;
        RVZPromptView::showInfo(QZ_Localizable::text("设置成功"), Qt::black, QZ_KeyWindow::window(), true, 1.0);
        mTotalContactArr_ = *saved;
        reloadTable();
        QZ_GlobalData::shareQZData()->updateOneDeviceContactInfoWithFnsWithBuddyArr(imei(), mTotalContactArr_, mBluebuddyArr_);
    });
    // Nothing is read from the push itself. It starts a new query, and the lists change when that
    // reply comes.
    const auto askAgain = [this](const QZ_ReplyEvent &) { socketCall_getCombineContactList(); };
    hearReply(QZ_SocketFamilyNum::kContactsPushWord, askAgain);
    hearReply(QZ_SocketBlueBuddy::kPushWord, askAgain);
    hearReply(
        QZ_SocketBlueBuddy::kDeleteWord,
        [this](const QZ_ReplyEvent &reply) {
            // The imei given as the last argument of hearReply is read once, at registration. This
            // check uses the watch the screen has now, which setMHandleDevice may have changed
            // since.
            if (reply.imei() != imei())
                return;
            mNetHud.hide();
            if (!reply.succeeded())
                return;
            // A reload may have taken the friend out already. That is no failure: the removal from
            // the list is skipped and the rest runs as usual.
            const int index = QZ_PhoneBookList::indexOfFriend(mBluebuddyArr_, mHandlingBuddy);
            if (index >= 0)
                mBluebuddyArr_.removeAt(index);
            mHandlingBuddy.clear();
            RVZPromptView::showInfo(QZ_Localizable::text("删除成功"), Qt::black, QZ_KeyWindow::window(), true, 1.0);
            savedFriends();
        },
        imei());
    hearReply(
        QZ_SocketBlueBuddy::kUpdateWord,
        [this](const QZ_ReplyEvent &reply) {
            if (reply.imei() != imei())
                return;
            mNetHud.hide();
            const QVariantMap para = reply.para();
            // Three things have to hold: the server accepted, a rename is still waiting, and the
            // reply's body names the watch it was sent for. A removal sent in the meantime has
            // emptied the waiting record and so fails the second.
            if (!reply.succeeded() || mSavingBuddyDic.isEmpty()
                || para.value(QZ_SocketKeys::kImei).toString() != text(mSavingBuddyDic, "selfimei"))
                return;
            const int index = QZ_PhoneBookList::indexOfFriend(mBluebuddyArr_, mSavingBuddyDic);
            if (index >= 0)
                mBluebuddyArr_[index] = mSavingBuddyDic;
            mSavingBuddyDic.clear();
            mHandlingBuddy.clear();
            const QString message = text(para, "successMsg");
            RVZPromptView::showInfo(message.isEmpty() ? QZ_Localizable::text("保存成功") : message, Qt::black, this, true, 1.0);
            savedFriends();
        },
        imei());
}

void QZ_ContactViewController::handleSocketDisconnect(const QZ_LinkDropped &dropped)
{
    QZ_BaseViewController::handleSocketDisconnect(dropped);
    // After the link drops, the reply that would have hidden the wait sign may not come.
    mNetHud.hide();
}
