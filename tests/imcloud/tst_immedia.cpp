#include "QZTest.h"
#include "QZ_ImMediaCall.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>

// A call's media with both ends in one process over loopback ICE: the phone's end and a device's
// end that sends a moving test picture and a tone, their signals handed across as the service would.
class TstImMedia : public QObject {
    Q_OBJECT

    struct End {
        std::unique_ptr<QZ_ImMediaCall> media;
        int frames = 0;
        QImage last;
        // The levels last told, the loudest told, and how often they were told.
        float sent = 0;
        float received = 0;
        float loudestSent = 0;
        float loudestReceived = 0;
        int levelsTold = 0;

        QZ_ImMediaCall::Hooks hooks(std::function<void(const QZ_ImSignal &)> relay)
        {
            return {std::move(relay),
                    [this](const QImage &frame) {
                        ++frames;
                        last = frame;
                    },
                    [this](float sentLevel, float receivedLevel) {
                        sent = sentLevel;
                        received = receivedLevel;
                        loudestSent = qMax(loudestSent, sentLevel);
                        loudestReceived = qMax(loudestReceived, receivedLevel);
                        ++levelsTold;
                    }};
        }
    };

    static QImage cameraFrame(int n)
    {
        QImage frame(640, 480, QImage::Format_RGB32);
        frame.fill(Qt::darkCyan);
        QPainter painter(&frame);
        painter.fillRect((n * 12) % 560, 200, 80, 80, Qt::yellow);
        return frame;
    }

    // Makes both ends, each signalling to the other on a later turn.
    void connectEnds(End &phone, End &device, QZ_ImMediaCall::Options phoneOptions,
                     QZ_ImMediaCall::AudioSource deviceSound = QZ_ImMediaCall::AudioSource::Tone)
    {
        QZ_ImMediaCall::Options deviceOptions;
        deviceOptions.video = QZ_ImMediaCall::VideoSource::TestPattern;
        deviceOptions.audio = deviceSound;
        deviceOptions.loopbackOnly = true;
        deviceOptions.width = 288;
        deviceOptions.height = 352;
        phoneOptions.offerer = true;
        phoneOptions.loopbackOnly = true;
        const auto relay = [this](End *to) {
            return [this, to](const QZ_ImSignal &signal) {
                QTimer::singleShot(0, this, [to, signal] {
                    if (to->media)
                        to->media->signalReceived(signal);
                });
            };
        };
        device.media = QZ_ImMediaCall::create("c1", deviceOptions, device.hooks(relay(&phone)));
        phone.media = QZ_ImMediaCall::create("c1", phoneOptions, phone.hooks(relay(&device)));
    }

    static quint64 outgoing(QZ_ImMediaCall &media)
    {
        quint64 packets = quint64(-1);
        media.outgoingPackets([&packets](quint64 counted) { packets = counted; });
        if (!QTest::qWaitFor([&packets] { return packets != quint64(-1); }, QZTest::kEventMsecs))
            return quint64(-1);
        return packets;
    }

private slots:
    void monitoringReceivesAndSendsNothing()
    {
        End phone;
        End device;
        QZ_ImMediaCall::Options options;
        options.receiveOnly = true;
        options.video = QZ_ImMediaCall::VideoSource::Frames;
        connectEnds(phone, device, options);
        QVERIFY(phone.media && device.media);
        QVERIFY(QTest::qWaitFor([&phone] { return phone.frames >= 30; }, QZTest::kEventMsecs));
        QCOMPARE(phone.last.size(), QSize(288, 352));
        // The picture moves: two frames apart differ.
        const QImage earlier = phone.last;
        QTRY_VERIFY(phone.last != earlier);
        QCOMPARE(outgoing(*phone.media), quint64(0));
        QVERIFY(outgoing(*device.media) > 0);
        QCOMPARE(device.frames, 0);
    }

    void chatCarriesPicturesBothWays()
    {
        End phone;
        End device;
        QZ_ImMediaCall::Options options;
        options.video = QZ_ImMediaCall::VideoSource::Frames;
        connectEnds(phone, device, options);
        QVERIFY(phone.media && device.media);
        int n = 0;
        QTimer camera;
        connect(&camera, &QTimer::timeout, this, [&] { phone.media->pushFrame(cameraFrame(n++)); });
        camera.start(66);
        QVERIFY(QTest::qWaitFor([&] { return phone.frames >= 10 && device.frames >= 10; }, QZTest::kEventMsecs));
        QVERIFY(outgoing(*phone.media) > 0);
        // Paused, the phone's end sends no more picture or sound.
        phone.media->setSending(false);
        QTest::qWait(500);
        const quint64 paused = outgoing(*phone.media);
        QTest::qWait(700);
        QVERIFY(outgoing(*phone.media) <= paused + 2);
    }

