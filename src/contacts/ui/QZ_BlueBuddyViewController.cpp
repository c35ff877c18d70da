/*
 * Shows the friends of the current watch and lets the user rename or remove them over the socket.
 * viewDidLoad wires the recycled list and the reply handlers, then asks for the friends; replies
 * change mBuddyArr_ and reloadTable puts it on screen. A rename or removal touches the list only
 * after a successful reply. Until then mSelected remembers the chosen friend and mUpdateDic the
 * rename under way. Friends are found again by record, not by row, because a new query can replace
 * the list in between.
 */
#include "QZ_BlueBuddyViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_BlueBuddyTableViewCell.h"
#include "QZ_BuddyBadge.h"
#include "QZ_GlobalData.h"
#include "QZ_InputBuddyNameView.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_Paths.h"
#include "QZ_PhoneBookList.h"
#include "QZ_RecycledRowList.h"
#include "QZ_SocketBlueBuddy.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_SwipeDeleteRow.h"
#include "QZ_ViewStyle.h"
#include "RVZPromptView.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

QZ_BlueBuddyViewController::QZ_BlueBuddyViewController(QWidget *parent) : QZ_BaseViewController(parent)
{
    setObjectName(QStringLiteral("QZ_BlueBuddyViewController"));
}

QString QZ_BlueBuddyViewController::imei() const
{
    // Read afresh on each call, so it follows the current device rather than the one that was
    // current when the screen opened.
    return QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(QZ_SocketKeys::kImei).toString();
}

void QZ_BlueBuddyViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("小伙伴"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#QZ_BlueBuddyViewController { background: white; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mBuddyTableview_ = new QZ_RecycledRowList(this);
    mBuddyTableview_->setObjectName(QStringLiteral("mBuddyTableview"));
    mBuddyTableview_->setStyleSheet(QStringLiteral("QAbstractScrollArea { background: transparent; }"));
    layout->addWidget(mBuddyTableview_);
    QZ_RecycledRowList::DataSource source;
    source.rowCount = [this] { return int(mBuddyArr_.size()); };
    source.rowHeight = [](int) { return QZ_BlueBuddyTableViewCell::kRowHeight; };
    // One kind for all rows, so a cell made for one row can be reused for another.
    source.kindOf = [](int) { return 0; };
    source.makeCell = [this](int, QWidget *parent) -> QWidget * {
        auto *cell = new QZ_BlueBuddyTableViewCell(QSize(QZ_KeyWindow::screenSize().width(), QZ_BlueBuddyTableViewCell::kRowHeight), parent);
        // The row is asked for at the moment of the tap. A row number captured when the cell was
        // made would be wrong once the cell is reused or a friend is removed.
        connect(cell, &QZ_BlueBuddyTableViewCell::tapped, this, [this, cell] { selectRow(mBuddyTableview_->rowOfCell(cell)); });
        connect(cell->swipe(), &QZ_SwipeDeleteRow::deleteRequested, this, [this, cell] {
            cell->swipe()->conceal();
            removeRow(mBuddyTableview_->rowOfCell(cell));
        });
        return cell;
    };
    source.fillCell = [this](QWidget *cell, int row) { fillCell(static_cast<QZ_BlueBuddyTableViewCell *>(cell), row); };
    mBuddyTableview_->setDataSource(std::move(source));

    mNoFriendsLabel_ = new QLabel(QZ_Localizable::text("还没有小伙伴,快去添加吧!"), this);
    mNoFriendsLabel_->setObjectName(QStringLiteral("mNoFriendsLabel"));
    mNoFriendsLabel_->setAlignment(Qt::AlignCenter);
    mNoFriendsLabel_->setFont(QZ_ViewStyle::systemFont(14));
    mNoFriendsLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kBodyText.name()));
    mNoFriendsLabel_->hide();
    // The handlers are in place before the first query goes out, so its reply cannot be missed.
    hearReplies();
    socketCall_QueryBlueBuddy();
}

void QZ_BlueBuddyViewController::viewWillAppear()
{
    QZ_BaseViewController::viewWillAppear();
    const QSize screen = QZ_KeyWindow::screenSize();
    // Placed by the screen's size, not the widget's: on a screen 667 high the label's top is 333 -
    // 20 - 64 = 249.
    mNoFriendsLabel_->setGeometry(0, screen.height() / 2 - 20 - 64, screen.width(), 20);
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("BF"));
}

void QZ_BlueBuddyViewController::viewWillDisappear()
{
    QZ_BaseViewController::viewWillDisappear();
    // The page name has to match the one given in viewWillAppear for the two calls to form a pair.
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("BF"));
}

