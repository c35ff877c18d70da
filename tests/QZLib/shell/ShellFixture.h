#pragma once

#include "AppDelegate.h"
#include "QZLib.h"
#include "RecordingBluetoothAccompany.h"
#include "RecordingSecondFamily.h"
#include "RecordingVoiceMessages.h"
#include "QZ_AlertEnigne.h"
#include "QZ_AnalyticsService.h"
#include "QZ_BaseViewController.h"
#include "QZ_CustomerServiceChat.h"
#include "QZ_GlobalData.h"
#include "QZ_HomeSchoolReminders.h"
#include "QZ_KeyWindow.h"
#include "QZ_LocalNotificationSchedule.h"
#include "QZ_MapServices.h"
#include "QZ_MemorySecretStore.h"
#include "QZ_NotificationCenter.h"
#include "QZ_PushService.h"
#include "QZ_RecordingNotifier.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SecondFamily.h"
#include "QZ_SecretStore.h"
#include "QZ_ShareService.h"
#include "QZ_UrlOpener.h"
#include "QZ_VoiceMessages.h"

#include <QList>
#include <QUrl>
#include <QWidget>
#include <memory>

// A screen the tests register for a function id; it remembers the device it was made for.
class FakeFeatureScreen : public QZ_BaseViewController {
    Q_OBJECT
public:
    FakeFeatureScreen(QZ_FunctionId function, const QVariantMap &device) : functionId(qToUnderlying(function)), device(device) {}
    int functionId;
    QVariantMap device;
};

// Everything the facade reaches outside itself, recorded, and a window to present on. Each test
// starts from a fresh facade, preferences and services.
class ShellFixture {
public:
    QZ_RecordingNotifier notifier;
    QZ_LocalNotificationSchedule schedule;
    QZ_MemorySecretStore secrets;
    QList<QUrl> opened;
    QList<FakeFeatureScreen *> created;
    std::unique_ptr<QWidget> window;
    // The later subsystems, installed by the tests that call installSubsystems().
    RecordingBluetoothAccompany accompany;
    RecordingVoiceMessages voice;
    RecordingSecondFamily family;

    void installSubsystems()
    {
        QZ_BluetoothAccompany::install(&accompany);
        QZ_VoiceMessages::install(&voice);
        QZ_SecondFamily::install(&family);
    }

    void setUp()
    {
        notifier.clear();
        QZ_Notifier::setInstance(&notifier);
        QZ_LocalNotificationSchedule::setInstance(&schedule);
        QZ_SecretStore::setInstance(&secrets);
        QZ_UrlOpener::setHandler([this](const QUrl &url) {
            opened << url;
            return true;
        });
        window = std::make_unique<QWidget>();
        window->resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
        QZ_KeyWindow::setWindow(window.get());
        window->show();
    }

    void tearDown()
    {
        QZLib::destoryLib();
        QZ_AlertEnigne::destroyShareQZAlert();
        QZ_BluetoothAccompany::install(nullptr);
        QZ_VoiceMessages::install(nullptr);
        QZ_HomeSchoolReminders::install(nullptr);
        QZ_SecondFamily::install(nullptr);
        QZ_ScreenFactoryTable::shared().clear();
        QZ_PushService::shared()->reset();
        QZ_CustomerServiceChat::shared()->reset();
        QZ_ShareService::shared()->reset();
        QZ_AnalyticsService::shared().reset();
        QZ_MapServices::shared().reset();
        QZ_UrlOpener::setHandler(nullptr);
        QZ_LocalNotificationSchedule::setInstance(nullptr);
        QZ_Notifier::setInstance(nullptr);
        QZ_KeyWindow::setWindow(nullptr);
        window.reset();
        opened.clear();
        created.clear();
        accompany = RecordingBluetoothAccompany();
        voice = RecordingVoiceMessages();
        family = RecordingSecondFamily();
        schedule = QZ_LocalNotificationSchedule();
    }

    void registerScreens(const QList<QZ_FunctionId> &functions, const QZ_ScreenFactoryTable::Guard &guard = {})
    {
        for (QZ_FunctionId function : functions) {
            QZ_ScreenFactoryTable::shared().registerFunctionScreen(
                {function, guard, [this, function](const QVariantMap &device) {
                     auto *screen = new FakeFeatureScreen(function, device);
                     created << screen;
                     return screen;
                 }});
        }
    }

    static void logIn(const QVariantList &devices)
    {
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->setMLoginSuccess(true);
        data->setMLoginUidStr(QStringLiteral("10001"));
        data->saveNewDeviceArray(devices);
    }

    static QVariantMap watch(const QString &imei, const QString &productId, const QString &sVer = "P_sv5_x")
    {
        return {{"imei", imei}, {"wearID", 7}, {"wearName", "Lily"}, {"productId", productId}, {"sVer", sVer},
                {"mobile", "13800000001"}, {"userMobile", "13800000000"}};
    }

    QList<QZ_RecordingNotifier::Shown> alerts() const { return notifier.shownOfKind(QStringLiteral("alert")); }
};
