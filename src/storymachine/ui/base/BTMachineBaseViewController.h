#pragma once

#include "BTBaseViewController.h"
#include "BTLECentralManagerDelegate.h"
#include "BTPopupDialog.h"

#include <QPointer>


// The base of the screens that work with the story toy. While visible it is the toy link's one
// delegate and connects by itself when the phone's sound already plays through the toy; failed
// connects bring the not-found dialog (the restart hint from the third, once a toy has ever been
// found), a scan time-out the Bluetooth dialog. It offers one stop-game prompt and the link check
// the games make between tips, and stops and resumes a game and its music when the application
// goes out of sight and comes back. Portrait only.
class BTMachineBaseViewController : public BTBaseViewController, public BTLECentralManagerDelegate {
    Q_OBJECT
public:
    static inline const QString kPhoneIncoming = QStringLiteral("phone_incoming");
    static inline const QString kPhoneDisconnected = QStringLiteral("phone_disconnected");

    explicit BTMachineBaseViewController(QWidget *parent = nullptr);
    ~BTMachineBaseViewController() override;

    // BTLECentralManagerDelegate: the hook first, then the failure dialogs.
    void updateState(qint64 state) override;

    void showStopAlert();
    // A link that is not connected ends the game, says so and restarts the music.
    void checkConnectBT();
    // Connects without the waiting dialog when the sound plays through the toy.
    void autoConn();
    // The toy's shop page, titled strTitle (or "vaz"): the stored sale address, else the
    // deployment's shop page ("partnerPages"."storyShop"); nothing opens without either.
    void gotoBuyMM();
    void showNoFindVedeVeve();
    void showResetVedeVeve();

    QString strUrl() const { return mStrUrl; }
    void setStrUrl(const QString &url) { mStrUrl = url; }
    QString strTitle() const { return mStrTitle; }
    void setStrTitle(const QString &title) { mStrTitle = title; }
    qint64 connectCount() const { return mConnectCount; }
    BTPopupDialog *stopAlert() const { return mStopAlert; }

    bool shouldAutorotateToInterfaceOrientation(Qt::ScreenOrientation orientation) const
    {
        return orientation == Qt::PortraitOrientation;
    }
    Qt::ScreenOrientations supportedInterfaceOrientations() const { return Qt::PortraitOrientation; }

protected:
    // Hooks, empty here.
    virtual void updateBTState() {}
    virtual void stopPlayGame() {}
    virtual void stopPlayGameNoAnim() {}
    virtual void playBackgroundMusic() {}
    virtual void stopBackgroundMusic() {}
    virtual void showRoleView() {}

    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

    void appDidEnterBackgroundNotification();
    void appWillEnterForegroundNotification();
    void phoneIncoming();
    void phoneDisconnected();

private:
    void releaseLink();

    qint64 mConnectCount = 0;
    QPointer<BTPopupDialog> mStopAlert;
    QString mStrUrl;
    QString mStrTitle;
    QMetaObject::Connection mHiddenConnection;
};
