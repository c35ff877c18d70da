// AudioModel: a story downloaded while it plays, cut after its first 10,000 bytes by the server and
// fetched again 2 s later from the bytes held ("Range"), plays to its end and is kept; a story
// announced over the bound ends with an error and is not asked for again.

#include "QZTest.h"

#include "AudioModel.h"
#include "AudioStoryDownload.h"
#include "QZTestWorld.h"
#include "QZ_NotificationCenter.h"
#include "QZ_Timing.h"
#include "StreamPlayerDoubles.h"

#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>

namespace {
// A story host on 127.0.0.1: the first answer stops after `cut` bytes and drops the connection; an
// answer to "Range: bytes=n-" sends the rest as "206".
class CuttingStoryHost : public QObject {
public:
    QList<QByteArray> ranges;
    qint64 announcedLength = -1; // the first answer's "Content-Length" in place of the story's

    CuttingStoryHost(const QByteArray &story, qsizetype cut)
        : mStory(story)
        , mCut(cut)
    {
        mServer.listen(QHostAddress::LocalHost);
        connect(&mServer, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = mServer.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/story/7.mp3").arg(mServer.serverPort())); }

private:
    void answer(QTcpSocket *socket)
    {
        const QByteArray request = socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const qsizetype at = request.indexOf("Range: bytes=");
        const QByteArray range = at < 0 ? QByteArray() : request.mid(at + 13, request.indexOf("\r\n", at) - at - 13);
        ranges << range;
        const qint64 from = range.isEmpty() ? 0 : range.left(range.indexOf('-')).toLongLong();
        QByteArray head;
        if (from == 0)
            head = "HTTP/1.1 200 OK\r\nContent-Length: "
                   + QByteArray::number(announcedLength < 0 ? mStory.size() : announcedLength) + "\r\n";
        else
            head = "HTTP/1.1 206 Partial Content\r\nContent-Length: " + QByteArray::number(mStory.size() - from)
                   + "\r\nContent-Range: bytes " + QByteArray::number(from) + "-" + QByteArray::number(mStory.size() - 1)
                   + "/" + QByteArray::number(mStory.size()) + "\r\n";
        socket->write(head + "Content-Type: audio/mpeg\r\nConnection: close\r\n\r\n");
        socket->write(from == 0 ? mStory.left(mCut) : mStory.mid(from));
        socket->disconnectFromHost();
    }

    QTcpServer mServer;
    QByteArray mStory;
    qsizetype mCut;
};
} // namespace

class TestAudioModel : public QObject {
    Q_OBJECT
private slots:
    void init() { QZTestWorld::reset(); }

    void cutDownloadResumesFromTheBytesHeld()
    {
        QFile file(QStringLiteral(QZ_TEST_FIXTURES "/mp3/long.mp3"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray story = file.readAll();
        CuttingStoryHost host(story, 10000);

        QStringList queue;
        QObject observer;
        for (const QString &name : {AudioModel::kPauseDownloadQueue, AudioModel::kResumeDownloadQueue})
            QZ_NotificationCenter::defaultCenter()->addObserver(&observer, name, [&](const QZ_Notification &n) { queue << n.name; });

        VirtualStreamAudio audio;
        auto stepping = std::make_unique<SteppingPlayerDriver>(audio);
        SteppingPlayerDriver *driver = stepping.get();
        AudioModel model(nullptr, std::move(stepping), &audio);
        const QString saved = QFileInfo(AudioModel::storyCachePath()).absolutePath() + QStringLiteral("/7.mp3");
        model.setSavingPath(saved);
        model.playUrl(host.url());

        // The cut arrives and plays; the retry waits 2 s of the application's time.
        QTRY_VERIFY(model.isBrokenDownloads());
        QCOMPARE(model.tempAudioData(), story.left(10000));
        QCOMPARE(model.state(), int(NetSoundPlayer::Starting));
        QVERIFY(driver->advanceUntil([&] { return model.state() == NetSoundPlayer::Paused; }));
        QZ_Timing::advance(AudioModel::kRetryMsecs);
        QTRY_VERIFY(model.isFinishLoading());
        QCOMPARE(host.ranges, QList<QByteArray>({QByteArray(), QByteArray("10000-")}));
        QCOMPARE(model.tempAudioData(), story);
        QCOMPARE(queue, QStringList({AudioModel::kPauseDownloadQueue, AudioModel::kResumeDownloadQueue}));

        QVERIFY(driver->advanceUntil([&] { return driver->hasEnded(); }));
        QCOMPARE(model.state(), int(NetSoundPlayer::Stopped));
        QCOMPARE(model.stopReason(), int(NetSoundPlayer::StoppingEndOfFile));
        // Every frame after the encoder's Info frame (208 bytes, no samples) reached the codec.
        QCOMPARE(*audio.sessions.first(), story.mid(208));
        QFile kept(saved);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), story);
        QCOMPARE(AudioModel::cachedStories(), QStringList({QStringLiteral("7.mp3")}));
    }

    void aStoryOverTheBoundEndsWithAnError()
    {
        CuttingStoryHost host(QByteArray(10000, 'x'), 10000);
        host.announcedLength = AudioStoryDownload::kMaxStoryBytes + 1;
        VirtualStreamAudio audio;
        AudioModel model(nullptr, std::make_unique<SteppingPlayerDriver>(audio), &audio);
        model.playUrl(host.url());
        QTRY_COMPARE(model.errorCode(), 5);
        QVERIFY(!model.isBrokenDownloads()); // no retry waits
        QZ_Timing::advance(60 * 1000);
        QCOMPARE(host.ranges.size(), 1);
        QVERIFY(model.tempAudioData().isEmpty());
    }
};

QZ_TEST_REGISTER(TestAudioModel)
#include "tst_audiomodel.moc"