QZ_BlueBuddyTableViewCell *QZ_BlueBuddyViewController::cellForRow(int row) const
{
    return qobject_cast<QZ_BlueBuddyTableViewCell *>(mBuddyTableview_->cellForRow(row));
}

void QZ_BlueBuddyViewController::fillCell(QZ_BlueBuddyTableViewCell *cell, int row) const
{
    // value() gives an empty map for a row outside the list, where at() would assert.
    const QVariantMap buddy = mBuddyArr_.value(row).toMap();
    const QString name = QZ_BuddyBadge::nameOf(buddy);
    // A reused cell may still be swiped open from the row it showed before.
    cell->swipe()->conceal();
    cell->mNicknameLabel()->setText(name);
    cell->mAbnameLabel()->setText(QZ_BlueBuddyTableViewCell::badgeLetterOf(name));
    cell->setBadgeColor(QZ_BuddyBadge::colorOf(buddy.value(QZ_SocketKeys::kId)));
}

void QZ_BlueBuddyViewController::reloadTable()
{
    mBuddyTableview_->reloadData();
    // The label follows the list on every reload, including after a failed query, and is raised so
    // that the table does not cover it.
    mNoFriendsLabel_->setVisible(mBuddyArr_.isEmpty());
    mNoFriendsLabel_->raise();
}

// ---- renaming and removing -----------------------------------------------------------------------

void QZ_BlueBuddyViewController::selectRow(int row)
{
    // A negative row, or one past the end after the list has shrunk, is ignored.
    if (row < 0 || row >= mBuddyArr_.size())
        return;
    // A copy of the record, not its row: the list may be replaced while the name is being typed.
    mSelected = mBuddyArr_.at(row).toMap();
    // A popup left from an earlier tap is removed, so the controller keeps track of one at a time.
    if (mInputPopview_)
        mInputPopview_->deleteLater();
    mInputPopview_ = new QZ_InputBuddyNameView;
    connect(mInputPopview_, &QZ_InputBuddyNameView::QZ_InputBuddyNameView_Close, this,
            [this](bool confirmed, const QString &name) { QZ_InputBuddyNameView_Close(confirmed, name); });
    mInputPopview_->popShow(QZ_PhoneBookList::textOf(mSelected, QStringLiteral("name")));
}

void QZ_BlueBuddyViewController::QZ_InputBuddyNameView_Close(bool confirmed, const QString &name)
{
    // Forgotten here so that the next selectRow leaves the closed popup alone.
    mInputPopview_ = nullptr;
    // Looked up in the list as it is now. If the friend disappeared while the popup was open, the
    // index is negative and nothing is sent.
    const int index = QZ_PhoneBookList::indexOfFriend(mBuddyArr_, mSelected);
    if (!confirmed || index < 0)
        return;
    const QVariantMap buddy = mBuddyArr_.at(index).toMap();
    // An unchanged name costs no request.
    if (name != QZ_PhoneBookList::textOf(buddy, QStringLiteral("name")))
        socketCall_UpdateBlueBuddy(buddy, name);
}

void QZ_BlueBuddyViewController::removeRow(int row)
{
    if (row < 0 || row >= mBuddyArr_.size())
        return;
    // Kept for the reply handler, which uses it to find the entry to take out.
    mSelected = mBuddyArr_.at(row).toMap();
    socketCall_DeleteBlueBuddy(mSelected);
}

// ---- requests and replies ------------------------------------------------------------------------

void QZ_BlueBuddyViewController::socketCall_QueryBlueBuddy()
{
    // The indicator appears only if the request really went out, since it is a reply or a dropped
    // link that hides it again.
    if (QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true) && QZ_SocketBlueBuddy::socketQueryBlueBuddy())
        mNetHud.show();
}

void QZ_BlueBuddyViewController::socketCall_UpdateBlueBuddy(const QVariantMap &buddy, const QString &name)
{
    // Works on a copy, so the list keeps the old name if the request is refused or fails.
    QVariantMap renamed = buddy;
    renamed.insert(QStringLiteral("name"), name);
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true)
        || !QZ_SocketBlueBuddy::socketUpdateBlueBuddyWithBuddyInfoWithSelfImei(QVariant(), renamed, imei()))
        return;
    // Added after sending, so it is not in the record given to the request; the reply handler
    // compares it with the imei in the answer.
    renamed.insert(QStringLiteral("selfimei"), imei());
    mUpdateDic = renamed;
    mNetHud.show();
}

void QZ_BlueBuddyViewController::socketCall_DeleteBlueBuddy(const QVariantMap &buddy)
{
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true)
        || !QZ_SocketBlueBuddy::socketDeleteBlueBuddyWithSelfImei(QZ_PhoneBookList::textOf(buddy, QZ_SocketKeys::kImei), imei()))
        return;
    // Drops a rename still waiting for its reply: the update handler ignores a reply when
    // mUpdateDic is empty.
    mUpdateDic.clear();
    mNetHud.show();
}

