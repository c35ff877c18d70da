#pragma once

#include "BTLECentralManagerDelegate.h"
#include "QZ_StoryToy.h"

#include <QObject>
#include <QPointer>
#include <functional>

class BTLECentralManager;

// The story module's one door for the rest of the application: it starts the module, forwards
// connect and disconnect to the toy's link, answers the link's state, name and MAC, reports a new
// MAC to the partner, and tells its delegate of every state change.
class VedeVeve : public QObject, public QZ_StoryToy, public BTLECentralManagerDelegate {
    Q_OBJECT
public:
    // The application's facade on the shared link, made on first use.
    static VedeVeve *getInstance();
    // Installs the shared facade as the application's story toy.
    static void installAsStoryToy();

    // A facade on the given link (the shared one when none is given at use).
    explicit VedeVeve(std::function<BTLECentralManager *()> link, QObject *parent = nullptr);

    // QZ_StoryToy
    void initVedeVeve() override;
    void setMyDelegate(QZ_StoryToyDelegate *delegate) override;
    QZ_StoryToyDelegate *myDelegate() const override;
    void monitorVedeVeve() override;
    void unmonitorVedeVeve() override;
    void autoConn() override;
    bool isConnectBT() override;
    bool isConnectBTFailed() override;
    bool isBTConnecting() override;
    void startConnectBTWithWaitingFlg(bool showWaiting) override;
    void stopConnectBT() override;
    QString getBtName() override;
    QString getMac() override;

    void startConnectBT();
    bool isGetMac() const { return mIsGetMacFlg; }

    // BTLECentralManagerDelegate
    void updateState(qint64 state) override;

private:
    BTLECentralManager *link() const { return mLink(); }

    std::function<BTLECentralManager *()> mLink;
    bool mIsGetMacFlg = false;
    QZ_StoryToyDelegate *mDelegate = nullptr;
    // Watches a delegate that is a QObject, so that one that goes is never called.
    QPointer<QObject> mDelegateObject;
    bool mDelegateIsObject = false;
};
