#pragma once

#include "AppOnDemoWorld.h"
#include "QZ_ArrivalMarkLocationDelegate.h"
#include "QZ_BaseViewController.h"
#include "QZ_FencesScreens.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationController.h"
#include "QZ_RecordingGeocoder.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_ScriptedPhonePosition.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"
#include "WindowInput.h"

#include <QPointer>

// A screen that asks for a place and keeps what the picker hands back.
class AskingScreen : public QZ_BaseViewController, public QZ_ArrivalMarkLocationDelegate {
    Q_OBJECT
    Q_INTERFACES(QZ_ArrivalMarkLocationDelegate)
public:
    struct Answer {
        QString address;
        QGeoCoordinate centre;
        QVariant tag;
    };
    QList<Answer> answers;

    void arrivalMarkLocationBackWithFormatAddressLatitudeLongitudeView(const QString &address, double latitude,
                                                                     double longitude, QWidget *view) override
    {
        answers.append({address, QGeoCoordinate(latitude, longitude), view->property("tag")});
    }
    void open(QZ_BaseViewController *screen) { pushScreen(screen); }
};

// The places screens on the demo world's watches, opened as their openers open them, over an asking
// screen, with the map services answered by the test: the geocoder and the phone's position.
struct PlaceScreenFixture {
    static inline const QString vq71 = QStringLiteral("860000000000011");  // places 401 "家", 402 "奶奶家"
    static inline const QString p3708 = QStringLiteral("860000000000029"); // places 403, 404

    AppOnDemoWorld &app;
    QZ_RecordingGeocoder geocoder;
    QZ_ScriptedPhonePosition phone;
    QPointer<QZ_NavigationController> navigation;
    QPointer<AskingScreen> asking;

    explicit PlaceScreenFixture(AppOnDemoWorld &world) : app(world) {}

    static QZ_GlobalData *data() { return QZ_GlobalData::shareQZData(); }
    static QVariant wearIdOf(const QString &imei) { return data()->getOneDeviceInfoByImei(imei).value("wearID"); }

    bool logIn()
    {
        if (!app.logIn("13800000000", "demo1234"))
            return false;
        QZ_Geocoder::install(&geocoder);
        geocoder.clear();
        phone.forget();
        QZ_PhonePosition::install(&phone);
        QZ_FencesScreens::registerScreens();
        return true;
    }

    // The named screen pushed over the asking screen on the watch; what the server received and the
    // notices shown before are forgotten.
    template <typename Screen>
    Screen *open(const QString &name, const QString &imei, QVariantMap args = {}, int mapType = QZ_SystemConfig::kMapTypeAMap)
    {
        showAskingScreen(imei, mapType);
        args.insert(QString::fromLatin1(QZ_ArrivalMarkLocationDelegate::kArgument), QZ_ArrivalMarkLocationDelegate::argument(asking));
        return push(qobject_cast<Screen *>(QZ_ScreenFactoryTable::shared().createNamedScreen(name, args)));
    }
    // A screen made by the test, pushed the same way.
    template <typename Screen>
    Screen *openScreen(Screen *screen, const QString &imei)
    {
        showAskingScreen(imei, QZ_SystemConfig::kMapTypeAMap);
        return push(screen);
    }
    void close() { delete navigation.data(); }
    void showAskingScreen(const QString &imei, int mapType)
    {
        QZ_SystemConfig::shareSystemConfig()->setMapType(mapType);
        data()->setMCurDeviceInfo(data()->getOneDeviceInfoByImei(imei));
        asking = new AskingScreen;
        navigation = new QZ_NavigationController(asking);
        navigation->presentIn(QZ_KeyWindow::window());
        settle();
    }
    template <typename Screen>
    Screen *push(Screen *screen)
    {
        asking->open(screen);
        settle();
        app.server.clearReceived();
        app.notifier.clear();
        return screen;
    }
    static void settle()
    {
        QZ_Timing::advance(1000);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    bool backOnAskingScreen() const { return navigation && navigation->topViewController() == asking; }

    // The reverse-geocoding calls so far, and an answer to one of them.
    QList<int> reverseCalls() const
    {
        QList<int> calls;
        for (int i = 0; i < geocoder.calls().size(); ++i)
            if (geocoder.calls().at(i).kind == QLatin1String("reverseGeocode"))
                calls << i;
        return calls;
    }
    void answerAddress(int call, const QString &address)
    {
        geocoder.answerPlace(call, QZ_PlaceDetails{geocoder.calls().at(call).point, address});
        QCoreApplication::processEvents();
    }
    // Answers the last reverse geocoding with the address.
    void answerLastAddress(const QString &address) { answerAddress(reverseCalls().last(), address); }

    // The bodies of the frames the server received with the word, in order.
    QList<QVariant> bodiesOf(const QString &word) const
    {
        QList<QVariant> bodies;
        for (const DevServerFrame &frame : app.server.receivedFrames())
            if (frame.word() == word)
                bodies << QZ_SocketCommandSupport::decodeJson(frame.field(2, true));
        return bodies;
    }
    // The echoed request ids of the frames with the word ("<stamp>_<id>").
    QStringList idsOf(const QString &word) const
    {
        QStringList ids;
        for (const DevServerFrame &frame : app.server.receivedFrames())
            if (frame.word() == word)
                ids << frame.field(1).section(QLatin1Char('_'), 1);
        return ids;
    }
    QStringList toasts() const { return app.notifier.textsOfKind(QStringLiteral("toast")); }
};
