#include "MappedLibraries.h"
#include "QZTest.h"
#include "QZ_OnDemandAudioPlayer.h"
#include "QZ_SoundLibrary.h"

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

    // The player and the recorder are two entries of one library: each is resolved on its own.
    void eachEntryOfTheLibraryIsItsOwn()
    {
        const QFunctionPointer player = QZ_SoundLibrary::resolve("qz_createSoundEffectPlayer");
        const QFunctionPointer recorder = QZ_SoundLibrary::resolve("qz_createAudioRecorder");
        QVERIFY(player && recorder);
        QVERIFY(player != recorder);
        QVERIFY(QZ_SoundLibrary::resolve("qz_createSoundEffectPlayer") == player);
    }
};

QZ_TEST_REGISTER(TstSoundLibraryLoading)
#include "tst_soundlibraryloading.moc"
