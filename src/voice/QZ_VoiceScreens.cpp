#include "QZ_VoiceScreens.h"

#include "QZ_ScreenFactoryTable.h"
#include "QZ_SystemConfig.h"
#include "QZ_VoiceViewController.h"

namespace {
QZ_BaseViewController *chatFor(const QVariantMap &device)
{
    // Only a watch that chats: its record must be known before the screen loads.
    if (!QZ_SystemConfig::shareSystemConfig()->watchHasVoiceChatFunction(device.value(QStringLiteral("imei")).toString()))
        return nullptr;
    auto *chat = new QZ_VoiceViewController;
    chat->setMDeviceDic(device);
    return chat;
}
} // namespace

void QZ_VoiceScreens::registerScreens()
{
    QZ_ScreenFactoryTable &screens = QZ_ScreenFactoryTable::shared();
    screens.registerFunctionScreen({QZ_FunctionId::VoiceChat, {}, chatFor});
    screens.registerNamedScreen(QStringLiteral("QZ_VoiceViewController"), [](const QVariantMap &args) {
        return chatFor(args.value(QStringLiteral("device")).toMap());
    });
}
