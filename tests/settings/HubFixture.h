#pragma once

#include "QZTestWorld.h"
#include "QZ_BluetoothFirmwareUpdate.h"
#include "QZ_DeviceSettingViewController.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationController.h"
#include "QZ_SettingHubRequests.h"
#include "QZ_SettingMenuTable.h"
#include "QZ_SettingTableViewCell.h"

#include <QPointer>
#include <QWidget>
#include <memory>

// The settings hub on the selected watch, presented in a navigation controller of its own over
// the key window, and its cells found by settings id. Tests without the application's session
// give it a key window of its own.
class HubFixture {
public:
    QPointer<QZ_NavigationController> navigation;
    QPointer<QZ_DeviceSettingViewController> hub;
    std::unique_ptr<QWidget> window;

    void showKeyWindow()
    {
        window = std::make_unique<QWidget>();
        window->resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
        QZ_KeyWindow::setWindow(window.get());
        window->show();
    }
    void dropKeyWindow()
    {
        QZ_KeyWindow::setWindow(nullptr);
        window.reset();
    }

    QZ_DeviceSettingViewController *open()
    {
        hub = new QZ_DeviceSettingViewController;
        navigation = new QZ_NavigationController(hub);
        navigation->presentIn(QZ_KeyWindow::window());
        return hub;
    }
    void close() { delete navigation.data(); }

    QZ_SettingTableViewCell *cellOf(int id) const
    {
        const QList<QList<int>> menu = hub->mFunctionIDArr();
        for (int section = 0; section < menu.size(); ++section) {
            const qsizetype row = menu.at(section).indexOf(id);
            if (row >= 0)
                return hub->mSettingTableview()->cellForRowAtIndexPath(section, int(row));
        }
        return nullptr;
    }
    QString detailOf(int id) const { return hub->rowStore().getOneFunctionData(id).value("detail").toString(); }
};

// A watch record as the device list holds it, kept as the only and selected watch.
inline QVariantMap selectWatch(const QString &imei, const QString &productId, const QString &sVer, bool admin = true,
                               const QString &fVer = QStringLiteral("F1"))
{
    const QVariantMap device{{"imei", imei}, {"productId", productId}, {"sVer", sVer}, {"fVer", fVer},
                             {"isAdmin", admin}, {"wearID", 5001}};
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    data->saveNewDeviceArray({device});
    data->setMCurDeviceInfo(device);
    return device;
}

// The texts of the toasts shown, in order.
inline QStringList toastTexts()
{
    return QZTestWorld::notifier().textsOfKind(QStringLiteral("toast"));
}
