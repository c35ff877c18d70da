#include "QZ_SecondFamilyDemoHome.h"

#include "QZ_DemoPointer.h"
#include "QZ_DeviceTabStrip.h"
#include "QZ_HomeDeviceEntries.h"
#include "QZ_MainViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_RX27ShortcutView.h"
#include "QZ_ShortcutButton.h"

#include <QList>
#include <QPushButton>
#include <QVariantList>

namespace QZ_SecondFamilyDemoHome {

QZ_MainViewController *home(QWidget *window)
{
    return window ? window->findChild<QZ_MainViewController *>() : nullptr;
}

QZ_NavigationController *navigation(QWidget *window)
{
    QZ_MainViewController *tab = home(window);
    return tab ? tab->navigationController() : nullptr;
}

bool selectAdministeredDevice(QWidget *window)
{
    return selectDevice(window, kAdministered);
}

bool selectDevice(QWidget *window, const QString &imei)
{
    QZ_MainViewController *tab = home(window);
    if (!tab || !tab->mIconScrollview())
        return false;
    const QVariantList entries = tab->mWearArray();
    for (int i = 0; i < entries.size() && i < tab->mIconScrollview()->buttons().size(); ++i) {
        if (QZ_HomeDeviceEntries::imei(entries.at(i).toMap()) == imei) {
            tab->mIconScrollview()->buttons().at(i)->click();
            return true;
        }
    }
    return false;
}

bool tapGrid(QWidget *window, int tag)
{
    QZ_MainViewController *tab = home(window);
    if (!tab)
        return false;
    for (QZ_RX27ShortcutView *grid : tab->findChildren<QZ_RX27ShortcutView *>()) {
        if (grid->isVisible() && grid->buttonForTag(tag)) {
            QZ_DemoPointer::tap(grid->buttonForTag(tag));
            return true;
        }
    }
    return false;
}

} // namespace QZ_SecondFamilyDemoHome
