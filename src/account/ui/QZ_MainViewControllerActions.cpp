// The home tab's actions: login, adding a device, the current device's profile, the function
// grids' taps (a second-family grid's through its panel), the prompt to complete a watch's profile
// and the guide shown once.
#include "QZ_MainViewController.h"

#include "QZ_SocketKeys.h"
#include "QZLib.h"
#include "QZ_FunctionId.h"
#include "QZ_HomeGuideView.h"
#include "QZ_HomeDeviceEntries.h"
#include "QZ_HomeSecondFamilyPanel.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_Notifier.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SecondFamily.h"
#include "QZ_SecondFamilyAccess.h"
#include "QZ_SystemConfig.h"
#include "QZ_ViewStyle.h"
#include "QZ_AppEvent.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace {
// Both ids go through the same router call: kAddWatch is sent with an empty value, kProfile with
// the map of the device whose profile should open.
constexpr int kAddWatch = int(QZ_FunctionId::ScanQRCode);
constexpr int kProfile = int(QZ_FunctionId::AddDevice);
} // namespace

QWidget *QZ_MainViewController::routerLastUI()
{
    QZ_NavigationController *navigation = navigationController();
    return navigation ? static_cast<QWidget *>(navigation) : this;
}

// The starting point handed to the router and to the second family: the navigation controller
// around the tab, or the tab itself when there is none. The cast is needed because the two pointer
// types of the conditional do not convert to each other.
void QZ_MainViewController::loginAction()
{
    QZLib::shareQZ()->gotoLoginWithLastUI(routerLastUI());
}

// The choice of device type appears only outside oversea mode and with second-family support;
// otherwise the watch flow opens at once, without a question.
void QZ_MainViewController::addDeviceAction()
{
    if (QZ_SystemConfig::shareSystemConfig()->isOverseaType() || !QZ_SecondFamilyAccess::isSupportRX27()) {
        QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(kAddWatch, routerLastUI(), {});
        return;
    }
    // The answer comes after this method has returned, when the tab may be gone; the guarded
    // pointer then turns it into nothing.
    QPointer<QZ_MainViewController> self(this);
    QZ_Notifier::instance().showAlert(
        QZ_Localizable::text("添加类型"), {},
        {QZ_Localizable::text("取消"), QZ_Localizable::text("智能手表"), QStringLiteral("VYX")}, [self](int index) {
            if (self)
                self->addTypeAnswer(index);
        });
}

// 0 cancel, 1 a watch, 2 a second-family device.
void QZ_MainViewController::addTypeAnswer(int buttonIndex)
{
    // Cleared before the answer is looked at, so an earlier pick of the second family does not
    // linger after a cancel or carry over into a watch scan. It has to be set before the router
    // opens the flow, since both kinds use the same function id.
    QZ_SecondFamilyAccess::setMIsScanAddRX27(false);
    if (buttonIndex == 0)
        return;
    if (buttonIndex == 2)
        QZ_SecondFamilyAccess::setMIsScanAddRX27(true);
    QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(kAddWatch, routerLastUI(), {});
}

// The kind of the current entry decides the screen. Before login nothing happens, and with no
// entry at all the tap leads to adding a watch.
void QZ_MainViewController::checkOneWatchInfoAction()
{
    QZLib *lib = QZLib::shareQZ();
    if (!lib->hasLoginSuccess())
        return;
    if (!hasCurrentEntry()) {
        lib->gotoModelFunctionWithLastUIWithDeviceInfo(kAddWatch, routerLastUI(), {});
        return;
    }
    const QVariantMap entry = currentEntry();
    const QVariantMap value = QZ_HomeDeviceEntries::value(entry);
    switch (QZ_HomeDeviceEntries::type(entry)) {
    case QZ_HomeDeviceEntries::Watch:
        lib->gotoModelFunctionWithLastUIWithDeviceInfo(kProfile, routerLastUI(), value);
        break;
    case QZ_HomeDeviceEntries::AddWatch:
        lib->gotoModelFunctionWithLastUIWithDeviceInfo(kAddWatch, routerLastUI(), {});
        break;
    case QZ_HomeDeviceEntries::SecondFamily:
        // A placeholder has no device to edit, so it starts the add flow with the second-family
        // flag set. A real device skips the router and pushes its edit screen, which gets the tab
        // as a plain QObject pointer and has to read it back as that type.
        if (QZ_HomeDeviceEntries::isSecondFamilyPlaceholder(entry)) {
            QZ_SecondFamilyAccess::setMIsScanAddRX27(true);
            lib->gotoModelFunctionWithLastUIWithDeviceInfo(kAddWatch, routerLastUI(), {});
        } else {
            pushScreen(QZ_ScreenFactoryTable::shared().createNamedScreen(
                           QStringLiteral("QZ_RX27EditViewController"),
                           {{QStringLiteral("device"), value}, {QStringLiteral("lastVC"), QVariant::fromValue<QObject *>(this)}}));
        }
        break;
    default:
        break;
    }
}

