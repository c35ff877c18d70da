#include "MappedLibraries.h"
#include "QZTest.h"
#include "QZ_OnDemandAudioPlayer.h"

// Start-up never pays for QtMultimedia: the player comes without it, the first sound brings it.
class TstSoundLibraryLoading : public QObject {
    Q_OBJECT
private slots:
    void libraryComesWithTheFirstSound()
    {
        QZ_OnDemandAudioPlayer player;
        player.stop();
        QVERIFY(!player.isPlaying());
        QVERIFY(!QZ_OnDemandAudioPlayer::isLibraryLoaded());
        QVERIFY(!isLibraryMapped("libQt6Multimedia"));

        player.play(QStringLiteral(":/sounds/alert.wav"), true);
        QVERIFY(QZ_OnDemandAudioPlayer::isLibraryLoaded());
        QVERIFY(isLibraryMapped("libQt6Multimedia"));
        player.stop();
        QVERIFY(!player.isPlaying());
    }
};

QZ_TEST_REGISTER(TstSoundLibraryLoading)
#include "tst_soundlibraryloading.moc"
