/*
 * Forwards the application's calls to the toy's link and passes the link's state changes back. The
 * link is fetched through mLink at each use instead of being stored. monitorVedeVeve() registers
 * this object as the link's function delegate; updateState() then reports the MAC and tells the
 * delegate set with setMyDelegate().
 */
#include "VedeVeve.h"

#include "BTLECentralManager.h"
#include "BTMachineDownloadManager.h"
#include "BTSettingKeys.h"
#include "BTUserDefaults.h"
#include "ReportMachineMac.h"

#include <QCoreApplication>

VedeVeve *VedeVeve::getInstance()
{
    // The link is not touched until a call needs it. The application object becomes the parent, so
    // it should exist before the first call here.
    static VedeVeve *shared = new VedeVeve([] { return BTLECentralManager::shared(); }, QCoreApplication::instance());
    return shared;
}

void VedeVeve::installAsStoryToy()
{
    QZ_StoryToy::install(getInstance());
}

VedeVeve::VedeVeve(std::function<BTLECentralManager *()> link, QObject *parent) : QObject(parent), mLink(std::move(link)) {}

void VedeVeve::initVedeVeve()
{
    BTUserDefaults::setValue(true, BTSettingKeys::doorOpen);
    BTMachineDownloadManager::shared()->checkUpdateInfo();
}

void VedeVeve::setMyDelegate(QZ_StoryToyDelegate *delegate)
{
    mDelegate = delegate;
    mDelegateObject = dynamic_cast<QObject *>(delegate);
    // Remembers that the delegate was a QObject, so that a null mDelegateObject later means it was
    // destroyed. Any other delegate is not watched and must be unset before it goes.
    mDelegateIsObject = mDelegateObject != nullptr;
}

QZ_StoryToyDelegate *VedeVeve::myDelegate() const
{
    if (mDelegateIsObject && !mDelegateObject)
        return nullptr;
    return mDelegate;
}

void VedeVeve::monitorVedeVeve()
{
    link()->setFunctionDelegate(this);
}

void VedeVeve::unmonitorVedeVeve()
{
    // Whoever holds the link, a game screen included.
    link()->setFunctionDelegate(nullptr);
}

void VedeVeve::autoConn()
{
    BTLECentralManager *manager = link();
    if (!manager->isA2DPConn())
        return;
    // An existing connection is left alone, but the A2DP state is saved either way.
    if (!manager->isConnectBT())
        manager->startConnectBTWithWaitingFlg(false);
    manager->saveA2DPState(true);
}

bool VedeVeve::isConnectBT()
{
    return link()->isConnectBT();
}

bool VedeVeve::isConnectBTFailed()
{
    return link()->isConnectBTFailed();
}

bool VedeVeve::isBTConnecting()
{
    return link()->isBTConnecting();
}

void VedeVeve::startConnectBT()
{
    link()->startConnectBT();
}

void VedeVeve::startConnectBTWithWaitingFlg(bool showWaiting)
{
    link()->startConnectBTWithWaitingFlg(showWaiting);
}

void VedeVeve::stopConnectBT()
{
    link()->stopConnectBT();
}

QString VedeVeve::getBtName()
{
    return link()->btName();
}

QString VedeVeve::getMac()
{
    return link()->btMac();
}

void VedeVeve::updateState(qint64 state)
{
    // Holds for the latest state only: any other state after MacReceived turns it false again.
    mIsGetMacFlg = state == BTLECentralManager::MacReceived;
    ReportMachineMac::reportMac(link()->btMac());
    if (QZ_StoryToyDelegate *delegate = myDelegate())
        delegate->updateState();
}
