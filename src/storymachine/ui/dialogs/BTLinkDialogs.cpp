/*
 * Each method builds a new popup, fills in its texts, picture and buttons, and shows it; the
 * caller's callbacks are handed to the buttons. Only the waiting dialog is remembered, because the
 * link has to take it down by itself when connecting ends. It is held by a QPointer, which turns
 * null if the dialog is deleted elsewhere. The plain one-button messages share showPlain.
 */
#include "BTLinkDialogs.h"

#include "BTConnectedView.h"
#include "BTConnectingView.h"
#include "BTPopupDialog.h"
#include "BundleUtil.h"
#include "QZ_Localizable.h"

#include <QDebug>
#include <QLabel>
#include <QLoggingCategory>

namespace {
// Warnings and above are on by default, so the debug line in showDontSupportDialog appears only
// when the logging rules enable this category.
Q_LOGGING_CATEGORY(lcStoryUi, "qz.story.ui", QtWarningMsg)
} // namespace

void BTLinkDialogs::install()
{
    // A function-local static is built on the first call and lives until the process exits, so the
    // presenter registered by address outlasts the dialogs' callbacks that capture it. Further
    // calls register the same object.
    static BTLinkDialogs dialogs;
    BTLinkPresenter::install(&dialogs);
}

void BTLinkDialogs::showPlain(const QString &title, const QString &message, const QString &button)
{
    auto *dialog = new BTPopupDialog(title, message);
    dialog->addButton(button);
    dialog->showDialog();
}

// The flag selects only the title and message; the guide picture and the single button are the
// same in both cases.
void BTLinkDialogs::showBluetoothDialog(bool doorOpen)
{
    auto *dialog = doorOpen ? new BTPopupDialog(QZ_Localizable::text("木有找到vaz~"),
                                                QZ_Localizable::text("请开启蓝牙，连接带有“VedeVeve”字样的设备”"))
                            : new BTPopupDialog(QZ_Localizable::text("木有找到蓝牙设备~"),
                                                QZ_Localizable::text("请开启蓝牙，连接蓝牙设备"));
    auto *guide = new QLabel;
    guide->setObjectName(QStringLiteral("BTGuidePicture"));
    guide->resize(kViewWidth, 158); // 157.5 points, rounded to whole ones
    guide->setScaledContents(true);
    guide->setPixmap(BundleUtil::imageFromBundleImageNamed(QStringLiteral("hardware_setting_guide_bg.png")));
    dialog->addBTOtherView(guide);
    dialog->addButton(QZ_Localizable::text("稍后再说"), {}, BTPopupDialog::ButtonRole::Cancel);
    dialog->showDialog();
}

void BTLinkDialogs::showWaitingDialog(std::function<void()> onCancel)
{
    auto *dialog = new BTPopupDialog(QString(), QString());
    auto *connecting = new BTConnectingView(QRect(0, 0, kViewWidth, 100));
    dialog->addBTOtherView(connecting);
    // mWaiting is cleared before onCancel runs, so if the callback ends up in removeWaitingDialog,
    // that finds nothing to fade. An empty onCancel is allowed.
    dialog->addButton(QZ_Localizable::text("取消连接"), [this, onCancel = std::move(onCancel)] {
        mWaiting.clear();
        if (onCancel)
            onCancel();
    });
    mWaiting = dialog;
    dialog->showDialog();
    // The scene is built hidden and its slides run from this call, so it comes after the dialog is
    // shown.
    connecting->btConnecting();
}

// Does nothing when no waiting dialog is up or it has already been deleted. The pointer is cleared
// as soon as the fade is asked for, so a second call does not fade the same dialog again.
void BTLinkDialogs::removeWaitingDialog()
{
    if (mWaiting)
        mWaiting->fadeOut();
    mWaiting.clear();
}

void BTLinkDialogs::showA2dpOffDialog(std::function<void()> onAcknowledge)
{
    auto *dialog = new BTPopupDialog(
        QZ_Localizable::text("提示"),
        QZ_Localizable::text("请在本机的蓝牙设置中连接VedeVeve，否则音频会在本机上播放"));
    dialog->addButton(QZ_Localizable::text("我知道了"), std::move(onAcknowledge));
    dialog->showDialog();
}

// The reason goes to the log alone; the user sees a fixed text whatever it says.
void BTLinkDialogs::showDontSupportDialog(const QString &reason)
{
    qCDebug(lcStoryUi).noquote() << "the story toy's link is not supported:" << reason;
    showPlain(QZ_Localizable::text("该功能不支持该设备或系统"),
              QZ_Localizable::text("未找到可用的低功耗蓝牙适配器"), QZ_Localizable::text("我知道了"));
}

void BTLinkDialogs::showDisconnectHelpDialog()
{
    showPlain(QZ_Localizable::text("不知道如何断开蓝牙设备？"),
              QZ_Localizable::text("请前往本机的蓝牙设置，关闭蓝牙，或者断开已连接的蓝牙音频设备"),
              QZ_Localizable::text("知道了"));
}

// Only the destructive button carries onDisconnect. The other is given no callback, so choosing it
// leaves the link as it is.
void BTLinkDialogs::askDisconnect(std::function<void()> onDisconnect)
{
    auto *dialog = new BTPopupDialog(QString(), QString());
    dialog->addBTOtherView(new BTConnectedView(QRect(0, 0, kViewWidth, 100)));
    dialog->addButton(QZ_Localizable::text("断开连接"), std::move(onDisconnect), BTPopupDialog::ButtonRole::Destructive);
    dialog->addButton(QZ_Localizable::text("稍后再说"), {}, BTPopupDialog::ButtonRole::Cancel);
    dialog->showDialog();
}
