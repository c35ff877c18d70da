/*
 * Shows the family number slots of one watch as editable rows and sends them all together as one
 * S_FN record. mOldPhoneArray holds the slots as last loaded and mNewInputArray_ what the rows
 * hold now; the difference between the two decides whether a reply may reload the rows and whether
 * leaving asks first. The stored numbers are shown on loading, then a Q_FN query on appearing
 * brings newer ones. A save is remembered in mSentNumbers and mSavePending until its reply, which
 * stores the numbers and closes the screen.
 */
#include "QZ_SetFamilyPhoneViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_FamilyPhoneViewCell.h"
#include "QZ_FamilySlots.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketFamilyNum.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_TextInputFilter.h"
#include "QZ_Timing.h"
#include "RVZPromptView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

namespace {
constexpr int kPhoneMaxLen = 20;
} // namespace

QZ_SetFamilyPhoneViewController::QZ_SetFamilyPhoneViewController(QWidget *parent) : QZ_BaseEditViewController(parent)
{
    // The style sheet in viewDidLoad selects the screen by this object name, so the two strings
    // must stay equal.
    setObjectName(QStringLiteral("QZ_SetFamilyPhoneViewController"));
}

QString QZ_SetFamilyPhoneViewController::imei() const
{
    return mHandleDevice_.value(QZ_SocketKeys::kImei).toString();
}

void QZ_SetFamilyPhoneViewController::viewDidLoad()
{
    QZ_BaseEditViewController::viewDidLoad();
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#QZ_SetFamilyPhoneViewController { background: white; }"));
    setTitle(QZ_Localizable::text("亲情号码"));
    createNaviRightBtnWithSelector(QZ_Localizable::text("保存"), [this] { setFamilyPhoneAction(); });
    for (int i = 0; i < QZ_FamilySlots::kSlotCount; ++i)
        mNewInputArray_ << QString();
    mFamilyTableview_ = new QScrollArea(this);
    mFamilyTableview_->setObjectName(QStringLiteral("mFamilyTableview"));
    mFamilyTableview_->setFrameShape(QFrame::NoFrame);
    mFamilyTableview_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mFamilyTableview_->setStyleSheet(QStringLiteral("QScrollArea, #rows { background: transparent; }"));
    mRows = new QWidget;
    mRows->setObjectName(QStringLiteral("rows"));
    mFamilyTableview_->setWidget(mRows);
    // The watch has to be settled before imei() is first used: the stored numbers below are looked
    // up by it, and hearReplies hands its value over once, when it registers.
    if (mHandleDevice_.isEmpty())
        mHandleDevice_ = QZ_GlobalData::shareQZData()->mCurDeviceInfo();
    // Runs after the scroll area and mRows exist, because filling the slots also sets the geometry
    // of the one and puts the rows into the other.
    fillFieldWithPhones(QZ_GlobalData::shareQZData()->queryOneDeviceFamilyNumWithImei(imei()).toList());
    hearReplies();
}

void QZ_SetFamilyPhoneViewController::viewDidAppear()
{
    QZ_BaseEditViewController::viewDidAppear();
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("FN"));
    socketCall_getFamilyPhone();
}

void QZ_SetFamilyPhoneViewController::viewWillDisappear()
{
    QZ_BaseEditViewController::viewWillDisappear();
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("FN"));
}

// ---- the slots -----------------------------------------------------------------------------------

void QZ_SetFamilyPhoneViewController::fillFieldWithPhones(const QVariantList &list)
{
    // Both arrays are set from the same list, so a reload starts with no unsaved edit. Whatever
    // was typed before is lost, which is why the reply handler asks hasChangePhoneNum first.
    mOldPhoneArray = QZ_FamilySlots::slotsFrom(list);
    mNewInputArray_ = QZ_FamilySlots::mobilesOf(mOldPhoneArray);
    modifyViewsFrame();
    reloadTable();
}

