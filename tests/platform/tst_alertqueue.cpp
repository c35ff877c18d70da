/*
 * Offers alerts to a QZ_AlertQueue and then drains it, comparing the messages in the order they
 * come up. The first offer goes on show at once, so what follows it in a test has to wait, and
 * that is where replacing, urgency, merging and the bound take effect. The data-driven test looks
 * only at the final order, while the other one also checks the outcome of each offer.
 */
#include "QZTest.h"
#include "QZ_AlertQueue.h"

using AlertList = QList<QZ_AlertQueue::Alert>;
// QTest carries table columns as QVariant, so the list type has to be known to the meta-type
// system. The alias keeps the name free of template punctuation for addColumn and QFETCH.
Q_DECLARE_METATYPE(AlertList)

// One alert on show, the rest waiting: plain alerts merged and bounded, alerts with an action
// never merged or dropped, and everything shown in arrival order.
class TstAlertQueue : public QObject {
    Q_OBJECT

    static QZ_AlertQueue::Alert plain(const QString &message) { return {"温馨提示", message, {"确定"}, {}, {}}; }
    // The empty handler does nothing when called; that it is set at all is what makes this an
    // alert with an action, which the queue must not merge or drop.
    static QZ_AlertQueue::Alert withAction(const QString &message)
    {
        return {"温馨提示", message, {"确定"}, [](int) {}, {}};
    }

    // A fence departure of a watch, with its button, replacing a waiting one of the same watch.
    static QZ_AlertQueue::Alert departure(const QString &imei, int n)
    {
        // The number goes into the message but not into the key: departure("A", 1) and
        // departure("A", 2) share "departure|A", so the later one replaces the earlier while it
        // waits.
        QZ_AlertQueue::Alert alert = withAction(imei + " left " + QString::number(n));
        alert.order.replaceKey = "departure|" + imei;
        return alert;
    }
    static QZ_AlertQueue::Alert urgent(QZ_AlertQueue::Alert alert)
    {
        alert.order.urgent = true;
        return alert;
    }

private slots:
    void floodsWaitAsOneAndAlarmsGoFirst_data()
    {
        QTest::addColumn<AlertList>("offers");
        QTest::addColumn<QStringList>("shown"); // in the order they come up

        AlertList sameWatch{plain("on show")};
        for (int n = 0; n < 1000; ++n)
            sameWatch << departure("A", n);
        QTest::newRow("a thousand departures of one watch wait as the latest") << sameWatch
                                                                                << QStringList{"on show", "A left 999"};
        // The replacement keeps the place of the one it replaces: "A left 2" comes up before "B
        // left 1" although it was offered after it.
        QTest::newRow("departures of two watches wait apart")
            << AlertList{plain("on show"), departure("A", 1), departure("B", 1), departure("A", 2)}
            << QStringList{"on show", "A left 2", "B left 1"};

        AlertList flood{plain("on show")};
        QStringList floodShown{"on show", "taken off", "collision"};
        // Each number is a watch of its own, so the 100 keys differ and nothing is replaced. The
        // two urgent alerts are offered last, yet are expected right after the one already on
        // show.
        for (int n = 0; n < 100; ++n) {
            flood << departure(QString::number(n), 0);
            floodShown << QString::number(n) + " left 0";
        }
        flood << urgent(withAction("taken off")) << urgent(plain("collision"));
        QTest::newRow("alarms that matter more go ahead of a flood, in their own order") << flood << floodShown;

        AlertList plainFlood{plain("on show"), urgent(plain("collision"))};
        QStringList plainShown{"on show", "collision"};
        for (int n = 0; n < 3 * QZ_AlertQueue::kPlainAlertBound; ++n)
            plainFlood << plain(QString::number(n));
        // Three times the bound is offered and only the newest third stays. With a bound of 10,
        // for example, 0 to 29 would be offered and 20 to 29 shown, after the urgent alert that
        // was there before them all.
        for (int n = 2 * QZ_AlertQueue::kPlainAlertBound; n < 3 * QZ_AlertQueue::kPlainAlertBound; ++n)
            plainShown << QString::number(n);
        QTest::newRow("a plain alarm is never dropped by the plain bound") << plainFlood << plainShown;
    }
    void floodsWaitAsOneAndAlarmsGoFirst()
    {
        QFETCH(AlertList, offers);
        QFETCH(QStringList, shown);
        QZ_AlertQueue queue;
        for (const QZ_AlertQueue::Alert &alert : std::as_const(offers))
            queue.offer(alert);
        // The first offer is already on show, so its message is read from current(); advance()
        // would put it away and return the one after it.
        QStringList order{queue.current()->message};
        for (auto next = queue.advance(); next; next = queue.advance())
            order << next->message;
        QCOMPARE(order, shown);
    }

    void plainAlertsAreMergedAndBoundedActionsAreKept()
    {
        QZ_AlertQueue queue;
        using Outcome = QZ_AlertQueue::Outcome;
        QCOMPARE(queue.offer(plain("failed")), Outcome::Shown);
        QCOMPARE(queue.offer(plain("failed")), Outcome::Merged); // the same as the one shown
        QCOMPARE(queue.offer(withAction("taken off")), Outcome::Waiting);
        QCOMPARE(queue.offer(withAction("taken off")), Outcome::Waiting); // an action is never merged
        // Runs bound + 1 times, one more than may wait, so the last new alert pushes out "0". The
        // repeated offer in each round is merged and takes up no place.
        for (int i = 0; i <= QZ_AlertQueue::kPlainAlertBound; ++i) {
            QCOMPARE(queue.offer(plain(QString::number(i))), Outcome::Waiting);
            QCOMPARE(queue.offer(plain(QString::number(i))), Outcome::Merged); // the same as a waiting one
        }
        // The two waiting alerts with an action are not part of this count.
        QCOMPARE(queue.waitingPlainCount(), QZ_AlertQueue::kPlainAlertBound);

        QStringList order;
        for (auto next = queue.advance(); next; next = queue.advance())
            order << next->message;
        QStringList expected{"taken off", "taken off"};
        for (int i = 1; i <= QZ_AlertQueue::kPlainAlertBound; ++i) // "0", the oldest, was dropped
            expected << QString::number(i);
        QCOMPARE(order, expected);
        QVERIFY(!queue.current());
        QCOMPARE(queue.offer(plain("failed")), Outcome::Shown); // nothing on show: shown at once
    }
};

QZ_TEST_REGISTER(TstAlertQueue)
#include "tst_alertqueue.moc"
