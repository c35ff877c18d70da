#include "QZ_SettingsDemo.h"

#include "QZLib.h"
#include "QZ_DeviceSettingViewController.h"
#include "QZ_GlobalData.h"
#include "QZ_NavigationController.h"
#include "QZ_SettingMenuTable.h"

#include <QScrollBar>
#include <QTimer>

namespace {
constexpr int kRepliesMsecs = 1500;

QZ_DeviceSettingViewController *hubOf(QZ_NavigationController *navigation)
{
    return navigation ? qobject_cast<QZ_DeviceSettingViewController *>(navigation->topViewController()) : nullptr;
}
} // namespace

QZ_SettingsDemo::QZ_SettingsDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)), mDone(std::move(done))
{
}

void QZ_SettingsDemo::later(std::function<void()> step)
{
    QTimer::singleShot(kRepliesMsecs, this, std::move(step));
}

void QZ_SettingsDemo::openHub(const QString &productId, std::function<void()> shown)
{
    for (const QVariant &entry : QZ_GlobalData::shareQZData()->getTotalDeviceArray()) {
        const QVariantMap device = entry.toMap();
        if (device.value(QStringLiteral("productId")).toString().compare(productId, Qt::CaseInsensitive) == 0) {
            QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(QZ_FunctionId::Settings), mWindow, device);
            break;
        }
    }
    later(std::move(shown));
}

void QZ_SettingsDemo::closeHub()
{
    if (QZ_NavigationController *navigation = QZLib::shareQZ()->getLibNavi(); hubOf(navigation))
        navigation->dismissViewController();
}

void QZ_SettingsDemo::scrollToEnd()
{
    if (QZ_DeviceSettingViewController *hub = hubOf(QZLib::shareQZ()->getLibNavi())) {
        QScrollBar *scroll = hub->mSettingTableview()->verticalScrollBar();
        scroll->setValue(scroll->maximum());
    }
}

void QZ_SettingsDemo::start()
{
    openHub(QStringLiteral("vq71"), [this] {
        mScreenshot(QStringLiteral("60-settings-vq71.png"));
        scrollToEnd();
        later([this] {
            mScreenshot(QStringLiteral("61-settings-vq71-end.png"));
            closeHub();
            openHub(QStringLiteral("p3708"), [this] {
                mScreenshot(QStringLiteral("62-settings-p3708.png"));
                scrollToEnd();
                later([this] {
                    mScreenshot(QStringLiteral("63-settings-p3708-end.png"));
                    closeHub();
                    mDone();
                });
            });
        });
    });
}
