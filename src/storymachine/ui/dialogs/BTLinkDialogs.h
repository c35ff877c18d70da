#pragma once

#include "BTLinkPresenter.h"
#include "BTPopupDialog.h"

#include <QPointer>

// The story link's dialogs as the module draws them, on BTPopupDialog: installed as the link's
// presenter at start-up.
class BTLinkDialogs : public BTLinkPresenter {
public:
    static constexpr int kViewWidth = 260;

    // Installs the application's one presenter.
    static void install();

    void showBluetoothDialog(bool doorOpen) override;
    void showWaitingDialog(std::function<void()> onCancel) override;
    void removeWaitingDialog() override;
    void showA2dpOffDialog(std::function<void()> onAcknowledge) override;
    void showDontSupportDialog(const QString &reason) override;
    void showDisconnectHelpDialog() override;
    void askDisconnect(std::function<void()> onDisconnect) override;

    BTPopupDialog *waitingDialog() const { return mWaiting; }

private:
    static void showPlain(const QString &title, const QString &message, const QString &button);

    QPointer<BTPopupDialog> mWaiting;
};
