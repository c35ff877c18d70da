// The story module's music volume: the application's one volume, fixed answers, and the hard-key
// listener pair over its named notification.

#include "QZTest.h"

#include "BTPlayerVolumemanager.h"
#include "QZTestWorld.h"
#include "QZ_AudioPlayer.h"
#include "QZ_NotificationCenter.h"

// The functions under test are static and act on application-wide state, so each test starts from
// a reset world and undoes what it leaves behind.
class TestBTPlayerVolumemanager : public QObject {
    Q_OBJECT
private slots:
    void init() { QZTestWorld::reset(); }

    void volumeIsTheApplicationVolume()
    {
        BTPlayerVolumemanager::setVolume(0.3);
        QCOMPARE(QZ_AudioPlayer::applicationVolume(), 0.3f);
        // The level passes through a float, and 0.3f widened to double is about 0.300000012, too
        // far from 0.3 for QCOMPARE on doubles.
        QCOMPARE(BTPlayerVolumemanager::volume(), double(0.3f));
        BTPlayerVolumemanager::modifyVolumeByStep();
        BTPlayerVolumemanager::increaseVolume();
        BTPlayerVolumemanager::saveVolume();
        // The three calls above leave the level alone, and the saved volume is 0.8 although 0.3
        // was set.
        QCOMPARE(BTPlayerVolumemanager::volume(), double(0.3f));
        QCOMPARE(BTPlayerVolumemanager::userSaveVolume(), 0.8f);
        QVERIFY(!BTPlayerVolumemanager::isMuted());
        BTPlayerVolumemanager::setVolume(1.0);
    }

    void hardKeyListenerHearsUntilRemoved()
    {
        QObject observer;
        int heard = 0;
        // The observer object is the key: removal below names it, not the callback.
        BTPlayerVolumemanager::addHardKeyVolumeListener(&observer, [&] { ++heard; });
        auto *center = QZ_NotificationCenter::defaultCenter();
        center->postNotification(BTPlayerVolumemanager::kSystemVolumeDidChange);
        QCOMPARE(heard, 1);
        BTPlayerVolumemanager::removeVolumeListener(&observer);
        // The same post as before, now unheard, so the count stays at 1.
        center->postNotification(BTPlayerVolumemanager::kSystemVolumeDidChange);
        QCOMPARE(heard, 1);
    }
};

QZ_TEST_REGISTER(TestBTPlayerVolumemanager)
#include "tst_btplayervolumemanager.moc"
