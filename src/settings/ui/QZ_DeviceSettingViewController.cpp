/*
 * Shows the selected watch's settings menu and keeps its rows current. The menu is a list of
 * setting ids by section; the cell provider and the tap handler both turn section and row into an
 * id through it, so the two cannot disagree. mRows holds the record of an id, which the cell code
 * only displays: answers change the records first, and then the table is reloaded. Taps open a
 * screen through a route, except for a few ids handled directly. Queries go out each time the
 * screen appears, and their answers return through the signals connected in followRequests.
 */
#include "QZ_DeviceSettingViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_BluetoothAccompany.h"
#include "QZ_BluetoothFirmwareUpdate.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SettingCustomTableCell.h"
#include "QZ_SettingHubRequests.h"
#include "QZ_SettingHubSwitches.h"
#include "QZ_SettingId.h"
#include "QZ_SettingMenu.h"
#include "QZ_SettingMenuTable.h"
#include "QZ_SettingRowRecords.h"
#include "QZ_SettingRoutes.h"
#include "QZ_SettingSwitch.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_SystemConfig.h"
#include "QZ_ViewStyle.h"
#include "QZ_AppEvent.h"

#include <QVBoxLayout>

namespace {
// The two cell classes need separate reuse names; under a shared one, a plain cell could be handed
// to the row that needs the custom class.
const QString kCellIdentifier = QStringLiteral("QZ_SettingTableViewCell");
const QString kCustomCellIdentifier = QStringLiteral("QZ_SettingCustomTableCell");

// Gives 0 when no accompany object is installed or no watch is selected, so updateViewData can
// call it without checks of its own.
int accompanyStateOf(const QString &imei)
{
    QZ_BluetoothAccompany *accompany = QZ_BluetoothAccompany::installed();
    return accompany && !imei.isEmpty() ? accompany->getCurBlueToothInitState(imei) : 0;
}

// The cached value may be a list or a map; an absent one converts to both as empty and counts as
// no entries.
bool hasEntries(const QVariant &cached)
{
    return !cached.toList().isEmpty() || !cached.toMap().isEmpty();
}
} // namespace

// Members are initialised in their declared order, not the order written here: mSwitches receives
// mRequests, so mRequests must stay declared above it.
QZ_DeviceSettingViewController::QZ_DeviceSettingViewController(QWidget *parent)
    : QZ_BaseViewController(parent), mRequests(new QZ_SettingHubRequests(mNetHud, this)),
      mSwitches(new QZ_SettingHubSwitches(mRequests, this)), mFirmware(new QZ_BluetoothFirmwareUpdate(mNetHud, this))
{
    connect(mSwitches, &QZ_SettingHubSwitches::switchesStale, this, &QZ_DeviceSettingViewController::reloadTable);
    // A lambda, because openScreen's default argument does not count in a direct connection; the
    // screen is opened with empty arguments.
    connect(mFirmware, &QZ_BluetoothFirmwareUpdate::screenChosen, this, [this](const QString &name) { openScreen(name); });
}

QZ_DeviceSettingViewController::~QZ_DeviceSettingViewController() = default;

QString QZ_DeviceSettingViewController::selectedImei() const
{
    return selectedDevice().value(QZ_SocketKeys::kImei).toString();
}

QVariantMap QZ_DeviceSettingViewController::selectedDevice() const
{
    return QZ_GlobalData::shareQZData()->mCurDeviceInfo();
}

// ---- lifecycle -------------------------------------------------------------------------------

void QZ_DeviceSettingViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    followRequests();
    setTitle(QZ_Localizable::text("更多"));
    // The menu has to exist before its section sizes are read below: sections of three ids and one
    // id give the row counts 3 and 1.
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
        QZ_AppEvent<QZ_AccompanyChanged>::subscribe(this, [this](const QZ_AccompanyChanged &) { duetoBlueUpdateView(); });
}

