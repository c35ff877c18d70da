// The settings hub: its menu and rows, the table, the switches and the row taps. Replies are in
// QZ_DeviceSettingViewControllerReplies.cpp, the firmware check in
// QZ_DeviceSettingViewControllerFirmware.cpp.
#include "QZ_DeviceSettingViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_BluetoothAccompany.h"
#include "QZ_GlobalData.h"
#include "QZ_HttpJob.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_Notifier.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SettingCustomTableCell.h"
#include "QZ_SettingId.h"
#include "QZ_SettingMenu.h"
#include "QZ_SettingMenuTable.h"
#include "QZ_SettingRowRecords.h"
#include "QZ_SettingRoutes.h"
#include "QZ_SettingSwitch.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketFamilyNum.h"
#include "QZ_SocketFeeAlertNet.h"
#include "QZ_SocketSetTracker.h"
#include "QZ_SocketWatchTC.h"
#include "QZ_SystemConfig.h"
#include "QZ_ViewStyle.h"

#include <QVBoxLayout>

namespace {
const QString kCellIdentifier = QStringLiteral("QZ_SettingTableViewCell");
const QString kCustomCellIdentifier = QStringLiteral("QZ_SettingCustomTableCell");

int accompanyStateOf(const QString &imei)
{
    QZ_BluetoothAccompany *accompany = QZ_BluetoothAccompany::installed();
    return accompany && !imei.isEmpty() ? accompany->getCurBlueToothInitState(imei) : 0;
}

bool hasEntries(const QVariant &cached)
{
    return !cached.toList().isEmpty() || !cached.toMap().isEmpty();
}
} // namespace

QZ_DeviceSettingViewController::QZ_DeviceSettingViewController(QWidget *parent) : QZ_BaseViewController(parent) {}

QZ_DeviceSettingViewController::~QZ_DeviceSettingViewController()
{
    replaceHttpRequest(nullptr);
    hideNetHud();
}

QString QZ_DeviceSettingViewController::selectedImei() const
{
    return selectedDevice().value(QStringLiteral("imei")).toString();
}

QVariantMap QZ_DeviceSettingViewController::selectedDevice() const
{
    return QZ_GlobalData::shareQZData()->mCurDeviceInfo();
}

// ---- lifecycle -------------------------------------------------------------------------------

void QZ_DeviceSettingViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    hearWatchReplies();
    setTitle(QZ_Localizable::text("更多"));
    initSettingMenu();
    initViewData();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mSettingTableview_ = new QZ_SettingMenuTable(this);
    QList<int> rowCounts;
    for (const QList<int> &section : std::as_const(mFunctionIDArr_))
        rowCounts << int(section.size());
    mSettingTableview_->setRowCounts(rowCounts);
    mSettingTableview_->setCellProvider([this](int section, int row) { return tableViewCellForRowAtIndexPath(section, row); });
    connect(mSettingTableview_, &QZ_SettingMenuTable::didSelectRowAtIndexPath, this,
            &QZ_DeviceSettingViewController::tableViewDidSelectRowAtIndexPath);
    layout->addWidget(mSettingTableview_);

    if (QZ_SystemConfig::shareSystemConfig()->isSDkVersion())
        QZ_NotificationCenter::defaultCenter()->addObserver(this, QStringLiteral("BlueToothTogether"),
                                                            [this](const QZ_Notification &) { duetoBlueUpdateView(); });
}

void QZ_DeviceSettingViewController::viewWillAppear()
{
    QZ_BaseViewController::viewWillAppear();
    updateViewData();
    if (QZ_SystemConfig::shareSystemConfig()->watchUseNewWorkModeForLocWeekly(selectedDevice()))
        socketCall_NewQueryWorkMode();
    else
        socketCall_QueryWorkmode();
    socketCall_queryAutoPower();
    reloadTable();
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("ST"));
}

void QZ_DeviceSettingViewController::viewWillDisappear()
{
    QZ_BaseViewController::viewWillDisappear();
    if (QZ_NavigationController *navigation = navigationController())
        navigation->changeNaviShowNormalTitle();
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("ST"));
}

// ---- menu and row records ----------------------------------------------------------------------

void QZ_DeviceSettingViewController::initSettingMenu()
{
    mFunctionIDArr_ = QZ_SettingMenu::build(selectedDevice());
}

void QZ_DeviceSettingViewController::saveOneFunctionDataWithId(const QVariantMap &record, int id)
{
    mSettingData.insert(QString::number(id), record);
}

QVariantMap QZ_DeviceSettingViewController::getOneFunctionData(int id) const
{
    return mSettingData.value(QString::number(id)).toMap();
}

