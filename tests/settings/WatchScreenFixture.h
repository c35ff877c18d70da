#pragma once

#include "AppOnDemoWorld.h"
#include "QZ_BaseViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SettingsScreens.h"

#include <QPointer>

// A settings screen opened by its registered name on the selected demo watch, pushed above a
// root screen of a navigation controller presented over the key window (as the hub would), with
// the frames the server receives read back as text.
class WatchScreenFixture {
public:
    AppOnDemoWorld &app;
    QPointer<QZ_NavigationController> navigation;
    QPointer<QZ_BaseViewController> root;

    explicit WatchScreenFixture(AppOnDemoWorld &world) : app(world) {}

    template<class Screen>
    Screen *open(const QString &name, const QString &imei)
    {
        QZ_SettingsScreens::registerScreens();
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->setMCurDeviceInfo(data->getOneDeviceInfoByImei(imei));
        root = new QZ_BaseViewController;
        navigation = new QZ_NavigationController(root);
        navigation->presentIn(QZ_KeyWindow::window());
        auto *screen = qobject_cast<Screen *>(QZ_ScreenFactoryTable::shared().createNamedScreen(name));
        if (screen)
            navigation->pushViewController(screen);
        app.server.clearReceived();
        app.notifier.clear();
        return screen;
    }
    void close() { delete navigation.data(); }

    QStringList sent(const QString &word) const
    {
        QStringList texts;
        for (const DevServerFrame &frame : app.server.receivedFrames())
            if (frame.word() == word)
                texts << frame.text();
        return texts;
    }
    void cache(const QString &imei, const QString &key, const QVariant &value)
    {
        QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr(imei, {QVariantMap{{"key", key}, {"value", value}}});
    }
    QVariant cached(const QString &imei, const QString &key) const
    {
        return QZ_GlobalData::shareQZData()->getOneDeviceSetWithKey(imei, key).value("value");
    }
    // Answers the word with nothing; the test pushes the reply itself.
    void holdAnswers(const QString &word)
    {
        app.server.on(word, [](const DevServerFrame &) { return QByteArrayList(); });
    }
    bool pushReply(const QByteArray &payload, const QString &word)
    {
        const int before = int(app.readWords.count(word));
        app.server.push(payload);
        return app.waitForRead(word, before + 1);
    }
    bool isOnTop(QZ_BaseViewController *screen) const { return navigation && navigation->topViewController() == screen; }
};
