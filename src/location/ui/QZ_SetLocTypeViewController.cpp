/*
 * Lets the user pick one of three ways for the current watch to locate itself and sends the choice
 * to the watch. The screen works on one work-mode record: it is either handed in before loading or
 * queried, and its mode decides which row is ticked. A tap only changes mLocType_; saving copies
 * the record, puts that mode in and sends it in the weekly or the plain form. The replies finish
 * the work: a query answer fills the record and may enable the save button, while a successful
 * save answer updates the locally stored setting. mSaving and the busy display link a request to
 * its reply and are cleared when the link drops.
 */
#include "QZ_SetLocTypeViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketWatchTC.h"
#include "QZ_SystemConfig.h"
#include "QZ_ViewStyle.h"
#include "QZ_WearerKey.h"
#include "QZ_WorkModeRecord.h"

#include <QLabel>
#include <QPushButton>

namespace {
const QString kMode = QStringLiteral("mode");
constexpr int kModeSide = 15;

void modeGreyLine(QWidget *parent, int y, int width)
{
    QZ_CommonViewMethod::drawHorizontalSepLineInBackViewWithLineColor(QRectF(0, y, width, 1), parent, QZ_AppColors::kLine);
}
} // namespace

QZ_SetLocTypeViewController::QZ_SetLocTypeViewController(QWidget *parent) : QZ_BaseViewController(parent) {}

// The position in the table is the mode value itself: row 0 is sent as mode 0, row 2 as mode 2.
// Reordering the rows would change what is sent to the watch.
const QList<QZ_SetLocTypeViewController::Row> &QZ_SetLocTypeViewController::rows()
{
    static const QList<Row> table{
        {"精确定位", "以GPS为主,辅以基站和WIFI定位", "以GPS定位为主,辅以基站定位"},
        {"正常定位", "GPS定位,基站定位,WIFI定位三重定位", "GPS定位,基站定位双重定位"},
        {"省电定位", "仅基站定位,定位误差较大", "仅基站定位,定位偏差较大"},
    };
    return table;
}

// Read from the global data at each call and not kept, so the IMEI, the weekly check and the row
// texts depend on the watch that is current at that moment.
QVariantMap QZ_SetLocTypeViewController::device() const
{
    return QZ_GlobalData::shareQZData()->mCurDeviceInfo();
}

QString QZ_SetLocTypeViewController::imei() const
{
    return QZ_WearerKey::keyOf(device().value(QZ_SocketKeys::kImei));
}

bool QZ_SetLocTypeViewController::isWeekly() const
{
    return QZ_SystemConfig::shareSystemConfig()->watchHasForbidRangeWeeklyFunction(device());
}

// The order matters: replies are listened for before the query goes out, and the button and rows
// exist before a record is applied to them.
void QZ_SetLocTypeViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    hearWatchReplies();
    setTitle(QZ_Localizable::text("定位方式"));
    mSaveButton = createNaviRightBtnWithSelector(QZ_Localizable::text("保存"), [this] { saveLocTypeAction(); });
    initViewElement();
    // A record handed in beforehand is used as it is; only without one is the watch asked.
    if (mWorkmodeDic_.isEmpty())
        socketCall_NewQueryWorkMode();
    updateSaveButton();
}

// The page name must be the same as in viewWillDisappear, so that the begin and the end belong to
// one page view.
void QZ_SetLocTypeViewController::viewWillAppear()
{
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("LM"));
}

void QZ_SetLocTypeViewController::viewWillDisappear()
{
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("LM"));
}

