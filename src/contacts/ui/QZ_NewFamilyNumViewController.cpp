/*
 * Shows a watch's extended family numbers, lets the user change them locally and sends the whole
 * list only on save. mTotalFnsArr_ is the list on screen, mLoadedFnsArr the state last read from
 * the cache or saved, and a difference between them means unsaved edits. The screen opens from the
 * cache and then queries; a good reply reloads the cache unless there are such edits. A save keeps
 * its list in mSentFnsArr until the reply, and only success writes it to the cache and closes the
 * screen.
 */
#include "QZ_NewFamilyNumViewController.h"

#include "QZ_AddBtnTableViewCell.h"
#include "QZ_AnalyticsService.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_AppColors.h"
#include "QZ_EditNewFnsViewController.h"
#include "QZ_ExtendedFamilyList.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_NewFnsTableViewCell.h"
#include "QZ_Notifier.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketFamilyNum.h"
#include "QZ_SocketKeys.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"
#include "QZ_ViewStyle.h"
#include "QZ_WatchCapabilities.h"
#include "RVZPromptView.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

QZ_NewFamilyNumViewController::QZ_NewFamilyNumViewController(QWidget *parent) : QZ_BaseViewController(parent)
{
    setObjectName(QStringLiteral("QZ_NewFamilyNumViewController"));
}

// Empty when the device map has no such key; both requests test for that and send nothing.
QString QZ_NewFamilyNumViewController::imei() const
{
    return mHandleDevice_.value(QZ_SocketKeys::kImei).toString();
}

// The order matters: the device must be known before loadFromCache asks for its imei, the table
// must exist before reloadTable fills it, and the reply handlers are in place before the delayed
// query can go out.
void QZ_NewFamilyNumViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("亲情号码"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#QZ_NewFamilyNumViewController { background: %1; }").arg(QZ_AppColors::kPageBeige.name()));
    createNaviRightBtnWithSelector(QZ_Localizable::text("保存"), [this] { saveAction(); });
    if (mHandleDevice_.isEmpty())
        mHandleDevice_ = QZ_GlobalData::shareQZData()->mCurDeviceInfo();
    loadFromCache();
    initTableView();
    reloadTable();
    hearReplies();
    QZ_Timing::singleShot(kQueryDelayMsecs, this, [this] { socketCall_getFamilyPhone(); });
}

void QZ_NewFamilyNumViewController::viewWillAppear()
{
    QZ_BaseViewController::viewWillAppear();
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("FN"));
}

void QZ_NewFamilyNumViewController::viewWillDisappear()
{
    QZ_BaseViewController::viewWillDisappear();
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("FN"));
}

// Overwrites both lists, so any edits on screen are lost; the query reply therefore checks
// hasUnsavedEdits before calling it. A watch with nothing cached gives an empty list.
void QZ_NewFamilyNumViewController::loadFromCache()
{
    mTotalFnsArr_ = QZ_ExtendedFamilyList::sortedByNo(
        QZ_GlobalData::shareQZData()->queryOneDeviceFamilyNumWithImei(imei()).toList());
    mLoadedFnsArr = mTotalFnsArr_;
}

bool QZ_NewFamilyNumViewController::hasUnsavedEdits() const
{
    return QZ_ExtendedFamilyList::differ(mLoadedFnsArr, mTotalFnsArr_);
}

// ---- the table -----------------------------------------------------------------------------------

void QZ_NewFamilyNumViewController::initTableView()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mNewFnsTableView_ = new QScrollArea(this);
    mNewFnsTableView_->setObjectName(QStringLiteral("mNewFnsTableView"));
    mNewFnsTableView_->setFrameShape(QFrame::NoFrame);
    mNewFnsTableView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mNewFnsTableView_->setStyleSheet(QStringLiteral("QScrollArea, #rows { background: transparent; }"));
    mRows = new QWidget;
    mRows->setObjectName(QStringLiteral("rows"));
    // The scroll area takes ownership of mRows here. It is not set to resize its widget, so the
    // scroll range follows the size reloadTable gives mRows.
    mNewFnsTableView_->setWidget(mRows);
    layout->addWidget(mNewFnsTableView_);
}

