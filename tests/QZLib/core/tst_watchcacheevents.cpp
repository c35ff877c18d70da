#include "QZTest.h"
#include "QZ_WatchCacheEvent.h"

#include <memory>

namespace {
// An event of the test's own, so that nobody else in the process hears it.
struct Ping {
    int n = 0;
};
using Pings = QZ_WatchCacheEvent<Ping>;
} // namespace

// The subscribers of a watch-cache event: heard in the order they subscribed, for as long as their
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
};

QZ_TEST_REGISTER(TstWatchCacheEvents)
#include "tst_watchcacheevents.moc"
