/*
 * Pins down how many samples resampling gives and where they lie. The n input samples span n - 1
 * steps, so the output holds (n - 1) * to / from + 1, rounded down; no samples or a zero rate give
 * none.
 */
#include "QZTest.h"
#include "QZ_PcmResampler.h"

// The one resampler, both ways: recordings down to 8 kHz, voice messages up to an output's rate.
class TstPcmResampler : public QObject {
    Q_OBJECT
private slots:
    void keepsDurationAndEnds_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("inCount");
        QTest::addColumn<int>("outCount");
        QTest::newRow("same rate") << 8000 << 8000 << 8000 << 8000;
        // 7999 steps * 6 + 1 = 47995, not 48000: nothing is made up past the last input sample.
        QTest::newRow("8 kHz up to 48 kHz") << 8000 << 48000 << 8000 << 47995;
        QTest::newRow("44.1 kHz down to 8 kHz") << 44100 << 8000 << 44100 << 8000;
        QTest::newRow("one sample") << 8000 << 44100 << 1 << 1;
        QTest::newRow("no samples") << 8000 << 48000 << 0 << 0;
        QTest::newRow("no rate") << 0 << 8000 << 100 << 0;
    }
    void keepsDurationAndEnds()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, inCount);
        QFETCH(int, outCount);
        QVector<qint16> ramp(inCount);
        // Wrapping at 2000 keeps all 44100 values inside qint16.
        for (int i = 0; i < inCount; ++i)
            ramp[i] = qint16(i % 2000);
        const QVector<qint16> out = QZ_PcmResampler::resample(ramp, from, to);
        QCOMPARE(out.size(), outCount);
        if (!out.isEmpty()) {
            QCOMPARE(out.first(), ramp.first());
            QVERIFY(qAbs(out.last() - ramp.last()) <= 1 + 2000 * from / to);
        }
    }

    void upsamplingInterpolatesBetweenSamples()
    {
        const QVector<qint16> out = QZ_PcmResampler::resample({0, 600, -600}, 8000, 24000);
        // Each input step becomes three: 0 to 600 rises by 200, 600 to -600 falls by 400.
        QCOMPARE(out, (QVector<qint16>{0, 200, 400, 600, 200, -200, -600}));
    }
};

QZ_TEST_REGISTER(TstPcmResampler)
#include "tst_pcmresampler.moc"
