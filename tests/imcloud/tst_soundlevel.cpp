/*
 * Checks the level computed from 16-bit samples against values worked out by hand, and the meter
 * object that gives out its loudest value and starts over. sine() makes the signals. The table
 * rows test the static calculation within 0.01; the last test fills a meter on a second thread and
 * reads it once that thread has ended.
 */
#include "QZTest.h"
#include "QZ_SoundLevel.h"

#include <QThread>
#include <cmath>
#include <vector>

// A buffer's level as the call's meters show it: even in decibels from -60 dBFS (0) to full scale (1).
class TstSoundLevel : public QObject {
    Q_OBJECT

    static std::vector<qint16> sine(double amplitude, int count = 4800)
    {
        // 4800 samples at 48000 a second hold 44 whole periods of 440 Hz, so no cut-off wave skews
        // the RMS.
        std::vector<qint16> samples(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            samples[size_t(i)] = qint16(std::lround(amplitude * 32767.0 * std::sin(2 * M_PI * 440.0 * i / 48000.0)));
        return samples;
    }

private slots:
    void levelOfSamples_data()
    {
        QTest::addColumn<double>("amplitude");
        QTest::addColumn<double>("level");
        QTest::newRow("silence") << 0.0 << 0.0;
        // A sine's RMS is its amplitude / sqrt 2: -3 dB.
        QTest::newRow("full-scale sine") << 1.0 << 57.0 / 60.0;
        // 20 * log10(0.3) is -10.46 dB, and 3.01 less for the RMS gives -13.47: a level of 46.53 /
        // 60, about 0.78.
        QTest::newRow("a sine at 0.3: the simulated device's tone") << 0.3 << (60.0 - 13.47) / 60.0;
        QTest::newRow("a sine at -40 dB") << 0.01 << (60.0 - 43.0) / 60.0;
        QTest::newRow("noise under the floor counts as silence") << 0.0005 << 0.0;
    }
    void levelOfSamples()
    {
        QFETCH(double, amplitude);
        QFETCH(double, level);
        const std::vector<qint16> samples = sine(amplitude);
        QVERIFY2(std::abs(QZ_SoundLevel::ofSamples(samples.data(), qsizetype(samples.size())) - level) < 0.01,
                 qPrintable(QString::number(QZ_SoundLevel::ofSamples(samples.data(), qsizetype(samples.size())))));
    }

    void emptyBufferIsSilence() { QCOMPARE(QZ_SoundLevel::ofSamples(nullptr, 0), 0.0f); }

    // A take gives the loudest buffer since the last, from however many threads, and starts over.
    void takeGivesTheLoudestSinceTheLast()
    {
        QZ_SoundLevel level;
        const std::vector<qint16> quiet = sine(0.01);
        // Both buffers have the default count, so quiet.size() below fits this one too.
        const std::vector<qint16> loud = sine(0.3);
        QThread *writer = QThread::create([&] {
            for (int i = 0; i < 200; ++i)
                level.add(i == 100 ? loud.data() : quiet.data(), qsizetype(quiet.size()));
        });
        writer->start();
        QVERIFY(writer->wait());
        delete writer;
        QCOMPARE(level.take(), QZ_SoundLevel::ofSamples(loud.data(), qsizetype(loud.size())));
        // Nothing was added since the first take, which left the meter at silence.
        QCOMPARE(level.take(), 0.0f);
    }
};

QZ_TEST_REGISTER(TstSoundLevel)
#include "tst_soundlevel.moc"