void QZ_SetFamilyPhoneViewController::reloadTable()
{
    // A row may be redrawn from its own button's signal: the old rows go later.
    for (QWidget *cell : std::as_const(mCells)) {
        // Hidden at once, since deleteLater waits for the event loop and the old row would
        // otherwise stay visible beside its replacement.
        cell->hide();
        cell->deleteLater();
    }
    mCells.clear();
    const int width = QZ_KeyWindow::screenSize().width();
    for (int row = 0; row < mNewInputArray_.size(); ++row) {
        auto *cell = new QZ_FamilyPhoneViewCell(width, mRows);
        cell->move(0, row * QZ_FamilyPhoneViewCell::kRowHeight);
        cell->mStarLabel()->setText(QStringLiteral("*%1").arg(row + 1));
        // Rows 0 to 2, labelled *1 to *3, are orange; the later ones are blue.
        cell->setSlotColor(row <= 2 ? QZ_AppColors::kEmphasisOrange : QZ_AppColors::kActionBlue);
        QLineEdit *field = cell->mPhoneFiled();
        field->setText(mNewInputArray_.at(row));
        // The tag carries the row to textFieldDidEndEditing: row 2 becomes 3002 and is turned back
        // by taking off kFieldTagBase. The delete buttons do the same from 6000.
        field->setProperty("tag", row + kFieldTagBase);
        QZ_TextInputFilter::install(field, kPhoneMaxLen, QZ_TextInputFilter::Characters::DigitsOnly);
        adoptTextField(field);
        // Typed numbers count as edits at once, so that a push never replaces them.
        connect(field, &QLineEdit::textEdited, this, [this, row](const QString &text) { mNewInputArray_[row] = text; });
        cell->mDeleteBtn()->setProperty("tag", row + kDeleteTagBase);
        const int tag = row + kDeleteTagBase;
        connect(cell->mDeleteBtn(), &QPushButton::clicked, this, [this, tag] { clearInputAction(tag); });
        cell->show();
        mCells << cell;
    }
    // The scroll area does not resize its widget by itself, so the height must follow the row
    // count here or the lower rows could not be scrolled to.
    mRows->resize(width, int(mNewInputArray_.size()) * QZ_FamilyPhoneViewCell::kRowHeight);
}

void QZ_SetFamilyPhoneViewController::textFieldDidEndEditing(QLineEdit *field)
{
    const int row = field->property("tag").toInt() - kFieldTagBase;
    // A field without a tag reads as 0 and gives row -3000, so the range check drops it instead of
    // writing outside the list.
    if (row >= 0 && row < mNewInputArray_.size())
        mNewInputArray_[row] = field->text();
}

void QZ_SetFamilyPhoneViewController::clearInputAction(int tag)
{
    const int row = tag - kDeleteTagBase;
    if (row < 0 || row >= mNewInputArray_.size())
        return;
    // Empties the slot in place; the numbers after it keep their positions. The rows are then
    // rebuilt from the list, which already holds the typed text of the other fields.
    mNewInputArray_[row].clear();
    reloadTable();
}

void QZ_SetFamilyPhoneViewController::modifyViewsFrame()
{
    // The table is shorter by the keyboard while one is up.
    mFamilyTableview_->setGeometry(0, 0, width(), height() - (mKeyboardUp ? mKeyboardHeight : 0));
}

void QZ_SetFamilyPhoneViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseEditViewController::resizeEvent(event);
    modifyViewsFrame();
}

void QZ_SetFamilyPhoneViewController::handleKeyboardShow()
{
    mKeyboardUp = true;
    modifyViewsFrame();
}

void QZ_SetFamilyPhoneViewController::handleKeyboardHide()
{
    mKeyboardUp = false;
    modifyViewsFrame();
}

bool QZ_SetFamilyPhoneViewController::hasChangePhoneNum() const
{
    return QZ_FamilySlots::differ(mOldPhoneArray, mNewInputArray_);
}

// ---- saving --------------------------------------------------------------------------------------

void QZ_SetFamilyPhoneViewController::setFamilyPhoneAction()
{
    // Taking the focus away ends the editing of the current field before the numbers are checked
    // and sent.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    // An empty refusal means that the numbers may be sent; otherwise it is the text to show, and
    // the screen stays open with its edits.
    const QString refusal = QZ_FamilySlots::refusal(mNewInputArray_);
    if (!refusal.isEmpty()) {
        QZ_Notifier::showPlainAlert(refusal);
        return;
    }
    const QStringList numbers = QZ_FamilySlots::eightOf(mNewInputArray_);
    if (!QZ_FamilySlots::allEmpty(numbers)) {
        socketCall_setFamilyPhone(numbers);
        return;
    }
    // The alert can outlive the screen, so its callback goes through a QPointer. Button 1 is the
    // second caption, "确定"; any other answer sends nothing. The numbers are captured by value, as
    // they were when the question was asked.
    QPointer<QZ_SetFamilyPhoneViewController> self(this);
    QZ_Notifier::instance().showAlert(QString(), QZ_Localizable::text("确定清空亲情号码吗?"),
                                      {QZ_Localizable::text("取消"), QZ_Localizable::text("确定")},
                                      [self, numbers](int button) {
                                          if (self && button == 1)
                                              self->socketCall_setFamilyPhone(numbers);
                                      });
}