void QZ_BlueBuddyViewController::hearReplies()
{
    hearReply(QZ_SocketBlueBuddy::kQueryWord, [this](const QZ_ReplyEvent &reply) {
        mNetHud.hide();
        const QVariantMap para = reply.para();
        if (reply.succeeded()) {
            // The reply nests two lists under the same key: the outer "friends" holds one entry
            // per watch, and each entry's own "friends" holds the buddies of that watch.
            for (const QVariant &entry : para.value(QStringLiteral("friends")).toList()) {
                const QVariantMap watch = entry.toMap();
                if (watch.value(QZ_SocketKeys::kImei).toString() != imei())
                    continue;
                const QVariant friends = watch.value(QStringLiteral("friends"));
                // A value that is not a list counts as no friends. If this watch has no entry at
                // all, the loop ends without reaching this line and the former list stays.
                mBuddyArr_ = friends.typeId() == QMetaType::QVariantList ? friends.toList() : QVariantList();
                break;
            }
        }
        reloadTable();
    });
    // What the push carries is not read; it only triggers a new query, whose reply brings the
    // list.
    hearReply(QZ_SocketBlueBuddy::kPushWord, [this](const QZ_ReplyEvent &) { socketCall_QueryBlueBuddy(); });
    hearReply(
        QZ_SocketBlueBuddy::kUpdateWord,
        [this](const QZ_ReplyEvent &reply) {
            mNetHud.hide();
            const QVariantMap para = reply.para();
            // A failed reply, one with no rename pending, or one for another watch changes nothing
            // beyond hiding the indicator.
            if (!reply.succeeded() || mUpdateDic.isEmpty()
                || para.value(QZ_SocketKeys::kImei).toString() != mUpdateDic.value(QStringLiteral("selfimei")).toString())
                return;
            // The position is searched for again because a query reply may have reordered or
            // replaced the list since the request. The whole pending map then takes the entry's
            // place, "selfimei" included.
            const int index = QZ_PhoneBookList::indexOfFriend(mBuddyArr_, mUpdateDic);
            if (index >= 0)
                mBuddyArr_[index] = mUpdateDic;
            mUpdateDic.clear();
            mSelected.clear();
            reloadTable();
            const QString message = QZ_PhoneBookList::textOf(para, QStringLiteral("successMsg"));
            // The server's own message is preferred; the fixed text stands in when it is empty.
            RVZPromptView::showInfo(message.isEmpty() ? QZ_Localizable::text("保存成功") : message, Qt::black, this, true, 1.0);
        },
        imei());
    hearReply(
        QZ_SocketBlueBuddy::kDeleteWord,
        [this](const QZ_ReplyEvent &reply) {
            // Only this watch's removal: another watch's reply says nothing of this list.
            if (reply.imei() != imei())
                return;
            mNetHud.hide();
            if (reply.succeeded()) {
                const int index = QZ_PhoneBookList::indexOfFriend(mBuddyArr_, mSelected);
                if (index >= 0)
                    mBuddyArr_.removeAt(index);
                mSelected.clear();
                RVZPromptView::showInfo(QZ_Localizable::text("删除成功"), Qt::black, QZ_KeyWindow::window(), true, 1.0);
            }
            // Runs after a failure too: refilling the rows brings the table back in line with the
            // unchanged list.
            reloadTable();
        },
        imei());
}

void QZ_BlueBuddyViewController::handleSocketDisconnect(const QZ_LinkDropped &dropped)
{
    QZ_BaseViewController::handleSocketDisconnect(dropped);
    // After a drop the awaited reply may not come, and without this the indicator could stay up.
    mNetHud.hide();
}

QImage QZ_BlueBuddyViewController::imageFromText(const QString &text) const
{
    const qreal ratio = devicePixelRatioF();
    QImage image(qRound(32 * ratio), qRound(32 * ratio), QImage::Format_RGB32);
    // Set before the painter is created, so drawing uses 32 by 32 logical units at any ratio; at a
    // ratio of 2 the image holds 64 by 64 pixels.
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    QPainter painter(&image);
    QFont font = QZ_ViewStyle::systemFont(8);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 10);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, 32, 32), Qt::AlignLeft | Qt::AlignTop, text);
    painter.end();
    const QDir documents(QZ_Paths::documentsFolder());
    // Creates the folder if it is absent, since QImage::save does not create folders.
    documents.mkpath(QStringLiteral("."));
    // The file name is fixed, so each call overwrites the picture of the one before. The image
    // returned is the one in memory, not the JPEG read back.
    image.save(documents.filePath(QStringLiteral("qz_blueBuddy.jpg")), "JPG", 100);
    return image;
}
