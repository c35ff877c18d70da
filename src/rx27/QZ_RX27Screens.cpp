#include "QZ_RX27Screens.h"

#include "CallViewController.h"
#include "QZ_BindRX27ViewController.h"
#include "QZ_RX27AddContactViewController.h"
#include "QZ_RX27ChatPasswordPopview.h"
#include "QZ_RX27ContactListViewController.h"
#include "QZ_RX27GlobalData.h"
#include "QZ_RX27HabitListViewController.h"
#include "QZ_RX27EditViewController.h"
#include "QZ_RX27MsgViewController.h"
#include "QZ_RX27RelationViewController.h"
#include "QZ_RX27OperateLogViewController.h"
#include "QZ_RX27PlanAddViewController.h"
#include "QZ_RX27PlanViewController.h"
#include "QZ_RX27SettingViewController.h"
#include "QZ_RX27ShortcutView.h"
#include "QZ_ScreenFactoryTable.h"

void QZ_RX27Screens::registerScreens()
{
    QZ_RX27GlobalData::setViews({[](const QRect &frame, QZ_SecondFamily::GridTap onTap) -> QWidget * {
                          auto *grid = new QZ_RX27ShortcutView(frame);
                          grid->setMDelegate(std::move(onTap));
                          return grid;
                      },
                      [](bool isAdmin, QZ_RX27GlobalData::PasswordAnswer answer) {
                          auto *popup = new QZ_RX27ChatPasswordPopview;
                          QObject::connect(popup, &QZ_RX27ChatPasswordPopview::QZ_RX27ChatPasswordPopview_Close, popup,
                                           std::move(answer));
                          popup->popShow(isAdmin);
                      }});
    QZ_SecondFamily::install(QZ_RX27GlobalData::shareRX27Data());
    QZ_HxCallFamily::install(QZ_RX27GlobalData::shareRX27Data());
    QZ_HxCallScreen::setFactory([](const QZ_ImCall &call, bool isCaller, const QString &status) -> QZ_HxCallScreen * {
        return new CallViewController(call, isCaller, status);
    });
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
    registerContactAndPlanScreens();
}

// The contacts and the plans: each takes {"device"}; the contact editor also {"contact"} and the
// plan editor {"plan"} to change one.
void QZ_RX27Screens::registerContactAndPlanScreens()
{
    QZ_ScreenFactoryTable &table = QZ_ScreenFactoryTable::shared();
    const auto deviceOf = [](const QVariantMap &args) { return args.value(QStringLiteral("device")).toMap(); };
    table.registerNamedScreen(QStringLiteral("QZ_RX27ContactListViewController"), [deviceOf](const QVariantMap &args) {
        auto *screen = new QZ_RX27ContactListViewController;
        screen->setMHandleDevice(deviceOf(args));
        return screen;
    });
    table.registerNamedScreen(QStringLiteral("QZ_RX27AddContactViewController"), [deviceOf](const QVariantMap &args) {
        auto *screen = new QZ_RX27AddContactViewController;
        screen->setMRX27Dic(deviceOf(args));
        if (args.contains(QStringLiteral("contact")))
            screen->setMContactDic(args.value(QStringLiteral("contact")).toMap());
        return screen;
    });
    table.registerNamedScreen(QStringLiteral("QZ_RX27PlanViewController"), [deviceOf](const QVariantMap &args) {
        auto *screen = new QZ_RX27PlanViewController;
        screen->setMHandleDevice(deviceOf(args));
        return screen;
    });
    table.registerNamedScreen(QStringLiteral("QZ_RX27PlanAddViewController"), [deviceOf](const QVariantMap &args) {
        auto *screen = new QZ_RX27PlanAddViewController;
        screen->setMRX27Dic(deviceOf(args));
        if (args.contains(QStringLiteral("plan")))
            screen->setMPlanDic(args.value(QStringLiteral("plan")).toMap());
        return screen;
    });
}