    // Without a camera the phone still hears and sees the device.
    void noCameraStillReceives()
    {
        End phone;
        End device;
        connectEnds(phone, device, {});
        QVERIFY(phone.media && device.media);
        QVERIFY(QTest::qWaitFor([&phone] { return phone.frames >= 5; }, QZTest::kEventMsecs));
    }

    // The levels are measured on the sound itself, each way: a tone shows, silence shows none, and
    // a muted phone sends none whatever its source.
    void levelsOfTheSoundSentAndReceived_data()
    {
        using Sound = QZ_ImMediaCall::AudioSource;
        QTest::addColumn<int>("phoneSound");
        QTest::addColumn<int>("deviceSound");
        QTest::addColumn<bool>("muted");
        QTest::newRow("the device's tone, the phone's silence") << int(Sound::Silence) << int(Sound::Tone) << false;
        QTest::newRow("the phone's tone, the device's silence") << int(Sound::Tone) << int(Sound::Silence) << false;
        QTest::newRow("the phone's tone muted") << int(Sound::Tone) << int(Sound::Tone) << true;
    }
    void levelsOfTheSoundSentAndReceived()
    {
        using Sound = QZ_ImMediaCall::AudioSource;
        QFETCH(int, phoneSound);
        QFETCH(int, deviceSound);
        QFETCH(bool, muted);
        End phone;
        End device;
        QZ_ImMediaCall::Options options;
        options.audio = Sound(phoneSound);
        connectEnds(phone, device, options, Sound(deviceSound));
        QVERIFY(phone.media && device.media);
        phone.media->setMuted(muted);
        // A tone at 0.3 of full scale is about -13.5 dBFS: some three quarters of the meter.
        const auto heard = [](float level) { return level > 0.6f && level < 0.9f; };
        const bool phoneHeard = Sound(phoneSound) == Sound::Tone && !muted;
        const bool deviceHeard = Sound(deviceSound) == Sound::Tone;
        // Both ends run a while: the pictures flow, and the sound with them.
        QVERIFY(QTest::qWaitFor([&] { return phone.frames >= 30 && (!deviceHeard || heard(phone.received)); },
                                QZTest::kEventMsecs));
        QVERIFY(QTest::qWaitFor([&] { return !phoneHeard || heard(device.received); }, QZTest::kEventMsecs));
        QCOMPARE(heard(phone.sent), phoneHeard);
        QCOMPARE(device.received > 0, phoneHeard);
        // Silence from the start never showed at all (a mute may let the first moment through).
        QCOMPARE(phone.loudestReceived > 0, deviceHeard);
        if (!muted) {
            QCOMPARE(phone.loudestSent > 0, phoneHeard);
            QCOMPARE(device.loudestReceived > 0, phoneHeard);
        }
    }

    // The levels are told at most ten times a second, and silence once, not at every tick.
    void levelsAreToldAtMostTenTimesASecond()
    {
        End phone;
        End device;
        QZ_ImMediaCall::Options options;
        options.audio = QZ_ImMediaCall::AudioSource::Silence;
        connectEnds(phone, device, options, QZ_ImMediaCall::AudioSource::Silence);
        QVERIFY(QTest::qWaitFor([&phone] { return phone.frames >= 30; }, QZTest::kEventMsecs));
        QCOMPARE(phone.levelsTold, 1);
        QCOMPARE(phone.loudestReceived, 0.0f);
        End sounding;
        End toned;
        connectEnds(sounding, toned, {});
        QVERIFY(QTest::qWaitFor([&sounding] { return sounding.received > 0; }, QZTest::kEventMsecs));
        QElapsedTimer span;
        span.start();
        const int before = sounding.levelsTold;
        QTest::qWait(1000);
        const qint64 tenths = span.elapsed() / QZ_ImMediaCall::kSoundLevelMsecs;
        QVERIFY2(sounding.levelsTold - before <= tenths + 1, qPrintable(QString::number(sounding.levelsTold - before)));
        QVERIFY(sounding.levelsTold > before);
    }

    // Signals that are not this end's (an offer to the offerer, a candidate for a media line that
    // does not exist) change nothing: the call goes on.
    void straySignalsChangeNothing()
    {
        End phone;
        End device;
        connectEnds(phone, device, {});
        QZ_ImSignal offer;
        offer.type = QZ_ImSignal::Type::Offer;
        offer.callId = "c1";
        offer.sdp = "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nt=0 0\r\nm=video 9 UDP/TLS/RTP/SAVPF 96\r\n";
        phone.media->signalReceived(offer);
        QZ_ImSignal candidate;
        candidate.type = QZ_ImSignal::Type::Ice;
        candidate.callId = "c1";
        candidate.mline = 9;
        candidate.candidate = "candidate:1 1 UDP 1 127.0.0.1 9 typ host";
        phone.media->signalReceived(candidate);
        QVERIFY(QTest::qWaitFor([&phone] { return phone.frames >= 5; }, QZTest::kEventMsecs));
    }
};

QZ_TEST_REGISTER(TstImMedia)
#include "tst_immedia.moc"
