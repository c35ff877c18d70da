#pragma once

#include "QZ_BaseViewController.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationController.h"
#include "QZTestWorld.h"

#include <QPointer>
#include <QSignalSpy>
#include <memory>

// A location screen presented as the root of its own navigation stack over the key window, as the
// router opens it, on the watch selected by imei.
template <typename Screen>
class LocationScreenFixture {
public:
    QPointer<QZ_NavigationController> navigation;
    QPointer<Screen> screen;
    std::unique_ptr<QSignalSpy> dismissed;

    Screen *open(Screen *created)
    {
        screen = created;
        navigation = new QZ_NavigationController(created);
        dismissed = std::make_unique<QSignalSpy>(navigation.data(), &QZ_NavigationController::dismissed);
        navigation->presentIn(QZ_KeyWindow::window());
        return created;
    }
    void close()
    {
        dismissed.reset();
        delete navigation.data();
    }
    bool wentBack() const { return dismissed && dismissed->count() > 0; }
};

inline void selectWatch(const QString &imei)
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    data->setMCurDeviceInfo(data->getOneDeviceInfoByImei(imei));
}

inline void cacheSetting(const QString &imei, const char *key, const QVariant &value)
{
    QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr(imei, {QVariantMap{{"key", key}, {"value", value}}});
}

// The texts of the toasts shown, in order.
inline QStringList shownToasts()
{
    return QZTestWorld::notifier().textsOfKind(QStringLiteral("toast"));
}
