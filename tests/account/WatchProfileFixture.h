#pragma once

#include "AppOnDemoWorld.h"
#include "QZ_AccountScreens.h"
#include "QZ_AddDeviceViewController.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_FixturePhotoSource.h"
#include "QZ_NavigationController.h"
#include "QZ_ScreenFactoryTable.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

// The watch screen on the demo world: opened in a presented flow as its openers do, its alerts
// answered, its fields filled, and a fixture photo layer.
struct WatchProfileFixture {
    static inline const QString kVq71 = QStringLiteral("860000000000011");
    static inline const QString kP3708 = QStringLiteral("860000000000029");
    static inline const QString kVq18w = QStringLiteral("860000000000045");
    static inline const QString kSpare = QStringLiteral("860000000000052");

    AppOnDemoWorld app;
    QZ_FixturePhotoSource photos;
    QPointer<QZ_AddDeviceViewController> screen;
    QPointer<QZ_NavigationController> flow;

    void setUp()
    {
        app.setUp();
        QZ_AccountScreens::registerScreens();
        QZ_PhotoSource::install(&photos);
        photos = QZ_FixturePhotoSource();
        QImage photo(120, 90, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        photos.setAnswer(QZ_PhotoSource::Origin::Album, {photo, {}});
    }

    // Mode 0 as the scanner's manual entry opens it; modes 1 and 2 through the router (id 17).
    QZ_AddDeviceViewController *open(int mode, const QString &imei = {})
    {
        if (mode == QZ_AddDeviceViewController::Add) {
            screen = static_cast<QZ_AddDeviceViewController *>(QZ_ScreenFactoryTable::shared().createNamedScreen(
                "QZ_AddDeviceViewController", {{"mShowType", 0}}));
            flow = new QZ_NavigationController(screen);
            flow->presentIn(QZ_KeyWindow::window());
        } else {
            const QVariantMap record = QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(imei);
            QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(QZ_FunctionId::AddDevice, QZ_KeyWindow::window(),
                                                                        record);
            screen = QZ_KeyWindow::window()->findChild<QZ_AddDeviceViewController *>();
            if (screen && mode == QZ_AddDeviceViewController::Edit)
                screen->naviRightEditAction();
            flow = screen ? screen->navigationController() : nullptr;
        }
        return screen;
    }

    template <typename T = QLineEdit> T *child(const char *name) const { return screen->findChild<T *>(name); }
    void type(const char *field, const QString &text) const { child(field)->setText(text); }

    // Presses button index of the newest custom alert with this tag (0 is its cancel button).
    static bool answerAlert(int tag, int index)
    {
        const auto alerts = QZ_KeyWindow::window()->findChildren<QZ_CustomTitleAlertView *>();
        for (auto it = alerts.crbegin(); it != alerts.crend(); ++it) {
            if ((*it)->tag() == tag && index < (*it)->buttons().size()) {
                (*it)->buttons().at(index)->click();
                return true;
            }
        }
        return false;
    }

    QStringList shown(const QString &kind) const
    {
        QStringList texts;
        for (const auto &item : app.notifier.shownOfKind(kind))
            texts << item.text;
        return texts;
    }

    // The first request of this word the server received.
    DevServerFrame sent(const QString &word) const
    {
        for (const DevServerFrame &frame : app.server.receivedFrames())
            if (frame.word() == word)
                return frame;
        return {};
    }
    // The JSON it carried (its third field on).
    QVariantMap sentJson(const QString &word) const
    {
        return QJsonDocument::fromJson(sent(word).field(2, true).toUtf8()).object().toVariantMap();
    }
};
