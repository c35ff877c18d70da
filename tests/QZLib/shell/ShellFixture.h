/*
 * Builds and takes down the surroundings of a shell test: the shared recorders, a window to
 * present on and, on request, subsystems, feature screens and a logged-in account. setUp() comes
 * first and tearDown() last, with the optional steps between them. The window and the three
 * subsystem recorders belong to the fixture, and others are given their plain addresses, so it has
 * to outlive their use.
 */
#pragma once

#include "AppDelegate.h"
#include "QZLib.h"
#include "QZTestWorld.h"
#include "RecordingBluetoothAccompany.h"
#include "RecordingSecondFamily.h"
#include "RecordingVoiceMessages.h"
#include "QZ_BaseViewController.h"
#include "QZ_GlobalData.h"
#include "QZ_HomeSchoolReminders.h"
#include "QZ_KeyWindow.h"
#include "QZ_NotificationCenter.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SecondFamily.h"
#include "QZ_VoiceMessages.h"

#include <QList>
#include <QUrl>
#include <QWidget>
#include <memory>

// A screen the tests register for a function id; it remembers the device it was made for.
class FakeFeatureScreen : public QZ_BaseViewController {
    Q_OBJECT
public:
    // The device map is copied, so a test sees it as it was when the screen was made.
    FakeFeatureScreen(QZ_FunctionId function, const QVariantMap &device) : functionId(qToUnderlying(function)), device(device) {}
    int functionId;
    QVariantMap device;
};

// Everything the facade reaches outside itself, recorded (the test world's doubles), and a window
// to present on. Each test starts from a fresh test world.
class ShellFixture {
public:
    // These references are bound once, when the fixture is built, so a reset between tests has to
    // clear the objects in place, not replace them.
    QZ_RecordingNotifier &notifier = QZTestWorld::notifier();
    QZ_LocalNotificationSchedule &schedule = QZTestWorld::schedule();
    QZ_MemorySecretStore &secrets = QZTestWorld::secrets();
    const QList<QUrl> &opened = QZTestWorld::openedUrls();
    // In order of creation. The fixture does not delete these screens, so a pointer is good only
    // while its screen lives.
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
        QZTestWorld::reset();
        created.clear();
        window = std::make_unique<QWidget>();
        window->resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
        QZ_KeyWindow::setWindow(window.get());
        window->show();
    }

    // The facade goes before the window its screens sit on.
    void tearDown()
    {
        QZLib::destoryLib();
        // Cleared before the window is deleted, so that the key window never points at a destroyed
        // widget.
        QZ_KeyWindow::setWindow(nullptr);
        window.reset();
        // Assigning a fresh recorder empties the calls but keeps the object's address, which
        // installSubsystems() has handed out.
        accompany = RecordingBluetoothAccompany();
        voice = RecordingVoiceMessages();
        family = RecordingSecondFamily();
    }

    void registerScreens(const QList<QZ_FunctionId> &functions, const QZ_ScreenFactoryTable::Guard &guard = {})
    {
        for (QZ_FunctionId function : functions) {
            // The factory runs after the loop has ended, so it takes the function id by value.
            QZ_ScreenFactoryTable::shared().registerFunctionScreen(
                {function, guard, [this, function](const QVariantMap &device) {
                     auto *screen = new FakeFeatureScreen(function, device);
                     created << screen;
                     return screen;
                 }});
        }
    }

    // Sets the logged-in state directly, with no login exchange. The devices come last, when the
    // login flag and uid are already in place.
    static void logIn(const QVariantList &devices)
    {
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->setMLoginSuccess(true);
        data->setMLoginUidStr(QStringLiteral("10001"));
        data->saveNewDeviceArray(devices);
    }

    // Each watch made here has wearID 7, so tests with several watches must tell them apart by
    // imei.
    static QVariantMap watch(const QString &imei, const QString &productId, const QString &sVer = "P_sv5_x")
    {
        return {{"imei", imei}, {"wearID", 7}, {"wearName", "Lily"}, {"productId", productId}, {"sVer", sVer},
                {"mobile", "13800000001"}, {"userMobile", "13800000000"}};
    }

    QList<QZ_RecordingNotifier::Shown> alerts() const { return notifier.shownOfKind(QStringLiteral("alert")); }
};