// Rebuilds every row instead of patching single ones. Each connection captures its row index by
// value, and such an index is only right for the list it was built from, so adding, replacing and
// deleting all end here.
void QZ_NewFamilyNumViewController::reloadTable()
{
    // A row may be redrawn from its own button's signal: the old rows go later.
    for (QWidget *row : mRows->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // deleteLater waits for the event loop; until then a visible old row would overlap the new
        // ones.
        row->hide();
        row->deleteLater();
    }
    mCells.clear();
    mAddRow = nullptr;
    const int width = QZ_KeyWindow::screenSize().width();
    int y = 0;
    for (int row = 0; row < mTotalFnsArr_.size(); ++row) {
        auto *cell = new QZ_NewFnsTableViewCell(QSize(width, QZ_NewFnsTableViewCell::kRowHeight), mRows);
        cell->move(0, y);
        fillCell(cell, row);
        connect(cell, &QZ_NewFnsTableViewCell::tapped, this, [this, row] { openEditor(row); });
        const int tag = row + kClearTagBase;
        connect(cell->mClearBtn(), &QPushButton::clicked, this, [this, tag] { deleteAction(tag); });
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly, which is the case on every rebuild after the first display.
        cell->show();
        mCells << cell;
        y += cell->height();
        auto *separator = new QWidget(mRows);
        // Lies on the cell's last pixel line, above the cell because it is created later, and so
        // adds nothing to y.
        separator->setGeometry(0, y - 1, width, 1);
        separator->setStyleSheet(QStringLiteral("background: %1;").arg(QZ_AppColors::kContactLine.name()));
        separator->show();
    }
    // Leaving this row out of a full list is how the user is kept from adding beyond kMaxEntries;
    // mAddRow then stays null.
    if (mTotalFnsArr_.size() < QZ_ExtendedFamilyList::kMaxEntries) {
        mAddRow = new QZ_AddBtnTableViewCell(QSize(width, kAddRowHeight), mRows);
        mAddRow->move(0, y);
        connect(mAddRow->mAddBtn(), &QPushButton::clicked, this, [this] { addAction(); });
        mAddRow->show();
        y += kAddRowHeight;
    }
    mRows->resize(width, y);
}

void QZ_NewFamilyNumViewController::fillCell(QZ_NewFnsTableViewCell *cell, int row) const
{
    const QVariantMap entry = mTotalFnsArr_.at(row).toMap();
    cell->mIndexLabel()->setText(QString::number(row + 1));
    cell->setIndexColor(row < 3 ? QZ_AppColors::kEmphasisOrange : QZ_AppColors::kHighlightBlue);

    cell->mHeadImgview()->clear();
    const std::optional<qint64> head = QZ_ExtendedFamilyList::numberOf(entry.value(QStringLiteral("picId")));
    // The range is checked on the 64-bit value before it is narrowed to int. Picture files count
    // from 1, so picId 8 loads the file ending in _9; a picId that is missing or out of range
    // leaves the picture empty.
    if (head && *head >= 0 && *head < 100) {
        const int picture = int(*head) + 1;
        if (QZ_SystemConfig::shareSystemConfig()->checkWatchRelationHeadType(mHandleDevice_) == QZ_WatchCapabilities::kRelationHeadNew) {
            cell->mHeadImgview()->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzadd_relation_vq71v64_%1.png").arg(picture)));
        } else {
            const QImage image = QZ_ViewStyle::image(QStringLiteral("qzadd_relationnew_%1.png").arg(picture)).toImage();
            if (!image.isNull())
                cell->mHeadImgview()->setPixmap(QPixmap::fromImage(QZ_CommonViewMethod::scaleNewRelationImage(image)));
        }
    }
    const QVariant name = entry.value(QStringLiteral("name"));
    const bool named = name.typeId() == QMetaType::QString && !name.toString().isEmpty();
    // An entry without a usable name shows the relation's name for its head, or for head 0 when
    // picId is no number. Clamping comes before the cast: 4294967296 would otherwise turn into 0
    // and pass for the first relation, while clamped it becomes 100.
    cell->mNameLabel()->setText(named ? name.toString()
                                      : QZ_GlobalData::shareQZData()->getTrackerCustomRelationWithIndex(
                                            mHandleDevice_, head ? int(std::clamp<qint64>(*head, -1, 100)) : 0));
    cell->mPhoneLabel()->clear();
    const QVariant mobile = entry.value(QStringLiteral("mobile"));
    if (mobile.typeId() == QMetaType::QString)
        cell->mPhoneLabel()->setText(mobile.toString());
    // The same value the click handler in reloadTable captures; deleteAction subtracts the base to
    // get the row back.
    cell->mClearBtn()->setProperty("tag", row + kClearTagBase);
}

// ---- local edits ---------------------------------------------------------------------------------

void QZ_NewFamilyNumViewController::openEditor(int updateIndex)
{
    // The editor works on a copy of the list and reports back through
    // QZ_EditNewFns_FinishWithIndex, so leaving it without a result changes nothing here.
    auto *editor = new QZ_EditNewFnsViewController;
    editor->setMTotalFnsArr(mTotalFnsArr_);
    editor->setMDelegate(this);
    editor->setMHandleDevice(mHandleDevice_);
    editor->setMUpdateIndex(updateIndex);
    pushScreen(editor);
}

void QZ_NewFamilyNumViewController::addAction()
{
    openEditor(-1);
}

// With three entries, index 2 replaces the last one, while -1 from addAction matches no entry and
// appends. The change stays local until saveAction.
void QZ_NewFamilyNumViewController::QZ_EditNewFns_FinishWithIndex(const QVariantMap &entry, int index)
{
    if (index >= 0 && index < mTotalFnsArr_.size())
        mTotalFnsArr_[index] = entry;
    else
        mTotalFnsArr_.append(entry);
    reloadTable();
}

void QZ_NewFamilyNumViewController::deleteAction(int tag)
{
    const int index = tag - kClearTagBase;
    if (index < 0 || index >= mTotalFnsArr_.size())
        return;
    mTotalFnsArr_.removeAt(index);
    // The entries behind the removed one have moved up a place, so their numbering is redone
    // before the rows are drawn again.
    mTotalFnsArr_ = QZ_ExtendedFamilyList::renumbered(mTotalFnsArr_);
    reloadTable();
}

