#include "DevServer.h"
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_AlertEnigne.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_DeviceNotices.h"
#include "QZ_GlobalData.h"
#include "QZ_GlobalDataAlertSource.h"
#include "QZ_LatestReportListener.h"
#include "QZ_LatestReportListeners.h"
#include "QZ_NotificationCenter.h"
#include "QZ_ProtocolSetup.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketEngine.h"
#include "QZ_SystemConfig.h"
#include "SimulatorDeployment.h"

#include <QTemporaryDir>

namespace {
const QString kMing = "860000000000011";
constexpr double kLat = 22.5;
constexpr double kLon = 114.0;

// Every alert, as it is put up, into the trace.
class TracingNotifier : public QZ_RecordingNotifier {
public:
    explicit TracingNotifier(QStringList &trace) : mTrace(trace) {}
    void showOrderedAlert(const QString &title, const QString &message, const QStringList &buttons,
                          ButtonHandler onButton, const AlertOrder &order) override
    {
        mTrace << "alert " + message;
        QZ_RecordingNotifier::showOrderedAlert(title, message, buttons, std::move(onButton), order);
    }

private:
    QStringList &mTrace;
};

// The cache's devices and switches, with a fence the watch is far outside and a mark it is at; the
// engine's look-ups of both go into the trace as it makes them, on the main thread.
class TracingAlertSource : public QZ_GlobalDataAlertSource {
public:
    explicit TracingAlertSource(QStringList &trace) : mTrace(trace) {}
    QList<QZ_GeoArea> fencesOfWearer(const QVariant &) const override
    {
        mTrace << "fence judgement";
        const QVariantList square{QVariantList{10.0, 10.0}, QVariantList{10.0, 11.0}, QVariantList{11.0, 11.0},
                                  QVariantList{11.0, 10.0}};
        return QZ_GeoArea::fromFenceRecords({QVariantMap{{"name", "park"}, {"areaID", 1}, {"cors", square}}});
    }
    bool fenceAlarmSwitch(const QString &) const override { return true; }
    QVariantList enabledArrivalMarks(const QVariant &) const override
    {
        mTrace << "arrival marks";
        return {QVariantMap{{"locationMarkID", 31}, {"name", "学校"}, {"lat", kLat}, {"lon", kLon},
                            {"notice", QVariantMap{{"enabled", 1}, {"deviation", 100}}}}};
    }

private:
    QStringList &mTrace;
};

// The home-school stage, with the battery the cache holds when it hears the report.
class TracingHomeSchoolStage : public QZ_LatestReportListener {
public:
    explicit TracingHomeSchoolStage(QStringList &trace) : mTrace(trace) {}
    void latestReportArrived(const QZ_LatestReport &report) override
    {
        mTrace << QStringLiteral("home-school, battery cached %1")
                      .arg(QZ_GlobalData::shareQZData()->getDeviceLatestPower(report.imei));
    }

private:
    QStringList &mTrace;
};
} // namespace

