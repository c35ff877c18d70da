/*
 * Tells the shared factory table how to build the voice feature's screens. Function ids and names
 * lead to the same builders for chat and listening, so either screen has its watch's record before
 * it is handed over, whichever way it was asked for. registerScreens() has to run before these
 * entries can be found in the table.
 */
#include "QZ_VoiceScreens.h"

#include "QZ_SocketKeys.h"
#include "QZLib.h"
#include "QZ_MonitorViewController.h"
#include "QZ_PushMsgViewController.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SystemConfig.h"
#include "QZ_VoiceViewController.h"

namespace {
// Gives null for a watch without voice chat, so whoever opens the chat must expect to get no
// screen.
QZ_BaseViewController *chatFor(const QVariantMap &device)
{
    // Only a watch that chats: its record must be known before the screen loads.
    if (!QZ_SystemConfig::shareSystemConfig()->watchHasVoiceChatFunction(device.value(QZ_SocketKeys::kImei).toString()))
        return nullptr;
    auto *chat = new QZ_VoiceViewController;
    chat->setMDeviceDic(device);
    return chat;
}

QZ_BaseViewController *monitorFor(const QVariantMap &device)
{
    auto *monitor = new QZ_MonitorViewController;
    monitor->setMDeviceInfo(device);
    return monitor;
}
} // namespace

void QZ_VoiceScreens::registerScreens()
{
    QZ_ScreenFactoryTable &screens = QZ_ScreenFactoryTable::shared();
    // No condition is given here, as chatFor does its own check.
    screens.registerFunctionScreen({QZ_FunctionId::VoiceChat, {}, chatFor});
    screens.registerNamedScreen(QStringLiteral("QZ_VoiceViewController"), [](const QVariantMap &args) {
        return chatFor(args.value(QStringLiteral("device")).toMap());
    });
    // The router opens listening only when both numbers are known (else it offers the profile).
    screens.registerFunctionScreen({QZ_FunctionId::Monitor, &QZLib::watchNumbersAllowMonitoring, monitorFor});
    screens.registerNamedScreen(QStringLiteral("QZ_MonitorViewController"), [](const QVariantMap &args) {
        return monitorFor(args.value(QStringLiteral("device")).toMap());
    });
    screens.registerNamedScreen(QStringLiteral("QZ_PushMsgViewController"),
                                [](const QVariantMap &) { return new QZ_PushMsgViewController; });
}