void QZ_DeviceSettingViewController::initViewData()
{
    const QVariantMap device = selectedDevice();
    mSettingData.clear();
    for (int id = kSettingAllowAllCalls; id <= kSettingGames; ++id) {
        const bool hostRow = id >= kSettingWatchProfile;
        if (hostRow && !QZ_SystemConfig::shareSystemConfig()->isSDkVersion())
            break;
        saveOneFunctionDataWithId(QZ_SettingRowRecords::fullRecord(id, device), id);
    }
}

void QZ_DeviceSettingViewController::updateViewData()
{
    const QVariantMap device = selectedDevice();
    const int accompany = accompanyStateOf(selectedImei());
    QList<int> ids{kSettingAllowAllCalls, kSettingSmsLocation, kSettingSilentRanges, kSettingConnectMode,
                   kSettingRingMode, kSettingWristFlipAnswer};
    if (!mAutoPowerInfo_.isEmpty())
        ids << kSettingAutoPower;
    if (QZ_SystemConfig::shareSystemConfig()->isSDkVersion())
        ids << kSettingAccompany << kSettingCollision << kSettingBelt;
    for (int id : ids)
        saveOneFunctionDataWithId(QZ_SettingRowRecords::refreshedRecord(id, device, mAutoPowerInfo_, accompany), id);
}

void QZ_DeviceSettingViewController::updateWorkmode()
{
    const QVariantMap device = selectedDevice();
    for (int id : {kSettingLocationMode, kSettingContinuousLocation, kSettingSleepPeriod})
        saveOneFunctionDataWithId(QZ_SettingRowRecords::workModeRecord(id, device, mWorkmodeDic_), id);
}

void QZ_DeviceSettingViewController::duetoBlueUpdateView()
{
    updateViewData();
    reloadTable();
}

void QZ_DeviceSettingViewController::reloadTable()
{
    if (mSettingTableview_)
        mSettingTableview_->reloadData();
}

// ---- table -------------------------------------------------------------------------------------

void QZ_DeviceSettingViewController::removeAllTargets(QZ_SettingSwitch *control)
{
    QObject::disconnect(control, &QAbstractButton::clicked, nullptr, nullptr);
}

QZ_SettingTableViewCell *QZ_DeviceSettingViewController::tableViewCellForRowAtIndexPath(int section, int row)
{
    const int id = mFunctionIDArr_.value(section).value(row);
    const bool wishes = id == kSettingWishes;
    const QString identifier = wishes ? kCustomCellIdentifier : kCellIdentifier;
    QZ_SettingTableViewCell *cell = mSettingTableview_->dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = wishes ? new QZ_SettingCustomTableCell(identifier) : new QZ_SettingTableViewCell(identifier);

    const QVariantMap record = getOneFunctionData(id);
    const QString image = record.value(QStringLiteral("image")).toString();
    if (!image.isEmpty())
        cell->mIconImgview()->setPixmap(QZ_ViewStyle::image(image));
    cell->mTitleLabel()->setText(record.value(QStringLiteral("title")).toString());
    cell->mDetailLabel()->setText(record.value(QStringLiteral("detail")).toString());
    QPalette palette = cell->mDetailLabel()->palette();
    const QVariant colour = record.value(QStringLiteral("detailColor"));
    palette.setColor(QPalette::WindowText, colour.isValid() ? colour.value<QColor>() : QZ_SettingRowRecords::detailGrey());
    cell->mDetailLabel()->setPalette(palette);
    cell->mAccesoryImgview()->setVisible(record.value(QStringLiteral("accessory")).toBool());
    // A reused cell keeps no action of the row it showed before.
    removeAllTargets(cell->mSwitch());
    cell->mSwitch()->setVisible(record.contains(QStringLiteral("switch")));
    if (record.contains(QStringLiteral("switch")))
        bindSwitch(cell, id, row, record.value(QStringLiteral("switch")).toBool());
    cell->mDetailLabel()->setVisible(!record.contains(QStringLiteral("switch")));

    if (auto *custom = qobject_cast<QZ_SettingCustomTableCell *>(cell)) {
        const QVariantMap device = selectedDevice();
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        const QImage head = data->getOneDeviceHeadImg(device.value(QStringLiteral("wearID")));
        custom->setPortrait(head.isNull()
                                ? QZ_ViewStyle::image(data->getDefaultBorderHeadImg(device.value(QStringLiteral("imei")).toString()))
                                : QPixmap::fromImage(head));
        custom->mPromptView()->setVisible(data->getOneDeviceWishesNum(device.value(QStringLiteral("imei")).toString()) > 0);
    }
    cell->fitTexts(); // after every part of the row is shown or hidden
    return cell;
}

