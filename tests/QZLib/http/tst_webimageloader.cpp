#include "DevServerCertificates.h"
#include "DevServerHttpServices.h"
#include "QZTest.h"
#include "QZTestDeployment.h"
#include "QZTestWorld.h"
#include "TestPictures.h"
#include "QZ_Paths.h"
#include "QZ_Timing.h"
#include "QZ_WebImageCache.h"
#include "QZ_WebImageLoader.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <optional>

namespace {
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A well-formed PNG whose header announces a picture of width x height: a decoder that believed
// it would allocate gigabytes.
QByteArray pngAnnouncing(quint32 width, quint32 height)
{
    QByteArray bytes = pngOfColour({1, 1}, Qt::red);
    // Signature (8), IHDR length (4), "IHDR" (4), then width and height; the chunk's CRC covers
    // the type and the 13 data bytes.
    qToBigEndian(width, bytes.data() + 16);
    qToBigEndian(height, bytes.data() + 20);
    qToBigEndian(crc32(bytes.mid(12, 17)), bytes.data() + 29);
    return bytes;
}
} // namespace

// The web-image loader and its disk cache against the simulator's picture routes over TLS.
class TstWebImageLoader : public QObject {
    Q_OBJECT

    DevServerHttpServices mServices{QStringLiteral("picture-test-key")};
    QTemporaryDir mDir;

    DevServerOperatorPictures &pictures() { return mServices.operatorPictures(); }

    // Loads through the loader and waits for its answer on the event loop.
    std::optional<QImage> load(const QString &url)
    {
        QObject context;
        std::optional<QImage> answer;
        QZ_WebImageLoader::loadImage(url, &context, [&answer](const QImage &image) { answer = image; });
        if (answer) {
            qWarning("the loader answered inside the call");
            return std::nullopt;
        }
        if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, QZTest::kEventMsecs))
            qWarning("the loader did not answer");
        return answer;
    }

