#include "QZ_RX27Screens.h"

#include "QZ_BindRX27ViewController.h"
#include "QZ_RX27GlobalData.h"
#include "QZ_RX27HabitListViewController.h"
#include "QZ_RX27EditViewController.h"
#include "QZ_RX27MsgViewController.h"
#include "QZ_RX27RelationViewController.h"
#include "QZ_RX27OperateLogViewController.h"
#include "QZ_RX27SettingViewController.h"
#include "QZ_ScreenFactoryTable.h"

void QZ_RX27Screens::registerScreens()
{
    QZ_SecondFamily::install(QZ_RX27GlobalData::shareRX27Data());
    QZ_ScreenFactoryTable::shared().registerNamedScreen(QStringLiteral("QZ_BindRX27ViewController"),
                                                        [](const QVariantMap &args) {
                                                            auto *screen = new QZ_BindRX27ViewController;
                                                            screen->setMImeiStr(args.value(QStringLiteral("mImeiStr")).toString());
                                                            return screen;
                                                        });
    const auto deviceOf = [](const QVariantMap &args) { return args.value(QStringLiteral("device")).toMap(); };
    QZ_ScreenFactoryTable::shared().registerNamedScreen(QStringLiteral("QZ_RX27SettingViewController"),
                                                        [deviceOf](const QVariantMap &args) {
                                                            auto *screen = new QZ_RX27SettingViewController;
                                                            screen->setMHandleDevice(deviceOf(args));
                                                            return screen;
                                                        });
    QZ_ScreenFactoryTable::shared().registerNamedScreen(QStringLiteral("QZ_RX27HabitListViewController"),
                                                        [deviceOf](const QVariantMap &args) {
                                                            auto *screen = new QZ_RX27HabitListViewController;
                                                            screen->setMHandleDic(deviceOf(args));
                                                            return screen;
                                                        });
    QZ_ScreenFactoryTable::shared().registerNamedScreen(QStringLiteral("QZ_RX27MsgViewController"),
                                                        [deviceOf](const QVariantMap &args) {
                                                            auto *screen = new QZ_RX27MsgViewController;
                                                            screen->setMHandleDeviceInfo(deviceOf(args));
                                                            return screen;
                                                        });
    QZ_ScreenFactoryTable::shared().registerNamedScreen(QStringLiteral("QZ_RX27RelationViewController"),
                                                        [deviceOf](const QVariantMap &args) {
                                                            auto *screen = new QZ_RX27RelationViewController;
                                                            screen->setMHandleDevice(deviceOf(args));
                                                            return screen;
                                                        });
    QZ_ScreenFactoryTable::shared().registerNamedScreen(QStringLiteral("QZ_RX27EditViewController"),
                                                        [deviceOf](const QVariantMap &args) {
                                                            auto *screen = new QZ_RX27EditViewController;
                                                            screen->setMHandleDic(deviceOf(args));
                                                            screen->setMLastVC(args.value(QStringLiteral("lastVC")).value<QObject *>());
                                                            return screen;
                                                        });
    QZ_ScreenFactoryTable::shared().registerNamedScreen(QStringLiteral("QZ_RX27OperateLogViewController"),
                                                        [deviceOf](const QVariantMap &args) {
                                                            auto *screen = new QZ_RX27OperateLogViewController;
                                                            screen->setMHandleDevice(deviceOf(args));
                                                            return screen;
                                                        });
}