void QZ_DeviceSettingViewController::viewWillAppear()
{
    QZ_BaseViewController::viewWillAppear();
    updateViewData();
    if (QZ_SystemConfig::shareSystemConfig()->watchUseNewWorkModeForLocWeekly(selectedDevice()))
        mRequests->socketCall_NewQueryWorkMode();
    else
        mRequests->socketCall_QueryWorkmode();
    mRequests->socketCall_queryAutoPower();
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

void QZ_DeviceSettingViewController::initViewData()
{
    mRows.initViewData(selectedDevice());
}

void QZ_DeviceSettingViewController::updateViewData()
{
    mRows.updateViewData(selectedDevice(), accompanyStateOf(selectedImei()));
}

void QZ_DeviceSettingViewController::updateWorkmode()
{
    mRows.updateWorkmode(selectedDevice());
}

void QZ_DeviceSettingViewController::duetoBlueUpdateView()
{
    updateViewData();
    reloadTable();
}

void QZ_DeviceSettingViewController::reloadTable()
{
    // Requests are followed before viewDidLoad creates the table, so a reload can be asked for
    // while this pointer is still null.
    if (mSettingTableview_)
        mSettingTableview_->reloadData();
}

// ---- table -------------------------------------------------------------------------------------

QZ_SettingTableViewCell *QZ_DeviceSettingViewController::tableViewCellForRowAtIndexPath(int section, int row)
{
    const int id = mFunctionIDArr_.value(section).value(row);
    const bool wishes = id == kSettingWishes;
    const QString identifier = wishes ? kCustomCellIdentifier : kCellIdentifier;
    QZ_SettingTableViewCell *cell = mSettingTableview_->dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = wishes ? new QZ_SettingCustomTableCell(identifier) : new QZ_SettingTableViewCell(identifier);

    const QVariantMap record = mRows.getOneFunctionData(id);
    const QString image = record.value(QStringLiteral("image")).toString();
    if (!image.isEmpty())
        cell->mIconImgview()->setPixmap(QZ_ViewStyle::image(image));
    cell->mTitleLabel()->setText(record.value(QStringLiteral("title")).toString());
    cell->mDetailLabel()->setText(record.value(QStringLiteral("detail")).toString());
    QPalette palette = cell->mDetailLabel()->palette();
    const QVariant colour = record.value(QStringLiteral("detailColor"));
    // The colour is set in both cases, because a reused cell still carries the colour of its
    // former row.
    palette.setColor(QPalette::WindowText, colour.isValid() ? colour.value<QColor>() : QZ_SettingRowRecords::detailGrey());
    cell->mDetailLabel()->setPalette(palette);
    cell->mAccesoryImgview()->setVisible(record.value(QStringLiteral("accessory")).toBool());
    // A reused cell keeps no action of the row it showed before.
    QZ_SettingHubSwitches::removeAllTargets(cell->mSwitch());
    // The presence of the key decides that the row has a switch, and its value is only passed on
    // to bindSwitch; a record with "switch" set to false still shows one. Such a row hides its
    // detail text.
    cell->mSwitch()->setVisible(record.contains(QStringLiteral("switch")));
    if (record.contains(QStringLiteral("switch")))
        mSwitches->bindSwitch(cell->mSwitch(), id, row, record.value(QStringLiteral("switch")).toBool());
    cell->mDetailLabel()->setVisible(!record.contains(QStringLiteral("switch")));

    // Only the wishes row has this class. A wearer without a stored head picture gets the default
    // one, and the prompt shows only for a count above 0.
    if (auto *custom = qobject_cast<QZ_SettingCustomTableCell *>(cell)) {
        const QVariantMap device = selectedDevice();
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        const QImage head = data->getOneDeviceHeadImg(device.value(QZ_SocketKeys::kWearID));
        custom->setPortrait(head.isNull()
                                ? QZ_ViewStyle::image(data->getDefaultBorderHeadImg(device.value(QZ_SocketKeys::kImei).toString()))
                                : QPixmap::fromImage(head));
        custom->mPromptView()->setVisible(data->getOneDeviceWishesNum(device.value(QZ_SocketKeys::kImei).toString()) > 0);
    }
    cell->fitTexts(); // after every part of the row is shown or hidden
    return cell;
}

void QZ_DeviceSettingViewController::tableViewDidSelectRowAtIndexPath(int section, int row)
{
    // Clears the selection before any of the early returns below, so the row does not stay
    // highlighted.
    if (QZ_SettingTableViewCell *cell = mSettingTableview_ ? mSettingTableview_->cellForRowAtIndexPath(section, row) : nullptr)
        cell->setSelected(false);
    const int id = mFunctionIDArr_.value(section).value(row);
    const QVariantMap device = selectedDevice();
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    // A case that returns ends the tap; one that breaks goes on to the route lookup below. A new
    // id with a route therefore needs no case here, unless it has a condition to meet first or
    // opens in another way.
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
        mFirmware->updateBluetooth();
        return;
    case kSettingAccompany:
        QZ_AnalyticsService::shared().event(QStringLiteral("BS"));
        gotoBluetoothQZ();
        return;
    default:
        break;
    }
    // The lookup gets the current work-mode and auto-power records, so a tap after a new answer
    // uses the new values. An id without a route ends here, before its analytics event or a
    // screen.
    const std::optional<QZ_SettingRoute> route = QZ_SettingRoutes::route(id, device, mRows.mWorkmodeDic(), mRows.mAutoPowerInfo());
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
    // A state other than 0 opens the page directly. At state 0 a connection has to be started
    // first, and the page opens only if onConnectBTWithInfo returns 1; the null test comes before
    // that call.
    if (accompanyStateOf(imei) == 0 && (!accompany || accompany->onConnectBTWithInfo(selectedDevice()) != 1))
        return;
    QZ_BaseViewController *screen = QZ_ScreenFactoryTable::shared().createNamedScreen(
        QStringLiteral("QZ_BlueToothAccompanyViewController"), {{QStringLiteral("deviceInfo"), selectedDevice()}});
    // Tested here because the screen is wrapped in a navigation controller of its own instead of
    // going through pushScreen.
    if (!screen)
        return;
    auto *presented = new QZ_NavigationController(screen);
    presented->presentIn(navigationController() ? static_cast<QWidget *>(navigationController()) : window());
}