void QZ_DeviceSettingViewController::bindSwitch(QZ_SettingTableViewCell *cell, int id, int row, bool on)
{
    QZ_SettingSwitch *control = cell->mSwitch();
    control->setChecked(on);
    control->setProperty("tag", row);
    void (QZ_DeviceSettingViewController::*action)(QZ_SettingSwitch *) = nullptr;
    if (id == kSettingAllowAllCalls)
        action = &QZ_DeviceSettingViewController::fnsSwitchAction;
    else if (id == kSettingSmsLocation)
        action = &QZ_DeviceSettingViewController::smsSwitchAction;
    else if (id == kSettingWristFlipAnswer)
        action = &QZ_DeviceSettingViewController::paSwitchAction;
    if (action)
        connect(control, &QAbstractButton::clicked, this, [this, control, action] { (this->*action)(control); });
}

void QZ_DeviceSettingViewController::tableViewDidSelectRowAtIndexPath(int section, int row)
{
    if (QZ_SettingTableViewCell *cell = mSettingTableview_ ? mSettingTableview_->cellForRowAtIndexPath(section, row) : nullptr)
        cell->setSelected(false);
    const int id = mFunctionIDArr_.value(section).value(row);
    const QVariantMap device = selectedDevice();
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    switch (id) {
    case kSettingAllowAllCalls:
    case kSettingSmsLocation:
    case kSettingWristFlipAnswer:
        return;
    case kSettingFamilyNumbers:
        // Without cached numbers the screen has nothing to show until a query can go out.
        if (!hasEntries(data->queryOneDeviceFamilyNumWithImei(selectedImei()))
            && !QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
            return;
        break;
    case kSettingSilentRanges:
        if (!hasEntries(data->getOneDeviceSlientTime(selectedImei()))
            && !QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
            return;
        break;
    case kSettingInsurance:
        if (!QZ_SystemConfig::shareSystemConfig()->watchHasIssuranceFunction(device))
            return;
        break;
    case kSettingHelpDocument:
        openHelpPage();
        return;
    case kSettingFirmwareUpdate:
        updateBluetooth();
        return;
    case kSettingAccompany:
        QZ_AnalyticsService::shared().event(QStringLiteral("BS"));
        gotoBluetoothQZ();
        return;
    default:
        break;
    }
    const std::optional<QZ_SettingRoute> route = QZ_SettingRoutes::route(id, device, mWorkmodeDic_, mAutoPowerInfo_);
    if (!route)
        return;
    if (!route->event.isEmpty())
        QZ_AnalyticsService::shared().event(route->event);
    openScreen(route->screen, route->args);
}

void QZ_DeviceSettingViewController::openScreen(const QString &name, const QVariantMap &args)
{
    pushScreen(QZ_ScreenFactoryTable::shared().createNamedScreen(name, args));
}

void QZ_DeviceSettingViewController::openHelpPage()
{
    QZ_WebPage page;
    page.title = QZ_Localizable::text("使用说明");
    // On the deployment's news host, over its (TLS) scheme.
    page.newsPage = QZ_SettingRoutes::helpPage(selectedDevice());
    pushScreen(QZ_ScreenFactoryTable::shared().createWebPage(page));
}

void QZ_DeviceSettingViewController::gotoBluetoothQZ()
{
    const QString imei = selectedImei();
    if (imei.isEmpty())
        return;
    QZ_BluetoothAccompany *accompany = QZ_BluetoothAccompany::installed();
    if (accompanyStateOf(imei) == 0 && (!accompany || accompany->onConnectBTWithInfo(selectedDevice()) != 1))
        return;
    QZ_BaseViewController *screen = QZ_ScreenFactoryTable::shared().createNamedScreen(
        QStringLiteral("QZ_BlueToothAccompanyViewController"), {{QStringLiteral("deviceInfo"), selectedDevice()}});
    if (!screen)
        return;
    auto *presented = new QZ_NavigationController(screen);
    presented->presentIn(navigationController() ? static_cast<QWidget *>(navigationController()) : window());
}

// ---- switches ----------------------------------------------------------------------------------

void QZ_DeviceSettingViewController::fnsSwitchAction(QZ_SettingSwitch *control)
{
    QZ_AnalyticsService::shared().event(QStringLiteral("FNS"));
    if (!canSendOrShowCache())
        return;
    const bool on = control->isChecked();
    const int tag = on ? kAlertTagFnsOn : kAlertTagFnsOff;
    QPointer<QZ_DeviceSettingViewController> self(this);
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"),
                                      on ? QZ_Localizable::text("打开后允许所有号码呼入!")
                                         : QZ_Localizable::text("关闭后只允许设置的亲情号码呼入!"),
                                      {QZ_Localizable::text("取消"), QZ_Localizable::text("确定")},
                                      [self, tag](int index) {
                                          if (self)
                                              self->alertViewClickedButtonAtIndex(tag, index);
                                      });
}

void QZ_DeviceSettingViewController::smsSwitchAction(QZ_SettingSwitch *control)
{
    QZ_AnalyticsService::shared().event(QStringLiteral("SMS"));
    if (!canSendOrShowCache())
        return;
    if (!control->isChecked()) {
        socketCall_SetSmsSwh(false);
        return;
    }
    QPointer<QZ_DeviceSettingViewController> self(this);
    QZ_Notifier::instance().showAlert(
        QZ_Localizable::text("温馨提示"),
        QZ_Localizable::text("开启后,手表或者手机拒接及未接来电时,手表当前位置将以短信的方式发送到手机上."),
        {QZ_Localizable::text("取消"), QZ_Localizable::text("确定")}, [self](int index) {
            if (self)
                self->alertViewClickedButtonAtIndex(kAlertTagSmsOn, index);
        });
}

void QZ_DeviceSettingViewController::paSwitchAction(QZ_SettingSwitch *control)
{
    QZ_AnalyticsService::shared().event(QStringLiteral("PTS"));
    if (control->isChecked())
        socketCall_SetPaSwhWithTime(2, 3);
    else
        socketCall_SetPaSwhWithTime(0, 0);
}

void QZ_DeviceSettingViewController::alertViewClickedButtonAtIndex(int tag, int buttonIndex)
{
    if (buttonIndex != 1) {
        // The switch goes back to its row record's position.
        reloadTable();
        return;
    }
    if (tag == kAlertTagSmsOn)
        socketCall_SetSmsSwh(true);
    else if (tag == kAlertTagFnsOn)
        socketCall_SetFnsSwh(true);
    else if (tag == kAlertTagFnsOff)
        socketCall_SetFnsSwh(false);
}

// ---- requests ----------------------------------------------------------------------------------

bool QZ_DeviceSettingViewController::canSend()
{
    return !selectedImei().isEmpty() && QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true);
}

