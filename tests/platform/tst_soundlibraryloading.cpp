#include "MappedLibraries.h"
#include "QZTest.h"
#include "QZ_OnDemandAudioFilePlayers.h"
#include "QZ_OnDemandAudioPlayer.h"
#include "QZ_OnDemandAudioRoute.h"
#include "QZ_SoundLibrary.h"
#include "QZ_WavHeader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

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
        QVERIFY(QZ_SoundLibrary::resolve("qz_createAudioRoute"));
    }

    // The route names what QtMultimedia calls the default output; a machine without one has none.
    void routeNamesTheDefaultOutput()
    {
        QZ_OnDemandAudioRoute route;
        const QList<QZ_AudioOutputPort> outputs = route.currentOutputs();
        QVERIFY(outputs.size() <= 1);
        for (const QZ_AudioOutputPort &port : outputs) {
            QVERIFY(!port.portName.isEmpty());
            QVERIFY(port.portType == QZ_AudioOutputPort::kSpeaker || port.portType == QZ_AudioOutputPort::kBluetoothA2dp);
        }
    }

    // Where the machine has no sound output, a file plays to no one, quietly, and still ends when
    // its length has passed, so that what waits on it keeps its pace; a file that holds no sound
    // ends unsuccessfully. Either end comes from the event loop, never inside play().
    void aFileEndsWithoutASoundOutput_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<bool>("isSound");
        QTest::newRow("a sound of 300 ms") << QString() << true;
        QTest::newRow("a sound of the resources") << QStringLiteral(":/sounds/alert.wav") << true;
        QTest::newRow("no sound in it") << QString() << false;
    }
    void aFileEndsWithoutASoundOutput()
    {
        QFETCH(QString, resource);
        QFETCH(bool, isSound);
        if (!QZ_OnDemandAudioRoute().currentOutputs().isEmpty())
            QSKIP("this machine has a sound output");
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("tip.wav")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        constexpr quint32 kRate = 8000;
        constexpr quint32 kBytes = kRate * 2 * 300 / 1000; // 16-bit mono
        file.write(isSound ? QZ_WavHeader::make(kRate, kBytes) + QByteArray(kBytes, '\0') : QByteArray("not a sound"));
        file.close();
        const QString played = resource.isEmpty() ? file.fileName() : resource;
        if (isSound)
            QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));

        std::unique_ptr<QZ_AudioFilePlayer> player = QZ_OnDemandAudioFilePlayers().createPlayer();
        QVERIFY(player);
        std::optional<bool> ended;
        QElapsedTimer sinceStart;
        sinceStart.start();
        QVERIFY(player->play(played, false, [&ended](bool successfully) { ended = successfully; }));
        QVERIFY(!ended);
        QVERIFY(player->isPlaying());
        QTRY_VERIFY(ended.has_value());
        QCOMPARE(*ended, isSound);
        QVERIFY(!player->isPlaying());
        // A timer may fire a little early, never much.
        if (isSound && resource.isEmpty())
            QVERIFY2(sinceStart.elapsed() >= 250, qPrintable(QString::number(sinceStart.elapsed())));
    }

    // The application's volume reaches the player installed after it was set.
    void applicationVolumeReachesEveryPlayer()
    {
        struct VolumePlayer : QZ_AudioPlayer {
            float volume = -1;
            void play(const QString &, bool) override {}
            void playSamples(const QString &, const QVector<qint16> &, int) override {}
            void stop() override {}
            bool isPlaying() const override { return false; }
            void setVolume(float level) override { volume = level; }
        } player;
        QZ_AudioPlayer *before = &QZ_AudioPlayer::instance();
        QZ_AudioPlayer::setApplicationVolume(0.4f);
        QZ_AudioPlayer::setInstance(&player);
        QCOMPARE(player.volume, 0.4f);
        QZ_AudioPlayer::setApplicationVolume(1.5f);
        QCOMPARE(player.volume, 1.0f);
        QZ_AudioPlayer::setInstance(before);
        QZ_AudioPlayer::setApplicationVolume(1);
    }
};

QZ_TEST_REGISTER(TstSoundLibraryLoading)
#include "tst_soundlibraryloading.moc"
