#include "QZTest.h"
#include "QZ_AlertQueue.h"

// One alert on show, the rest waiting: plain alerts merged and bounded, alerts with an action
// never merged or dropped, and everything shown in arrival order.
class TstAlertQueue : public QObject {
    Q_OBJECT

    static QZ_AlertQueue::Alert plain(const QString &message) { return {"温馨提示", message, {"确定"}, {}}; }
    static QZ_AlertQueue::Alert withAction(const QString &message)
    {
        return {"温馨提示", message, {"确定"}, [](int) {}};
    }

private slots:
    void plainAlertsAreMergedAndBoundedActionsAreKept()
    {
        QZ_AlertQueue queue;
        using Outcome = QZ_AlertQueue::Outcome;
        QCOMPARE(queue.offer(plain("failed")), Outcome::Shown);
        QCOMPARE(queue.offer(plain("failed")), Outcome::Merged); // the same as the one shown
        QCOMPARE(queue.offer(withAction("taken off")), Outcome::Waiting);
        QCOMPARE(queue.offer(withAction("taken off")), Outcome::Waiting); // an action is never merged
        for (int i = 0; i <= QZ_AlertQueue::kPlainAlertBound; ++i) {
            QCOMPARE(queue.offer(plain(QString::number(i))), Outcome::Waiting);
            QCOMPARE(queue.offer(plain(QString::number(i))), Outcome::Merged); // the same as a waiting one
        }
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