// A switch shows what the cache holds: one whose change cannot go out (the gate has shown its
// toast) goes back at once.
bool QZ_DeviceSettingViewController::canSendOrShowCache()
{
    if (canSend())
        return true;
    reloadTable();
    return false;
}

void QZ_DeviceSettingViewController::hideNetHud()
{
    if (mNetHud != 0)
        QZ_Notifier::instance().hideBusy(mNetHud);
    mNetHud = 0;
}

void QZ_DeviceSettingViewController::showNetHud()
{
    hideNetHud();
    mNetHud = QZ_Notifier::instance().showBusy(QString(), kNetHudTimeoutMsecs);
}

void QZ_DeviceSettingViewController::socketCall_SetFnsSwh(bool on)
{
    if (!canSendOrShowCache())
        return;
    if (QZ_SocketFamilyNum::packageSetFnsSwhWithFlag(selectedImei(), on))
        showNetHud();
    else
        reloadTable();
}

void QZ_DeviceSettingViewController::socketCall_SetSmsSwh(bool on)
{
    if (!canSendOrShowCache())
        return;
    const QString imei = selectedImei();
    mNewSetDic = {imei, {QVariantMap{{QStringLiteral("value"), on ? 1 : 0}, {QStringLiteral("key"), QStringLiteral("smsSwh")}}}};
    QZ_SocketFeeAlertNet::socketPackageSetSmsLocWithFlag(imei, on ? 1 : 0);
    showNetHud();
}

void QZ_DeviceSettingViewController::socketCall_SetPaSwhWithTime(int type, int time)
{
    if (!canSendOrShowCache())
        return;
    const QString imei = selectedImei();
    mNewPaSetArry = {imei,
                     {QVariantMap{{QStringLiteral("value"), type}, {QStringLiteral("key"), QStringLiteral("paType")}},
                      QVariantMap{{QStringLiteral("value"), time}, {QStringLiteral("key"), QStringLiteral("paTime")}}}};
    QZ_SocketFeeAlertNet::socketPackageSetPaLocWithFlagWithTime(imei, type, time);
    showNetHud();
}

void QZ_DeviceSettingViewController::socketCall_QueryWorkmode()
{
    if (canSend() && QZ_SocketWatchTC::packageQueryWorkmodeData(selectedImei()))
        showNetHud();
}

void QZ_DeviceSettingViewController::socketCall_NewQueryWorkMode()
{
    if (canSend() && QZ_SocketWatchTC::packageNewQueryWorkMode(selectedImei()))
        showNetHud();
}

void QZ_DeviceSettingViewController::socketCall_queryAutoPower()
{
    if (canSend() && QZ_SocketSetTracker::queryAutoPowerSetting(selectedImei()))
        showNetHud();
}