// ---- requests and replies ------------------------------------------------------------------------

void QZ_NewFamilyNumViewController::saveAction()
{
    socketCall_setFamilyPhone(QZ_ExtendedFamilyList::forSaving(mTotalFnsArr_));
}

// Without an imei or a link the save ends here and the edits stay on screen.
void QZ_NewFamilyNumViewController::socketCall_setFamilyPhone(const QVariantList &fns)
{
    if (imei().isEmpty() || !QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    if (QZ_SocketFamilyNum::packageNewSetFamilyPhone({{QZ_SocketKeys::kImei, imei()}, {QStringLiteral("fns"), fns}})) {
        // Recorded only once the request has gone out. The reply handler stores this list, not
        // whatever mTotalFnsArr_ holds by then.
        mSentFnsArr = fns;
        mSavePending = true;
        mNetHud.show();
    }
}

void QZ_NewFamilyNumViewController::socketCall_getFamilyPhone()
{
    if (imei().isEmpty())
        return;
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(false)) {
        // Offline, a cached list is still worth showing, so the screen stays open; with nothing to
        // show it closes after a short delay.
        if (mTotalFnsArr_.isEmpty())
            QZ_Timing::singleShot(kCloseDelayMsecs, this, [this] { readyToBack(); });
        return;
    }
    if (QZ_SocketFamilyNum::packageNewQueryFamilyPhone({{QZ_SocketKeys::kImei, imei()}}))
        mNetHud.show();
}

void QZ_NewFamilyNumViewController::hearReplies()
{
    // A push of the list arrives as the query's reply.
    hearReply(QZ_SocketFamilyNum::kQueryFamilyExWord, [this](const QZ_ReplyEvent &reply) {
        mNetHud.hide();
        // A failed query keeps the list on screen, and so does a good one that would wipe out
        // unsaved edits.
        if (!reply.succeeded() || hasUnsavedEdits())
            return;
        loadFromCache();
        reloadTable();
    });
    hearReply(QZ_SocketFamilyNum::kSetFamilyExWord, [this](const QZ_ReplyEvent &reply) {
        mNetHud.hide();
        // The reply names no watch: it answers this screen's save, when one is out.
        if (!mSavePending)
            return;
        mSavePending = false;
        // After a failure neither list has been touched, so the edits still count as unsaved and
        // can be sent again.
        if (!reply.succeeded())
            return;
        const QString message = reply.para().value(QStringLiteral("successMsg")).toString();
        RVZPromptView::showInfo(message.isEmpty() ? QZ_Localizable::text("设置成功") : message, Qt::black, this, true, 1.0);
        // The cache and both lists take the sent state together, so nothing counts as unsaved any
        // more. The delayed close calls readyToBack directly and asks no question.
        QZ_GlobalData::shareQZData()->addOneDeviceFamilyNumWithImei(mSentFnsArr, imei());
        mTotalFnsArr_ = mSentFnsArr;
        mLoadedFnsArr = mSentFnsArr;
        QZ_Timing::singleShot(kCloseDelayMsecs, this, [this] { readyToBack(); });
    });
}

void QZ_NewFamilyNumViewController::handleSocketDisconnect(const QZ_LinkDropped &dropped)
{
    QZ_BaseViewController::handleSocketDisconnect(dropped);
    mNetHud.hide();
    // The save is no longer waited for: a set reply arriving after the drop is ignored, and the
    // edits remain to be saved again.
    mSavePending = false;
}

// ---- leaving -------------------------------------------------------------------------------------

void QZ_NewFamilyNumViewController::naviBackBtnAction()
{
    // Compares with the cache as it is now, not with mLoadedFnsArr, which stays behind when a
    // reply is skipped because of unsaved edits.
    const QVariantList cached = QZ_GlobalData::shareQZData()->queryOneDeviceFamilyNumWithImei(imei()).toList();
    if (!QZ_ExtendedFamilyList::differ(QZ_ExtendedFamilyList::sortedByNo(cached), mTotalFnsArr_)) {
        readyToBack();
        return;
    }
    // Asked also while the link is down: "确定" then shows the network toast and keeps the edits.
    QPointer<QZ_NewFamilyNumViewController> self(this);
    QZ_Notifier::instance().showAlert(QString(), QZ_Localizable::text("是否保存修改?"),
                                      {QZ_Localizable::text("取消"), QZ_Localizable::text("确定")}, [self](int button) {
                                          if (!self)
                                              return;
                                          // Button 1 is "确定": it only starts the save, and the
                                          // screen stays until the reply reports success. Any
                                          // other answer leaves and drops the edits.
                                          if (button == 1)
                                              self->saveAction();
                                          else
                                              self->readyToBack();
                                      });
}

void QZ_NewFamilyNumViewController::readyToBack()
{
    // Names the base class on purpose: a plain call would reach this class's override and could
    // ask the question again.
    QZ_BaseViewController::naviBackBtnAction();
}
