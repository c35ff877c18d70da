#pragma once

#include "QZ_BaseViewController.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationController.h"
#include "QZ_Timing.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtTest>

// The demo world's watches and the screens the application's tests open on them: a screen of the
// screen table on one watch, pushed on a fresh navigation in the key window.
namespace DemoWorldScreens {

inline const QString kVq71 = QStringLiteral("860000000000011");
inline const QString kP3708 = QStringLiteral("860000000000029");
inline const QString kVq18w = QStringLiteral("860000000000045");

struct Screen {
    QString name;
    QString imei;
    QVariantMap args;
};

inline QVariantMap device(const QString &imei)
{
    return QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(imei);
}

// The watch the screens act on.
inline void selectWatch(const QString &imei)
{
    QZ_GlobalData::shareQZData()->setMCurDeviceInfo(device(imei));
}

// Waits for the screen's first replies and lets its animations end.
inline void settle()
{
    for (int i = 0; i < 4; ++i) {
        QZ_Timing::advance(250);
        QTest::qWait(50);
    }
}

// The screen on a fresh navigation in the key window, settled; the navigation is the caller's.
inline QPointer<QZ_NavigationController> present(QZ_BaseViewController *screen)
{
    QPointer<QZ_NavigationController> navigation = new QZ_NavigationController(new QZ_BaseViewController);
    navigation->presentIn(QZ_KeyWindow::window());
    navigation->pushViewController(screen);
    settle();
    return navigation;
}

} // namespace DemoWorldScreens