// ---- the server's answers ---------------------------------------------------------------------

void QZ_DeviceSettingViewController::followRequests()
{
    mRequests->hearWatchReplies();
    // The signals differ in how much they redo: tableStale only redraws, rowsStale refreshes the
    // records first, and menuStale builds them anew. None of them changes mFunctionIDArr_ or the
    // row counts, which stay as viewDidLoad set them.
    connect(mRequests, &QZ_SettingHubRequests::tableStale, this, &QZ_DeviceSettingViewController::reloadTable);
    connect(mRequests, &QZ_SettingHubRequests::rowsStale, this, &QZ_DeviceSettingViewController::duetoBlueUpdateView);
    connect(mRequests, &QZ_SettingHubRequests::menuStale, this, &QZ_DeviceSettingViewController::rebuildRows);
    connect(mRequests, &QZ_SettingHubRequests::workModeArrived, this, [this](const QVariantMap &workMode) {
        // The record is stored before updateWorkmode fills the rows from it, and the reload comes
        // last because the cells copy what the records hold at that moment.
        mRows.setWorkmodeDic(workMode);
        updateWorkmode();
        reloadTable();
    });
    connect(mRequests, &QZ_SettingHubRequests::autoPowerArrived, this, [this](const QVariantMap &autoPower) {
        mRows.setAutoPowerInfo(autoPower);
        updateViewData();
        reloadTable();
    });
}

void QZ_DeviceSettingViewController::handleSocketDisconnect(const QZ_LinkDropped &dropped)
{
    // The indicator is shared by the requests and the firmware update, so this hides it whichever
    // of them showed it.
    QZ_BaseViewController::handleSocketDisconnect(dropped);
    mNetHud.hide();
}

// The full build leaves the rows that the refresh and the work-mode record fill: both run again,
// so a rebuild keeps every row's detail.
void QZ_DeviceSettingViewController::rebuildRows()
{
    initViewData();
    updateViewData();
    // While no work-mode record has been stored there is nothing to fill those rows from, so the
    // step is left out.
    if (!mRows.mWorkmodeDic().isEmpty())
        updateWorkmode();
    reloadTable();
}
