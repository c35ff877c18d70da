/*
 * Checks a lazily built shared object: threads racing for it get the same one, and once it is
 * destroyed or taken the next use builds another. Counted keeps the score in two static counters,
 * and shared() is the one way the tests ask for the object.
 */
#include "QZTest.h"
#include "QZ_SharedInstance.h"

#include <QThread>
#include <array>
#include <atomic>

namespace {
// Counts constructions in made and living objects in alive. Atomic, because a failing race would
// run several constructors at once.
struct Counted {
    static inline std::atomic<int> made{0};
    static inline std::atomic<int> alive{0};
    Counted()
    {
        ++made;
        ++alive;
        QThread::yieldCurrentThread(); // lets a racing thread in while this one is being made
    }
    ~Counted() { --alive; }
};
using Shared = QZ_SharedInstance<Counted>;

Counted *shared()
{
    return Shared::get([] { return new Counted; });
}
} // namespace

class TstSharedInstance : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Destroyed before made is reset. It often finds nothing to destroy, since cleanup() has
        // already run. The alive counter is left alone: destructors bring it back to 0.
        Shared::destroy();
        Counted::made = 0;
    }

    void cleanup() { Shared::destroy(); }

    void threadsAskingAtOnceShareOneObject()
    {
        std::array<Counted *, 8> got{};
        std::atomic<bool> go{false};
        QList<QThread *> threads;
        for (Counted *&slot : got)
            threads << QThread::create([&go, &slot] {
                // Holds the threads until all have been started, so that their first calls fall
                // close together.
                while (!go)
                    QThread::yieldCurrentThread();
                // Each thread writes only its own element, and the array is read after every
                // wait() has returned.
                slot = shared();
            });
        for (QThread *thread : threads)
            thread->start();
        go = true;
        for (QThread *thread : threads) {
            QVERIFY(thread->wait());
            delete thread;
        }
        QCOMPARE(Counted::made.load(), 1);
        for (Counted *each : got)
            QCOMPARE(each, got.front());
    }

    void destroyedOrTakenTheNextUseBuildsAfresh()
    {
        QVERIFY(!Shared::exists());
        Counted *first = shared();
        QCOMPARE(shared(), first);
        QVERIFY(Shared::exists());
        Shared::destroy();
        QVERIFY(!Shared::exists());
        QCOMPARE(Counted::alive.load(), 0);

        Counted *second = shared();
        QCOMPARE(Counted::made.load(), 2);
        std::unique_ptr<Counted> taken = Shared::take();
        QCOMPARE(taken.get(), second);
        QVERIFY(!Shared::exists());
        QCOMPARE(Counted::alive.load(), 1); // the caller owns it now
        taken.reset();
        QCOMPARE(Counted::alive.load(), 0);
    }
};

QZ_TEST_REGISTER(TstSharedInstance)
#include "tst_sharedinstance.moc"
