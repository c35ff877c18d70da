/*
 * Feeds pictures of several formats and sizes to QZ_BoundedImageDecoder, from memory and from a
 * file, and checks both the image and the reason given for a refusal. A refusal is a null image
 * with a non-empty reason. The tests also pin down the edges: a side equal to the bound passes, a
 * file of exactly the byte bound passes, and a decoder's bound must not outlast its own use.
 */
#include "QZTest.h"
#include "QZ_BoundedImageDecoder.h"
#include "TestPictures.h"

#include <QImageReader>
#include <QTemporaryDir>

using Format = QZ_BoundedImageDecoder::Format;
// Lets the list of accepted formats travel through the QVariant columns of the data table.
Q_DECLARE_METATYPE(QList<Format>)

// Each use decodes only its own formats within its own pixel bound, read from the header first.
class TstBoundedImageDecoder : public QObject {
    Q_OBJECT
private slots:
    void decodesOnlyAcceptedPicturesWithinTheBound_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<Format>>("formats");
        QTest::addColumn<int>("maxSide");
        QTest::addColumn<QSize>("decoded"); // empty: refused

        const QList<Format> pngJpeg{Format::Png, Format::Jpeg};
        // The width of 64 equals the bound, so the bound is inclusive.
        QTest::newRow("png within the bound") << pngOfColour(QSize(64, 32), Qt::red) << pngJpeg << 64 << QSize(64, 32);
        QTest::newRow("jpeg within the bound") << pictureBytes(QSize(16, 16), "JPEG") << pngJpeg << 64 << QSize(16, 16);
        // The bound holds for each side and not for the area: 65 x 1 is only 65 pixels but is
        // refused because its width is over 64.
        QTest::newRow("one pixel over the bound") << pngOfColour(QSize(65, 1), Qt::red) << pngJpeg << 64 << QSize();
        QTest::newRow("64-pixel png claiming 60000 x 60000")
            << pngClaimingSize(QSize(60000, 60000)) << pngJpeg << 4096 << QSize();
        QTest::newRow("svg") << svgDrawing() << pngJpeg << 4096 << QSize();
        QTest::newRow("svgz") << gzipOf(svgDrawing()) << pngJpeg << 4096 << QSize();
        QTest::newRow("jpeg where only png is accepted")
            << pictureBytes(QSize(16, 16), "JPEG") << QList<Format>{Format::Png} << 64 << QSize();
        // Qt writes no GIF: a one-pixel GIF as bytes.
        const QByteArray gif = QByteArray::fromHex("47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");
        QTest::newRow("gif where it is named") << gif << QList<Format>{Format::Gif} << 64 << QSize(1, 1);
        QTest::newRow("gif where it is not named") << gif << pngJpeg << 64 << QSize();
        QTest::newRow("bmp") << pictureBytes(QSize(16, 16), "BMP") << pngJpeg << 64 << QSize();
        // A PNG signature takes 8 bytes and the IHDR chunk 25, so 40 bytes keep the whole header
        // and lose the pixels. The size can be read and is within the bound; the failure comes
        // only when decoding.
        QTest::newRow("png cut after its header")
            << pngOfColour(QSize(16, 16), Qt::red).left(40) << pngJpeg << 64 << QSize();
        QTest::newRow("no bytes") << QByteArray() << pngJpeg << 64 << QSize();
    }
    void decodesOnlyAcceptedPicturesWithinTheBound()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<Format>, formats);
        QFETCH(int, maxSide);
        QFETCH(QSize, decoded);
        // GIF support is optional in a Qt build, and only this row needs it: the other GIF row
        // expects a refusal either way.
        if (QTest::currentDataTag() == QByteArray("gif where it is named")
            && !QImageReader::supportedImageFormats().contains("gif"))
            QSKIP("no GIF reader in this Qt");
        QString why;
        const QImage image = QZ_BoundedImageDecoder(QStringLiteral("test"), formats, maxSide).decode(bytes, &why);
        // A null QImage has the size 0 x 0, while a default QSize is -1 x -1, so the null image is
        // mapped to QSize() to match the table.
        QCOMPARE(image.isNull() ? QSize() : image.size(), decoded);
        QCOMPARE(why.isEmpty(), !decoded.isEmpty());
    }

    // A small bound for one use leaves the next reader its own: a large picture decodes after a
    // tile-sized one.
    void aSmallBoundIsNotInheritedByTheNextReader()
    {
        // The allocation limit is static in QImageReader and so shared by the whole process; a
        // decoder that changes it has to put it back.
        const int limitBefore = QImageReader::allocationLimit();
        QVERIFY(!QZ_BoundedImageDecoder(QStringLiteral("tile"), {Format::Png}, 512)
                     .decode(pngOfColour(QSize(256, 256), Qt::red))
                     .isNull());
        QCOMPARE(QImageReader::allocationLimit(), limitBefore);
        // At 4 bytes a pixel this picture needs about 5.5 MB, while 512 x 512 needs 1 MB. A limit
        // left over from the tile decoder would make it fail.
        const QImage large = QZ_BoundedImageDecoder(QStringLiteral("head"), {Format::Png}, 4096)
                                 .decode(pngOfColour(QSize(1200, 1200), Qt::red));
        QCOMPARE(large.size(), QSize(1200, 1200));
    }

    void aFileIsScaledToFitAndRefusedOverItsByteBound()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("photo.png");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray bytes = pngOfColour(QSize(400, 200), Qt::blue);
        file.write(bytes);
        file.close();
        QZ_BoundedImageDecoder decoder(QStringLiteral("album"), {Format::Png}, 1000);
        decoder.scaledToFit(100);
        // The longer side is brought to 100 and the ratio kept: 400 x 200 becomes 100 x 50. The
        // byte bound equals the file's size and still passes; one byte less, below, is refused.
        QCOMPARE(decoder.decodeFile(path, bytes.size()).size(), QSize(100, 50));
        QString why;
        QVERIFY(decoder.decodeFile(path, bytes.size() - 1, &why).isNull());
        QVERIFY(!why.isEmpty());
        QVERIFY(decoder.decodeFile(dir.filePath("missing.png"), 1000).isNull());
    }
};

QZ_TEST_REGISTER(TstBoundedImageDecoder)
#include "tst_boundedimagedecoder.moc"
