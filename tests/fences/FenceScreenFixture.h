#pragma once

#include "AppOnDemoWorld.h"
#include "QZ_AreaAlertDrawView.h"
#include "QZ_AreaAlertName.h"
#include "QZ_AreaAlertViewController.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationController.h"
#include "QZ_SettingSwitch.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"
#include "TypeText.h"
#include "WindowInput.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <memory>

// The fence screen on a watch of the demo world, opened as the router opens it, with the steps a
// guardian takes on it: each a touch or a key on the window.
struct FenceScreenFixture {
    static inline const QString vq71 = QStringLiteral("860000000000011");  // fence 301, weekly work mode
    static inline const QString p3708 = QStringLiteral("860000000000029"); // fence 302

    AppOnDemoWorld &app;
    QPointer<QZ_NavigationController> navigation;
    QPointer<QZ_AreaAlertViewController> screen;
    std::unique_ptr<QSignalSpy> dismissed;

    explicit FenceScreenFixture(AppOnDemoWorld &world) : app(world) {}

    static QZ_GlobalData *data() { return QZ_GlobalData::shareQZData(); }
    static QVariant wearIdOf(const QString &imei) { return data()->getOneDeviceInfoByImei(imei).value("wearID"); }

    // Logged in with the watch's fence cached.
    bool logIn()
    {
        return app.logIn("13800000000", "demo1234") && QTest::qWaitFor([] { return !data()->getOneDeviceAlertData(wearIdOf(vq71)).isEmpty(); }, QZTest::kEventMsecs);
    }

    // What the server received and the notices shown before are forgotten, unless kept.
    QZ_AreaAlertViewController *open(const QString &imei, int mapType = QZ_SystemConfig::kMapTypeAMap, bool keepNotices = false)
    {
        QZ_SystemConfig::shareSystemConfig()->setMapType(mapType);
        data()->setMCurDeviceInfo(data()->getOneDeviceInfoByImei(imei));
        screen = new QZ_AreaAlertViewController;
        navigation = new QZ_NavigationController(screen);
        dismissed = std::make_unique<QSignalSpy>(navigation.data(), &QZ_NavigationController::dismissed);
        navigation->presentIn(QZ_KeyWindow::window());
        QZ_Timing::advance(1000);
        QCoreApplication::processEvents();
        app.server.clearReceived();
        if (!keepNotices)
            app.notifier.clear();
        return screen;
    }
    void close()
    {
        dismissed.reset();
        delete navigation.data();
    }
    bool wentBack() const { return dismissed && dismissed->count() > 0; }

    // A square drawn on the veil with the mouse, about the middle of the map.
    void drawSquare(int side = 120)
    {
        draw({{120, 150}, {120 + side, 150}, {120 + side, 150 + side}, {120, 150 + side}});
    }
    // One mouse stroke through these points of the veil.
    void draw(const QList<QPoint> &stroke)
    {
        QZ_AreaAlertDrawView *veil = screen->mDrawView();
        QWindow *window = veil->window()->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, veil->mapTo(veil->window(), stroke.first()));
        for (const QPoint &point : stroke.mid(1))
            QTest::mouseMove(window, veil->mapTo(veil->window(), point));
        QTest::mouseRelease(window, Qt::LeftButton, {}, veil->mapTo(veil->window(), stroke.last()));
    }
    void tapEditButton() { WindowInput::tap(screen->editBtn()); }
    QZ_AreaAlertName *namePopUp() const { return QZ_KeyWindow::window()->findChild<QZ_AreaAlertName *>(); }
    void answerName(const QString &name, const char *button = "commitBtn")
    {
        QZ_AreaAlertName *pop = namePopUp();
        QZ_Timing::advance(1000);
        pop->mNameTF()->setFocus();
        typeText(pop->mNameTF(), name);
        WindowInput::tap(pop->mTopView()->findChild<QPushButton *>(QLatin1String(button)));
        QZ_Timing::advance(1000);
    }
    // Add or redraw, draw, "保存", name: the save question is up.
    void drawAndName(const QString &name)
    {
        tapEditButton();
        drawSquare();
        tapEditButton();
        answerName(name);
    }

    QVariantMap lastBodyOf(const QString &word) const
    {
        const QList<DevServerFrame> frames = app.server.receivedFrames();
        for (auto it = frames.crbegin(); it != frames.crend(); ++it)
            if (it->word() == word)
                return QZ_SocketCommandSupport::decodeJson(it->field(2, true)).toMap();
        return {};
    }
    // The orders sent to the watch ("wzgz*kq", ...), in order.
    QStringList ordersSent() const
    {
        QStringList orders;
        for (const DevServerFrame &frame : app.server.receivedFrames())
            if (frame.word() == QLatin1String("CMD"))
                orders << frame.field(3, true).section(QLatin1Char('*'), 1, 2);
        return orders;
    }
    QString lastAlert() const { return app.alertTexts().value(app.alertTexts().size() - 1); }
};
