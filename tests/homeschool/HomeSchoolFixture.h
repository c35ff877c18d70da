#pragma once

#include "AppOnDemoWorld.h"
#include "QZ_HomeSchoolNotices.h"
#include "QZ_HomeSchoolScreens.h"
#include "QZ_NewHomeSchoolManager.h"

#include <QGeoCoordinate>
#include <QJsonDocument>
#include <QTime>

// The demo guardian logged in against the simulated demo world with the home-school manager
// installed as at start-up; every answer and child event the manager tells is kept, and the
// vq71's reports can be pushed as the watch would send them.
class HomeSchoolFixture {
public:
    AppOnDemoWorld app;
    QList<QZ_HomeSchoolAnswer> answers;
    QStringList childEvents; // the wearer of each, in order
    static inline const QString kImei = QStringLiteral("860000000000011");
    static inline const QString kWearer = QStringLiteral("5001");

    bool start() { return app.start(); }
    void setUp()
    {
        app.setUp();
        QZ_HomeSchoolScreens::registerScreens();
        forgetTold();
        mObserver = std::make_unique<QObject>();
        QZ_AppEvent<QZ_HomeSchoolAnswer>::subscribe(mObserver.get(), [this](const QZ_HomeSchoolAnswer &answer) {
            answers << answer;
        });
        QZ_AppEvent<QZ_HomeSchoolChildEvent>::subscribe(mObserver.get(), [this](const QZ_HomeSchoolChildEvent &event) {
            childEvents << event.wearerId;
        });
    }
    // Logs in and waits for the configuration reply.
    bool logIn(const QString &name = QStringLiteral("13800000000"), const QString &password = QStringLiteral("demo1234"))
    {
        return app.logIn(name, password) && app.waitForRead(QStringLiteral("R_Q_LOCATION_DATA"));
    }
    void tearDown()
    {
        mObserver.reset();
        app.tearDown();
    }

    static QZ_NewHomeSchoolManager *manager() { return QZ_NewHomeSchoolManager::shareManager(); }
    static QZ_NewHomeSchoolConfigModel &vq71() { return manager()->getConfigDicByWearId(kWearer); }

    void forgetTold()
    {
        answers.clear();
        childEvents.clear();
    }
    // The JSON the server received with the word, in order.
    QVariantList bodiesOf(const QString &word) const
    {
        QVariantList bodies;
        for (const DevServerFrame &frame : app.server.receivedFrames())
            if (frame.word() == word)
                bodies << QJsonDocument::fromJson(frame.field(2, true).toUtf8()).toVariant();
        return bodies;
    }
    static QVariantList storedConfigs()
    {
        return QZ_Preferences::standard()
            .value(QStringLiteral("homeSchoolConfig") + QZ_GlobalData::shareQZData()->mLoginUidStr)
            .toList();
    }

    // A report of the vq71 pushed by the server ("TLD"), read by the application.
    bool report(const QDateTime &time, const QGeoCoordinate &at, const QString &wifiMac = {})
    {
        QVariantMap fix{{"i", time.toString(QStringLiteral("yyMMddHHmmss"))}, {"u", at.latitude()}, {"o", at.longitude()}, {"t", 1}};
        if (!wifiMac.isEmpty())
            fix.insert("wifi", QVariantList{QVariantMap{{"m", wifiMac}, {"i", "net"}}});
        const QVariantMap data{{"data", QVariantList{QVariantMap{{"imei", kImei}, {"lct", fix}}}}};
        const int before = int(app.readWords.count(QStringLiteral("TLD")));
        app.server.push("TLD&" + QJsonDocument::fromVariant(data).toJson(QJsonDocument::Compact));
        return app.waitForRead(QStringLiteral("TLD"), before + 1);
    }

private:
    std::unique_ptr<QObject> mObserver;
};