private slots:
    void initTestCase() { QVERIFY(mServices.start(QHostAddress::LocalHost)); }

    void init()
    {
        QZTestWorld::reset();
        QVERIFY(loadTestDeployment(mDir.path(), {{"caFile", DevServerCertificates::sharedCaFile()}}));
        pictures().clearRecords();
    }

    // Downloaded once, answered from the disk cache afterwards, also by a cache made anew on the
    // same folder (the next launch).
    void aPictureIsDownloadedOnceAndOutlivesTheLaunch()
    {
        const QString url = pictures().pictureUrl("ad-1.png");
        QVERIFY(!QZ_WebImageLoader::isCached(url));
        const std::optional<QImage> first = load(url);
        QVERIFY(first && !first->isNull());
        QCOMPARE(first->size(), QSize(750, 300));
        QVERIFY(QZ_WebImageLoader::isCached(url));
        QCOMPARE(pictures().pictureFetches(), QStringList{"ad-1.png"});

        const QZ_WebImageCache nextLaunch(QZ_Paths::documentsSubfolder("WebImageCache"));
        QVERIFY(nextLaunch.contains(url));
        const std::optional<QImage> again = load(url);
        QVERIFY(again && again->size() == QSize(750, 300));
        QCOMPARE(pictures().pictureFetches(), QStringList{"ad-1.png"});
    }

    // A suspended queue (a list being dragged) starts no download; they start, in order, on resume.
    // Cached pictures still come.
    void aSuspendedQueueHoldsDownloadsUntilResumed()
    {
        const QString cached = pictures().pictureUrl("ad-1.png");
        QVERIFY(load(cached));
        pictures().clearRecords();
        QZ_WebImageLoader::setQueueSuspended(true);
        QObject context;
        QStringList answered;
        for (const char *name : {"ad-2.png", "ad-3.png"})
            QZ_WebImageLoader::loadImage(pictures().pictureUrl(name), &context,
                                         [&answered, name](const QImage &image) {
                                             if (!image.isNull())
                                                 answered << name;
                                         });
        QZ_WebImageLoader::loadImage(cached, &context, [&answered](const QImage &image) {
            if (!image.isNull())
                answered << "cached";
        });
        QTRY_COMPARE(answered, QStringList{"cached"});
        QVERIFY(pictures().pictureFetches().isEmpty());
        QCOMPARE(QZ_WebImageLoader::waitingDownloads(), 2);

        QZ_WebImageLoader::setQueueSuspended(false);

        QTRY_COMPARE(answered.size(), 3);
        QStringList fetched = pictures().pictureFetches();
        fetched.sort();
        QCOMPARE(fetched, (QStringList{"ad-2.png", "ad-3.png"}));
        QCOMPARE(QZ_WebImageLoader::waitingDownloads(), 0);
    }

    void whatIsNoPictureAnswersNullAndIsNotCached_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("warning"); // the HTTP job's log line, when a request went out
        QTest::newRow("bytes that are no picture") << pictures().pictureUrl("broken.png") << "not a picture";
        QTest::newRow("missing picture") << pictures().pictureUrl("gone.png") << "HTTP status 404";
        QTest::newRow("file address") << "file:///etc/hostname" << "";
        QTest::newRow("script address") << "javascript:alert(1)" << "";
        QTest::newRow("no host") << "https:///ad.png" << "";
        QTest::newRow("empty") << "" << "";
    }
    void whatIsNoPictureAnswersNullAndIsNotCached()
    {
        QFETCH(QString, url);
        QFETCH(QString, warning);
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        const std::optional<QImage> answer = load(url);
        QVERIFY(answer && answer->isNull());
        QVERIFY(!QZ_WebImageLoader::isCached(url));
        QVERIFY(QDir(QZ_Paths::documentsSubfolder("WebImageCache")).isEmpty());
    }

    // No answer reaches a context that went before the picture came.
    void aGoneContextHearsNothing()
    {
        bool answered = false;
        auto context = std::make_unique<QObject>();
        QZ_WebImageLoader::loadImage(pictures().pictureUrl("ad-2.png"), context.get(), [&answered](const QImage &) {
            answered = true;
        });
        context.reset();
        // A second load of the same picture ends after the first download would have.
        const std::optional<QImage> later = load(pictures().pictureUrl("ad-2.png"));
        QVERIFY(later && !later->isNull());
        QVERIFY(!answered);
    }

    void theCacheKeepsOnlyPicturesWithinTheAllocationLimit_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("kept");
        QTest::newRow("a PNG") << pngOfColour({4, 4}, Qt::blue) << true;
        QTest::newRow("text") << QByteArray("<html>not a picture</html>") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("a PNG header announcing 60000 x 60000") << pngAnnouncing(60000, 60000) << false;
    }
    void theCacheKeepsOnlyPicturesWithinTheAllocationLimit()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, kept);
        const QZ_WebImageCache cache(mDir.filePath(QString::fromUtf8(QTest::currentDataTag())));
        const QString url = QStringLiteral("https://pictures.example/a.png");
        QCOMPARE(cache.store(url, bytes), kept);
        QCOMPARE(cache.contains(url), kept);
        QCOMPARE(!cache.image(url).isNull(), kept);
    }

    // Pictures read or stored lately come from memory; the folder stays the truth.
    void theCacheKeepsRecentPicturesInMemory()
    {
        const QZ_WebImageCache cache(mDir.filePath("memory"));
        const QString url = QStringLiteral("https://p.example/memory.png");
        QVERIFY(cache.memoryImage(url).isNull());
        QVERIFY(cache.store(url, pngOfColour({4, 4}, Qt::red)));
        QCOMPARE(cache.memoryImage(url).pixelColor(0, 0), QColor(Qt::red));
        // Another folder's cache does not see it.
        QVERIFY(QZ_WebImageCache(mDir.filePath("other")).memoryImage(url).isNull());
        QZ_WebImageCache::clearMemory();
        QVERIFY(cache.memoryImage(url).isNull());
        QCOMPARE(cache.image(url).pixelColor(0, 0), QColor(Qt::red));
        QVERIFY(!cache.memoryImage(url).isNull());
        // The file gone, the picture is gone from memory too.
        QDir(mDir.filePath("memory")).removeRecursively();
        QVERIFY(cache.memoryImage(url).isNull());
        QVERIFY(cache.image(url).isNull());
    }

    // Over its budget the cache drops the pictures used longest ago; a read is a use.
    void theCacheDropsTheLeastRecentlyUsed()
    {
        const QByteArray picture = pngOfColour({64, 64}, Qt::green);
        QDir(mDir.filePath("lru")).removeRecursively();
        const QZ_WebImageCache cache(mDir.filePath("lru"), 2 * picture.size());
        const QStringList urls{"https://p.example/1.png", "https://p.example/2.png", "https://p.example/3.png"};
        QVERIFY(cache.store(urls[0], picture));
        QZ_Timing::advance(1000);
        QVERIFY(cache.store(urls[1], picture));
        QZ_Timing::advance(1000);
        QVERIFY(!cache.image(urls[0]).isNull());
        QZ_Timing::advance(1000);
        QVERIFY(cache.store(urls[2], picture));
        QVERIFY(cache.contains(urls[0]));
        QVERIFY(!cache.contains(urls[1]));
        QVERIFY(cache.contains(urls[2]));
    }
};

QZ_TEST_REGISTER(TstWebImageLoader)
#include "tst_webimageloader.moc"