// One pushed report through the application's own wiring (the table and listeners its start-up
// builds, with a tracer in the home-school feature's stage) over real TLS from the simulated device
// server: every listener acts on it, in the documented order of the stages, the first one before
// the cache stores the report.
class TstLatestReportOrder : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    DevServer server;
    QStringList trace;
    TracingNotifier notifier{trace};
    TracingAlertSource alertSource{trace};
    TracingHomeSchoolStage homeSchool{trace};
    QObject observer;

    QZ_SocketEngine *engine() { return QZ_SocketEngine::shareQZSocket(); }

    QString ringMode() const
    {
        return QZ_GlobalData::shareQZData()->getOneDeviceSetWithKey(kMing, "ring_mode").value("value").toString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(server.listen());
        QString error;
        QVERIFY2(SimulatorDeployment::load(SimulatorDeployment::write(dir.path(), server.certificates(), server.hostPort()), &error),
                 qPrintable(error));
        QZ_Notifier::setInstance(&notifier);
        QZ_AlertEnigne::shareQZAlert()->setDataSource(&alertSource);
        QZ_ProtocolSetup::install(engine()->commandTable());
        engine()->connectSocket();
        QTRY_VERIFY_WITH_TIMEOUT(engine()->getSocketConnectable(), QZTest::kEventMsecs);
        QTRY_COMPARE(server.clientCount(), 1); // pushes reach only connections past the handshake
    }

    void cleanupTestCase()
    {
        QZ_NotificationCenter::defaultCenter()->removeObserver(&observer);
        QZ_AppEvent<QZ_DeviceChanged>::unsubscribe(&observer);
        QZ_SocketEngine::destoryShareSocket();
        QZ_AlertEnigne::destroyShareQZAlert();
        QZ_Notifier::setInstance(&QZTestWorld::notifier());
        server.close();
    }

    void everyListenerActsOnAPushInTheStagesOrder()
    {
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->mLoginUidStr = "10001";
        data->saveNewDeviceArray({QVariantMap{{"wearID", 5001}, {"imei", kMing}, {"wearName", "小明"}}});
        data->saveOneDeviceLatestDataWithImei({{"imei", kMing}, {"power", 25}}, kMing); // the report before
        data->saveOneDeviceSetWithSetArr(kMing, {QVariantMap{{"key", "beltSwh"}, {"value", true}}});
        QZ_AlertEnigne::shareQZAlert()->initWatchDropInfo({QVariantMap{{"imei", kMing}}});
        QZ_NotificationCenter *center = QZ_NotificationCenter::defaultCenter();
        // What the report's other settings look like when each notice goes out tells whether their
        // stage came before.
        QZ_AppEvent<QZ_DeviceChanged>::subscribe(&observer, [this](const QZ_DeviceChanged &) {
            trace << "status settings, ring mode '" + ringMode() + "'";
        });
        center->addObserver(&observer, "qznoti_updateWearLoc", [this](const QZ_Notification &) {
            trace << "host position, ring mode '" + ringMode() + "'";
        });
        // Heard from here on: the set-up's own record above is no part of the trace.
        QVERIFY(QZ_LatestReportListeners::shared().add(QZ_LatestReportStage::HomeSchoolEvents, &homeSchool));

        // Battery 15 %, collision switch on, belt switch on and taken off; a collision; the ring
        // mode; a position at the mark and outside the fence. The collision switch comes with this
        // very report, so the collision alarm also proves the status settings ran before it.
        server.push(QStringLiteral(R"(TLD&{"data":[{"imei":"%1","st":"000000000000015000110110","hit":"20261213083000-3",)"
                                   R"("ring_mode":"2","lct":{"u":%2,"o":%3,"t":0,"i":"20261213083000"}}]})")
                        .arg(kMing)
                        .arg(kLat)
                        .arg(kLon)
                        .toUtf8());

        const QStringList expected{
            "home-school, battery cached 25",        // before the report is stored
            "alert \"小明\"的手表电量低于20%",       // low battery
            "alert \"小明\"的手表脱落了",            // status settings: the strap drop, then the settings
            "status settings, ring mode ''",
            "alert \"小明\"的手表发生了碰撞",        // collision
            "fence judgement",                       // asked for on this thread, judged on the worker
            "arrival marks",
            "host position, ring mode '2'",          // the report's settings came between
            "alert \"小明\"不在区域内",              // the judgements' alarms, back from the worker
            "alert \"小明\"到达了\"学校\"",
        };
        QTRY_VERIFY2(trace.size() >= expected.size(), qPrintable(trace.join(" | ")));
        QCOMPARE(trace, expected);
        QCOMPARE(data->getDeviceLatestPower(kMing), 15);
    }
};

QZ_TEST_REGISTER(TstLatestReportOrder)
#include "tst_latestreportorder.moc"