// Returns the router's result, or 0 when no watch is loaded or no entry is current and the tap
// went to the add flow instead. The router gets just the entry's wear id here, not the whole map.
int QZ_MainViewController::QZ_ShortcutView_ClickFunciton(int functionId)
{
    QZLib *lib = QZLib::shareQZ();
    if (!mHasLoadWatch_ || !hasCurrentEntry()) {
        lib->gotoModelFunctionWithLastUIWithDeviceInfo(kAddWatch, routerLastUI(), {});
        return 0;
    }
    const QVariant wearId = QZ_HomeDeviceEntries::value(currentEntry()).value(QZ_SocketKeys::kWearID);
    return lib->gotoModelFunctionWithLastUIWithDeviceInfo(functionId, routerLastUI(), wearId);
}

// ---- Second family ----

void QZ_MainViewController::QZ_RX27ShortcutView_SelectFunctionIDWithBtn(int tag, QAbstractButton *)
{
    mSecondFamilyPanel->selectFunction(tag, currentEntry());
}

void QZ_MainViewController::hearSecondFamilyPushes()
{
    // The current entry is looked up when a push arrives, not when subscribing, so a change of
    // device in between is respected.
    QZ_AppEvent<QZ_SecondFamilyPush>::subscribe(this, [this](const QZ_SecondFamilyPush &push) {
        mSecondFamilyPanel->RX27_apnsAction(push, QZ_HomeDeviceEntries::imei(currentEntry()));
    });
}

void QZ_MainViewController::startSecondFamilyChat(const QVariantMap &device, int chatType)
{
    // Without an installed second family the request is dropped. The root controller is set first
    // because the call screen is presented from it.
    if (QZ_SecondFamily *family = QZ_SecondFamily::installed()) {
        family->setAppRootController(routerLastUI());
        family->prepareForChatWithChatType(device, chatType);
    }
}

// ---- Complete-profile prompt ----

void QZ_MainViewController::handleScanQRCodeAddDeviceSuccessAction(const QZ_CompleteProfileOffer &offer)
{
    if (offer.flowState != QZLib::kBindWatchState)
        return;
    const QString &message = offer.message;
    // The tag remembers which device the prompt is about: with a message it is the current entry,
    // without one the watch just bound. It travels in the callback because the answer carries only
    // a button index.
    const int tag = message.isEmpty() ? kProfileTagAfterBind : kProfileTagWithMessage;
    QPointer<QZ_MainViewController> self(this);
    QZ_Notifier::instance().showAlert(
        QZ_Localizable::text("完善资料"), message.isEmpty() ? QZ_Localizable::text("完善宝贝资料,可以使用更多功能哟!") : message,
        {QZ_Localizable::text("取消"), QZ_Localizable::text("完善资料")}, [self, tag](int index) {
            if (self)
                self->answerProfilePrompt(tag, index);
        });
}

void QZ_MainViewController::answerProfilePrompt(int tag, int buttonIndex)
{
    if (buttonIndex != 1)
        return;
    QZLib *lib = QZLib::shareQZ();
    if (tag == kProfileTagWithMessage) {
        if (hasCurrentEntry())
            lib->gotoModelFunctionWithLastUIWithDeviceInfo(kProfile, routerLastUI(), QZ_HomeDeviceEntries::value(currentEntry()));
        return;
    }
    // After a bind: the newest watch, the last one listed.
    const QVariantList watches = lib->getWatchList();
    if (watches.isEmpty())
        return;
    const QVariantMap watch = watches.last().toMap();
    // The new watch becomes current before its profile opens, and the pager and device area are
    // updated from that index afterwards. If the entries do not list its imei, the current device
    // stays, yet the profile still opens for the new watch.
    const int index = indexOfImei(watch.value(QZ_SocketKeys::kImei).toString());
    if (index >= 0)
        mCurWearIndex_ = index;
    lib->gotoModelFunctionWithLastUIWithDeviceInfo(kProfile, routerLastUI(), watch);
    updateShortcutScroll();
    updateDeviceInfoView();
}

// ---- Guide ----

void QZ_MainViewController::showGuide()
{
    QWidget *window = QZ_KeyWindow::window();
    // One guide at a time: the guarded pointer turns null once the guide is destroyed, and only
    // then can another be made.
    if (!window || mGuideView_)
        return;
    mGuideView_ = new QZ_HomeGuideView(window);
    mGuideView_->show();
    // Again once the flow that showed the home tab has finished presenting (it raises itself).
    QMetaObject::invokeMethod(mGuideView_, &QWidget::raise, Qt::QueuedConnection);
}
