/*
 * Checks that the notification center delivers by name, forgets an observer once its QObject is
 * destroyed, and copes with one deleted in the middle of a delivery. The tests share the one
 * default center, so each uses names of its own and leaves no observer behind.
 */
#include "QZTest.h"
#include "QZ_NotificationCenter.h"

class TstNotificationCenter : public QObject {
    Q_OBJECT
private slots:
    void deliversToObserversOfTheName()
    {
        QObject a, b;
        QStringList got;
        auto *center = QZ_NotificationCenter::defaultCenter();
        center->addObserver(&a, "X", [&](const QZ_Notification &n) { got << "a:" + n.userInfo.value("k").toString(); });
        center->addObserver(&b, "Y", [&](const QZ_Notification &) { got << "b"; });
        center->postNotification("X", {{"k", "v"}});
        QCOMPARE(got, QStringList{"a:v"});
        center->removeObserver(&a);
        center->removeObserver(&b);
    }

    void deadObserverIsForgotten()
    {
        auto *center = QZ_NotificationCenter::defaultCenter();
        int calls = 0;
        {
            QObject observer;
            center->addObserver(&observer, "Z", [&](const QZ_Notification &) { ++calls; });
            QCOMPARE(center->observerCount("Z"), 1);
        }
        center->postNotification("Z");
        QCOMPARE(calls, 0);
        QCOMPARE(center->observerCount("Z"), 0);
    }

    void handlerMayRemoveAnotherObserverWhileDelivering()
    {
        auto *center = QZ_NotificationCenter::defaultCenter();
        QObject first;
        auto *second = new QObject;
        int secondCalls = 0;
        // Added before the handler of second, so it deletes an observer whose turn in the same
        // delivery is still to come. "W" may be posted only once here: another post would delete
        // the same pointer again.
        center->addObserver(&first, "W", [&](const QZ_Notification &) { delete second; });
        center->addObserver(second, "W", [&](const QZ_Notification &) { ++secondCalls; });
        center->postNotification("W");
        QCOMPARE(secondCalls, 0);
        center->removeObserver(&first);
    }
};

QZ_TEST_REGISTER(TstNotificationCenter)
#include "tst_notificationcenter.moc"