// Lays the rows out by hand from top to bottom, with y as the running top edge. Each row consists
// of two labels and a button that covers them.
void QZ_SetLocTypeViewController::initViewElement()
{
    setStyleSheet(QStringLiteral("QZ_SetLocTypeViewController { background: white; }"));
    setAttribute(Qt::WA_StyledBackground);
    const int width = QZ_KeyWindow::screenSize().width();

    auto *icon = new QLabel(this);
    icon->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzset_icon_loc.png")));
    icon->setGeometry(kModeSide, 12, 20, 20);
    icon->setScaledContents(true);
    auto *header = new QLabel(QZ_Localizable::text("选择定位方式"), this);
    header->setFont(QZ_ViewStyle::systemFont(14));
    header->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kBodyText.name()));
    header->setGeometry(kModeSide + 28, 8, width - 2 * kModeSide - 28, 28);
    int y = 44;
    modeGreyLine(this, y, width);

    const bool noWifi = QZ_SystemConfig::shareSystemConfig()->watchNotHasWifiLocFunction(device());
    for (int mode = 0; mode < rows().size(); ++mode) {
        const Row &row = rows().at(mode);
        auto *title = new QLabel(QZ_Localizable::text(row.title), this);
        title->setFont(QZ_ViewStyle::systemFont(14));
        title->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kBodyText.name()));
        title->setGeometry(kModeSide, y + 10, width - 2 * kModeSide - 30, 20);
        auto *description = new QLabel(QZ_Localizable::text(noWifi ? row.descriptionWithoutWifi : row.description), this);
        description->setFont(QZ_ViewStyle::systemFont(12));
        description->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kPromptText.name()));
        description->setWordWrap(true);
        const int textWidth = width - 2 * kModeSide - 30;
        // The measured height is cut to a whole number, gets 2 spare pixels and is at least 16. A
        // description measured at 30 gives 32 and a row of 32 + 32 + 10 = 74, so the first row
        // runs from 44 to 118; one measured at 10 is raised to 16 and its row is 58 high.
        const int textHeight = std::max(16, int(getStringDrawHeightWithFontWithShowWidth(description->text(), description->font(), textWidth)) + 2);
        description->setGeometry(kModeSide, y + 32, textWidth, textHeight);
        const int rowHeight = 32 + textHeight + 10;

        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("locType%1").arg(mode));
        button->setCheckable(true);
        button->setFlat(true);
        button->setGeometry(0, y, width, rowHeight);
        // The button is created after the labels and so lies over them. Being transparent it lets
        // the texts show through, while the whole row takes the tap.
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        // The tick only on the chosen row, at the row's right end.
        auto *tick = new QLabel(button);
        const QPixmap checked = QZ_ViewStyle::image(QStringLiteral("qzset_checked.png"));
        tick->setPixmap(checked);
        // The size in layout units and not in raw pixels: an image 40 pixels wide with a pixel
        // ratio of 2 takes up 20.
        const QSize tickSize = checked.deviceIndependentSize().toSize();
        tick->setGeometry(width - kModeSide - tickSize.width(), (rowHeight - tickSize.height()) / 2, tickSize.width(), tickSize.height());
        tick->setVisible(false);
        // The tick follows the checked state by itself, whether a tap or code changed it. As
        // toggled fires only on a change, the tick has to start hidden like its unchecked button.
        connect(button, &QPushButton::toggled, tick, &QLabel::setVisible);
        connect(button, &QPushButton::clicked, this, [this, button] { setTypeAction(button); });
        // Appended in row order, so that an index in this list is also the mode value.
        mBtnArr_ << button;
        y += rowHeight;
        modeGreyLine(this, y, width);
    }
    selectModeOfRecord();
}

// Takes the mode from the record and checks the matching row. setChecked does not emit clicked, so
// setTypeAction is not run from here. A mode outside 0 to 2, such as 3, leaves every row unchecked
// while mLocType_ keeps the number.
void QZ_SetLocTypeViewController::selectModeOfRecord()
{
    mLocType_ = int(QZ_SocketCommandSupport::integerValue(mWorkmodeDic_.value(kMode)));
    for (int i = 0; i < mBtnArr_.size(); ++i)
        mBtnArr_.at(i)->setChecked(i == mLocType_);
}

// Has to be called again whenever the record changes. Watches with the plain form can save even
// without a record.
void QZ_SetLocTypeViewController::updateSaveButton()
{
    // The weekly form sends the whole record: without the watch's own, the packer's defaults would
    // overwrite its other work-mode settings.
    if (mSaveButton)
        mSaveButton->setEnabled(!isWeekly() || !mWorkmodeDic_.isEmpty());
}