void QZ_SetFamilyPhoneViewController::socketCall_setFamilyPhone(const QStringList &numbers)
{
    if (imei().isEmpty() || !QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    const QVariantMap request{{QZ_SocketKeys::kId, QZ_SocketFamilyNum::kSetFamilyId},
                              {QZ_SocketKeys::kCmd, QStringLiteral("S_FN")},
                              {QZ_SocketKeys::kPara, QVariantMap{{QZ_SocketKeys::kImei, imei()},
                                                                   {QStringLiteral("fns"), QZ_FamilySlots::slotRecords(numbers)}}}};
    // The save counts as pending only once the record has gone out. The numbers are copied because
    // the fields may still be edited before the reply, and the reply handler must store what was
    // sent.
    if (QZ_SocketPackageSender::sendRecord(request)) {
        mSentNumbers = numbers;
        mSavePending = true;
        mNetHud.show();
    }
}

void QZ_SetFamilyPhoneViewController::socketCall_getFamilyPhone()
{
    // Without a link the screen keeps the slots it shows.
    if (imei().isEmpty() || !QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(false))
        return;
    const QVariantMap request{{QZ_SocketKeys::kId, QZ_SocketFamilyNum::kQueryFamilyId},
                              {QZ_SocketKeys::kCmd, QStringLiteral("Q_FN")},
                              {QZ_SocketKeys::kPara, QVariantMap{{QZ_SocketKeys::kImei, imei()}}}};
    if (QZ_SocketPackageSender::sendRecord(request))
        mNetHud.show();
}

void QZ_SetFamilyPhoneViewController::hearReplies()
{
    // Shared by the query's reply and the push. The busy sign goes even when the reply is then
    // ignored for its result, its watch or an unsaved edit.
    const auto reload = [this](const QZ_ReplyEvent &reply) {
        mNetHud.hide();
        if (reply.succeeded() && reply.para().value(QZ_SocketKeys::kImei).toString() == imei() && !hasChangePhoneNum())
            fillFieldWithPhones(reply.para().value(QStringLiteral("fns")).toList());
    };
    hearReply(QZ_SocketFamilyNum::kQueryFamilyWord, reload, imei());
    hearReply(QZ_SocketFamilyNum::kFamilyPushWord, reload, imei());
    hearReply(QZ_SocketFamilyNum::kSetFamilyWord, [this](const QZ_ReplyEvent &reply) {
        mNetHud.hide();
        // The reply names no watch: it answers this screen's save, when one is out.
        if (!mSavePending)
            return;
        // Cleared before the result is looked at, so a failed save leaves the edits in place and a
        // new save can be sent.
        mSavePending = false;
        if (!reply.succeeded())
            return;
        const QString message = reply.para().value(QStringLiteral("successMsg")).toString();
        RVZPromptView::showInfo(message.isEmpty() ? QZ_Localizable::text("设置成功") : message, Qt::black, this, true, 1.0);
        // Kept in QZ_GlobalData under this watch, from where viewDidLoad fills the slots the next
        // time the screen opens.
        QZ_GlobalData::shareQZData()->addOneDeviceFamilyNumWithImei(QZ_FamilySlots::slotRecords(mSentNumbers), imei());
        // Closes 300 ms later through readyToBack. mOldPhoneArray still holds the numbers from
        // before the save, so naviBackBtnAction could take the saved ones for unsaved edits and
        // ask again.
        QZ_Timing::singleShot(kCloseDelayMsecs, this, [this] { readyToBack(); });
    });
}

void QZ_SetFamilyPhoneViewController::handleSocketDisconnect(const QZ_LinkDropped &dropped)
{
    QZ_BaseEditViewController::handleSocketDisconnect(dropped);
    mNetHud.hide();
    // The reply of a save sent over the lost link is no longer awaited; a later one must not store
    // mSentNumbers or close the screen.
    mSavePending = false;
}

// ---- leaving -------------------------------------------------------------------------------------

void QZ_SetFamilyPhoneViewController::naviBackBtnAction()
{
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    if (!hasChangePhoneNum()) {
        readyToBack();
        return;
    }
    // Asked also while the link is down: "确定" then shows the network toast and keeps the edits.
    QPointer<QZ_SetFamilyPhoneViewController> self(this);
    QZ_Notifier::instance().showAlert(QString(), QZ_Localizable::text("是否保存修改?"),
                                      {QZ_Localizable::text("取消"), QZ_Localizable::text("确定")}, [self](int button) {
                                          if (!self)
                                              return;
                                          // "确定" takes the normal save path, so the screen closes
                                          // only after a successful reply and stays open when the
                                          // numbers are refused. The other button drops the edits
                                          // and leaves after 300 ms; self is tested again there
                                          // because the screen may be gone by then.
                                          if (button == 1)
                                              self->setFamilyPhoneAction();
                                          else
                                              QZ_Timing::singleShot(kCloseDelayMsecs, self, [self] {
                                                  if (self)
                                                      self->readyToBack();
                                              });
                                      });
}

// Calls the base class's back action directly, past the override above, so that leaving does not
// ask about unsaved edits.
void QZ_SetFamilyPhoneViewController::readyToBack()
{
    QZ_BaseEditViewController::naviBackBtnAction();
}
