#include "QZTest.h"
#include "QZ_DeviceNotices.h"
#include "QZ_NotificationCenter.h"
#include "QZ_AppEvent.h"

#include <memory>

namespace {
// An event of the test's own, so that nobody else in the process hears it.
struct Ping {
    int n = 0;
};
using Pings = QZ_AppEvent<Ping>;
} // namespace

// The subscribers of an application event: heard in the order they subscribed, for as long as their
// owner lives and stays subscribed.
class TstWatchCacheEvents : public QObject {
    Q_OBJECT

    QStringList log;

    // Subscribes the owner under a name that goes into the log with each ping it hears.
    void hear(QObject *owner, const QString &name)
    {
        Pings::subscribe(owner, [this, name](const Ping &ping) { log << name + ":" + QString::number(ping.n); });
    }

private slots:
    void init() { log.clear(); }

    void subscribersHearInTheOrderTheySubscribed()
    {
        QObject first, second, third;
        hear(&second, "second");
        hear(&first, "first");
        hear(&third, "third");
        // A second start-up subscribes the same owner again: it keeps its place, heard once.
        hear(&second, "second again");
        Pings::publish({1});
        QCOMPARE(log, (QStringList{"second again:1", "first:1", "third:1"}));
    }

    void anOwnerThatGoesOrUnsubscribesHearsNoMore()
    {
        QObject stays, leaves;
        auto dies = std::make_unique<QObject>();
        hear(&stays, "stays");
        hear(dies.get(), "dies");
        hear(&leaves, "leaves");
        Pings::publish({1});
        dies.reset();
        Pings::unsubscribe(&leaves);
        Pings::publish({2});
        QCOMPARE(log, (QStringList{"stays:1", "dies:1", "leaves:1", "stays:2"}));
    }

    // A subscriber ended by an earlier one during a publish does not hear it; one that subscribes
    // during a publish hears from the next one on.
    void subscriptionsChangedDuringAPublishCountFromThatMoment()
    {
        QObject ender, newcomer;
        auto ended = std::make_unique<QObject>();
        Pings::subscribe(&ender, [&](const Ping &ping) {
            log << "ender:" + QString::number(ping.n);
            ended.reset();
            hear(&newcomer, "newcomer");
        });
        hear(ended.get(), "ended");
        Pings::publish({1});
        Pings::publish({2});
        QCOMPARE(log, (QStringList{"ender:1", "ender:2", "newcomer:2"}));
    }

    // A device change reaches the screens as the record, then a host application as the named
    // notice it has always matched, with its key word for each kind.
    void aDeviceChangeReachesTheScreensThenTheHost_data()
    {
        QTest::addColumn<QZ_DeviceChanged::What>("what");
        QTest::addColumn<QString>("imei");
        QTest::addColumn<QString>("wearerId");
        QTest::addColumn<QVariantMap>("hostInfo");
        using What = QZ_DeviceChanged::What;
        const QString imei = "860000000000011";
        QTest::newRow("added") << What::Added << "" << "" << QVariantMap{{"key", "add"}};
        QTest::newRow("deleted") << What::Deleted << "" << "" << QVariantMap{{"key", "delete"}};
        QTest::newRow("modified, a wearer named but no portrait")
            << What::Modified << imei << "7" << QVariantMap{{"key", "modify"}, {"imei", imei}};
        QTest::newRow("settings of a watch") << What::Settings << imei << "" << QVariantMap{{"key", "beltSet"}, {"imei", imei}};
        QTest::newRow("settings naming no watch") << What::Settings << "" << "" << QVariantMap{{"key", "beltSet"}};
        QTest::newRow("shortcut") << What::Shortcut << "" << "" << QVariantMap{{"key", "shortcut"}};
        QTest::newRow("portrait stored")
            << What::Portrait << imei << "7" << QVariantMap{{"key", "headImage"}, {"imei", imei}, {"wearID", "7"}};
        QTest::newRow("portrait refused") << What::Portrait << "" << "" << QVariantMap{{"key", "headImage"}};
    }
    void aDeviceChangeReachesTheScreensThenTheHost()
    {
        QFETCH(QZ_DeviceChanged::What, what);
        QFETCH(QString, imei);
        QFETCH(QString, wearerId);
        QFETCH(QVariantMap, hostInfo);
        const QZ_DeviceChanged change{what, imei, wearerId};
        QObject screen, host;
        QList<QZ_DeviceChanged> heard;
        QList<QVariantMap> hostHeard;
        QStringList order;
        QZ_AppEvent<QZ_DeviceChanged>::subscribe(&screen, [&](const QZ_DeviceChanged &c) {
            heard << c;
            order << "screen";
        });
        QZ_NotificationCenter::defaultCenter()->addObserver(&host, "deviceUpdate", [&](const QZ_Notification &n) {
            hostHeard << n.userInfo;
            order << "host";
        });
        QZ_DeviceNotices::publish(change);
        QCOMPARE(heard.size(), 1);
        QVERIFY(heard.first() == change);
        QCOMPARE(hostHeard, QList<QVariantMap>{hostInfo});
        QCOMPARE(order, (QStringList{"screen", "host"}));
    }
};

QZ_TEST_REGISTER(TstWatchCacheEvents)
#include "tst_watchcacheevents.moc"