// A checkable button flips its own state on a tap, so tapping the chosen row would uncheck it.
// Setting every button anew keeps exactly the tapped one checked. A button that is not in the list
// is ignored.
void QZ_SetLocTypeViewController::setTypeAction(QPushButton *sender)
{
    const int index = int(mBtnArr_.indexOf(sender));
    if (index < 0)
        return;
    for (QPushButton *button : std::as_const(mBtnArr_))
        button->setChecked(button == sender);
    mLocType_ = index;
}

void QZ_SetLocTypeViewController::saveLocTypeAction()
{
    if (isWeekly())
        socketCall_NewSetWorkMode();
    else
        socketCall_setLocationType();
}

void QZ_SetLocTypeViewController::socketCall_setLocationType()
{
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    // Works on a copy, so a save that fails leaves the screen's record with the mode it came with.
    // If no record was received, the copy holds the mode alone.
    QVariantMap record = mWorkmodeDic_;
    record.insert(kMode, mLocType_);
    if (QZ_SocketWatchTC::packageSetWorkmodeData(record))
        saveSent();
}

void QZ_SetLocTypeViewController::socketCall_NewSetWorkMode()
{
    // Keeps the rule behind the disabled save button for direct calls of saveLocTypeAction too: no
    // record, no weekly save.
    if (mWorkmodeDic_.isEmpty())
        return;
    QVariantMap record = QZ_WorkModeRecord::weeklyCopy(mWorkmodeDic_);
    record.insert(kMode, mLocType_);
    if (QZ_SocketWatchTC::packageNewSetQueryWorkMode(record))
        saveSent();
}

// Called only once the packer has accepted the record. Otherwise the busy display would wait for a
// reply that cannot come.
void QZ_SetLocTypeViewController::saveSent()
{
    mSaving = true;
    mNetHud.show();
}

// Shows the busy display only if a query really went out. mSaving stays untouched, so the query is
// not mistaken for a save.
void QZ_SetLocTypeViewController::socketCall_NewQueryWorkMode()
{
    const QString watch = imei();
    if (!watch.isEmpty() && QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true)
        && QZ_SocketWatchTC::packageNewQueryWorkMode(watch))
        mNetHud.show();
}

void QZ_SetLocTypeViewController::hearWatchReplies()
{
    // The work-mode replies name no watch: only the answer to this screen's own save counts.
    const auto saved = [this](const QZ_ReplyEvent &reply) {
        if (!mSaving)
            return;
        // Cleared before the result is looked at, so a failed save ends the waiting as well and a
        // second reply is ignored.
        mSaving = false;
        mNetHud.hide();
        if (!reply.succeeded())
            return;
        // The local copy of the setting changes only after the watch's side reported success, and
        // only when there is an IMEI to file it under.
        if (!imei().isEmpty())
            QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr(
                imei(), {QVariantMap{{QStringLiteral("key"), QStringLiteral("locMode")},
                                     {QStringLiteral("value"), mLocType_},
                                     {QStringLiteral("enabled"), 1}}});
        QZ_WorkModeRecord::confirmSaved(this, reply.para().value(QStringLiteral("successMsg")).toString());
    };
    hearReply(QZ_SocketWatchTC::kSetWorkModeWord, saved);
    hearReply(QZ_SocketWatchTC::kSetWeeklyWord, saved);
    hearReply(QZ_SocketWatchTC::kQueryWeeklyWord, [this](const QZ_ReplyEvent &reply) {
        mNetHud.hide();
        // Picks the record that belongs to the current watch out of the reply. A failed reply or
        // one without such a record ends the busy display but leaves the rows and the save button
        // as they were.
        const QVariantMap record = QZ_WorkModeRecord::setFor(reply.para(), imei());
        if (!reply.succeeded() || record.isEmpty())
            return;
        // The record is stored first because both calls below read it. The received mode replaces
        // a row tapped while the query was under way.
        mWorkmodeDic_ = record;
        selectModeOfRecord();
        updateSaveButton();
    });
}

void QZ_SetLocTypeViewController::handleSocketDisconnect(const QZ_LinkDropped &dropped)
{
    QZ_BaseViewController::handleSocketDisconnect(dropped);
    // The reply to a pending save is lost with the link. If the flag stayed set, a later work-mode
    // reply meant for something else would be taken as this save's answer.
    mSaving = false;
    mNetHud.hide();
}
