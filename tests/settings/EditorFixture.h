#pragma once

#include "AppOnDemoWorld.h"
#include "GVXMedicationRemindActionSheetView.h"
#include "HubFixture.h"
#include "QZ_BaseViewController.h"
#include "QZ_Clock.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationController.h"
#include "QZ_PickerPanel.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SettingSwitch.h"
#include "QZ_SettingsScreens.h"
#include "QZ_Timing.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

// One of the period editors opened by its registered name above a placeholder screen, in a
// navigation controller over the key window, against the demo world's simulator; and the moves a
// guardian makes on it: a turn of the time picker, the weekday sheet's answer.
class EditorFixture {
public:
    QPointer<QZ_NavigationController> navigation;
    QPointer<QZ_BaseViewController> screen;

    // Each test starts with an empty screen table: the hub's rows and the function ids find the
    // editors only once the settings screens are registered.
    static void registerScreens() { QZ_SettingsScreens::registerScreens(); }

    template <class Screen>
    Screen *open(const QString &name, const QVariantMap &args = {})
    {
        navigation = new QZ_NavigationController(new QZ_BaseViewController);
        navigation->presentIn(QZ_KeyWindow::window());
        screen = QZ_ScreenFactoryTable::shared().createNamedScreen(name, args);
        navigation->pushViewController(screen);
        return qobject_cast<Screen *>(screen.data());
    }
    // Still on top: it has not gone back.
    bool isOpen() const { return navigation && screen && navigation->topViewController() == screen; }
    void close() { delete navigation.data(); }

    // Lets a slide of the picker panel run to its end.
    static void finishSlide() { QZ_Timing::advance(QZ_PickerPanel::kSlideMsecs); }
    // A turn of the picker by the user to the time.
    static void turn(QZ_PickerPanel *panel, const QTime &time)
    {
        panel->setTime(time);
        emit panel->valueChanged();
    }
};

inline void selectDemoWatch(const QString &imei)
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    data->setMCurDeviceInfo(data->getOneDeviceInfoByImei(imei));
}

// The JSON field of the last frame of the word the application sent.
inline QString lastJsonOf(const DevServer &server, const QString &word, int field = 2)
{
    const QList<DevServerFrame> frames = server.receivedFrames();
    for (qsizetype i = frames.size() - 1; i >= 0; --i) {
        if (frames.at(i).word() == word)
            return frames.at(i).field(field, true);
    }
    return {};
}
