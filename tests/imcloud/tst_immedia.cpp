#include "QZTest.h"
#include "QZ_ImMediaCall.h"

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
    void connectEnds(End &phone, End &device, QZ_ImMediaCall::Options phoneOptions)
    {
        QZ_ImMediaCall::Options deviceOptions;
        deviceOptions.video = QZ_ImMediaCall::VideoSource::TestPattern;
        deviceOptions.audio = QZ_ImMediaCall::AudioSource::Tone;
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
        device.media = QZ_ImMediaCall::create("c1", deviceOptions, {relay(&phone), [&device](const QImage &frame) {
                                                                         ++device.frames;
                                                                         device.last = frame;
                                                                     }});
        phone.media = QZ_ImMediaCall::create("c1", phoneOptions, {relay(&device), [&phone](const QImage &frame) {
                                                                       ++phone.frames;
                                                                       phone.last = frame;
                                                                   }});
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
