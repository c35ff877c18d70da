/*
 * Carries out the function chosen in a watch pin's callout. Screens are created by name and handed
 * over through screenChosen, since nothing is presented here; a call goes to the system as a tel
 * URL. Offers to complete a profile are alerts, and their answers come back through
 * alertViewClickedButtonAtIndex, where the tag decides which watch is opened for editing.
 */
#include "QZ_LocationCallouts.h"

#include "QZ_AnalyticsService.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SystemConfig.h"
#include "QZ_TelAddress.h"
#include "QZ_UrlOpener.h"
#include "QZ_WatchLocation.h"

#include <QPointer>

QZ_LocationCallouts::QZ_LocationCallouts(std::function<QString()> shownImei, QObject *parent)
    : QObject(parent), mShownImei(std::move(shownImei))
{
}

// A function number outside the four cases does nothing.
void QZ_LocationCallouts::customCallOutView(const QString &deviceID, int functionID, const QZ_CoordinateRegion &region)
{
    const QVariantMap device = QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(deviceID);
    const QZ_ScreenFactoryTable &screens = QZ_ScreenFactoryTable::shared();
    switch (functionID) {
    case kCall:
        dial(device);
        break;
    case kListen:
        emit screenChosen(screens.createNamedScreen(QStringLiteral("QZ_MonitorViewController"), {{QStringLiteral("device"), device}}));
        break;
    case kChat:
        // A watch without voice chat gets no screen and no message.
        if (QZ_SystemConfig::shareSystemConfig()->watchHasVoiceChatFunction(deviceID))
            emit screenChosen(screens.createNamedScreen(QStringLiteral("QZ_VoiceViewController"), {{QStringLiteral("device"), device}}));
        break;
    case kWifiCorrection: {
        const QVariantMap loc = QZ_GlobalData::shareQZData()->getOneDeviceLatestData(deviceID).value(QZ_SocketKeys::kLoc).toMap();
        const QGeoCoordinate point = QZ_WatchLocation::coordinateOfLoc(loc);
        // Latitude and longitude both 0 stand for a watch without a position.
        const bool none = point.latitude() == 0 && point.longitude() == 0;
        // With no fix and a map centred on 22.5, 114.1, mRegion is centred there while mCoordinate
        // still carries 0, 0. The spans come from the map in either case.
        const QGeoCoordinate centre = none ? region.center : point;
        QVariantMap args{{QStringLiteral("mDeviceInfo"), device},
                         {QStringLiteral("mCoordinate"), QVariantMap{{QStringLiteral("lat"), point.latitude()}, {QStringLiteral("lon"), point.longitude()}}},
                         {QStringLiteral("mRegion"), QVariantMap{{QStringLiteral("lat"), centre.latitude()},
                                                                 {QStringLiteral("lon"), centre.longitude()},
                                                                 {QStringLiteral("latitudeDelta"), region.latitudeDelta},
                                                                 {QStringLiteral("longitudeDelta"), region.longitudeDelta}}}};
        const QString address = loc.value(QZ_SocketKeys::kAddress).toString();
        // The key is left out altogether when no address is known.
        if (!address.isEmpty())
            args.insert(QStringLiteral("mAddressStr"), address);
        emit screenChosen(screens.createNamedScreen(QStringLiteral("QZ_WiFiLocModifyViewController"), args));
        break;
    }
    default:
        break;
    }
}

// dialled means the number was handed to the system, not that a call was connected.
void QZ_LocationCallouts::dial(const QVariantMap &device)
{
    // A number the phone-number check refuses is asked for like a missing one.
    const QUrl tel = QZ_TelAddress::fromPhoneNumber(device.value(QStringLiteral("mobile")).toString());
    if (!tel.isValid()) {
        offerCompletion(kCompleteNumberTag, QZ_Localizable::text("未设置手表的电话号码,无法拨打电话,是否完善资料?"));
        return;
    }
    QZ_UrlOpener::openURL(tel);
    QZ_AnalyticsService::shared().event(QStringLiteral("CA"));
    emit dialled();
}

void QZ_LocationCallouts::offerToCompleteProfile()
{
    offerCompletion(kCompleteProfileTag, QZ_Localizable::text("完善宝贝资料,可以使用更多功能哟!"));
}

// The order of the button texts matters: the answer is their index, 0 for cancel and 1 for
// completing.
void QZ_LocationCallouts::offerCompletion(int tag, const QString &message)
{
    // The alert can outlive this object, so its callback holds a guarded pointer and does nothing
    // once the object is gone.
    QPointer<QZ_LocationCallouts> self(this);
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("完善资料"), message,
                                      {QZ_Localizable::text("取消"), QZ_Localizable::text("完善资料")}, [self, tag](int index) {
                                          if (self)
                                              self->alertViewClickedButtonAtIndex(tag, index);
                                      });
}

void QZ_LocationCallouts::alertViewClickedButtonAtIndex(int tag, int buttonIndex)
{
    if (buttonIndex != 1)
        return;
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    if (tag == kCompleteNumberTag) {
        // The watch is looked up when the offer is answered, so it may differ from the one whose
        // call prompted it.
        openAddDevice(data->getOneDeviceInfoByImei(mShownImei()));
    } else if (tag == kCompleteProfileTag) {
        // The newly bound watch is taken to be the last of the list.
        const QVariantList all = data->getTotalDeviceArray();
        if (!all.isEmpty())
            openAddDevice(all.last().toMap());
    }
}

void QZ_LocationCallouts::openAddDevice(const QVariantMap &device)
{
    // An IMEI without device information opens no screen.
    if (device.isEmpty())
        return;
    emit screenChosen(QZ_ScreenFactoryTable::shared().createNamedScreen(
        QStringLiteral("QZ_AddDeviceViewController"), {{QStringLiteral("mShowType"), 1}, {QStringLiteral("mDeviceInfo"), device}}));
}
