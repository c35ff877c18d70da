/*
 * Takes a family code the whole way from text to picture and back. qrText builds the text, render
 * draws it, readWhole or readCentre reads it again, and valueOf takes the code out of what was
 * read. Table-driven tests pin the edge cases of text and frame, one row for each input and its
 * expected result. The luminance test works one step lower and compares the grey crop with a plain
 * formula, pixel by pixel.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_DeviceQRCodeViewController.h"
#include "QZ_QrCodeImage.h"
#include "QZ_QrCodeReader.h"
#include "QZ_ScanCodeText.h"

#include <QPainter>

namespace {
// A camera frame of 1280 x 720 with the picture pasted at its centre (none: an empty frame).
QImage cameraFrame(const QImage &picture = {})
{
    QImage frame(1280, 720, QImage::Format_RGB32);
    // The QR picture is transparent between its modules, so this light grey shows through. A 180 x
    // 180 picture lands at (550, 270), as (1280 - 180) / 2 = 550 and (720 - 180) / 2 = 270.
    frame.fill(QColor(200, 200, 190));
    QPainter painter(&frame);
    if (!picture.isNull())
        painter.drawImage((frame.width() - picture.width()) / 2, (frame.height() - picture.height()) / 2, picture);
    return frame;
}
} // namespace

// The QR code in both directions: what a scanned text carries, the family QR picture drawn with
// libqrencode and read back with zxing-cpp, from a whole picture and from a camera frame's centre.
class TstQrCodes : public QObject {
    Q_OBJECT

    QString landing() const { return QZ_DeploymentConfig::shared().familyQrLanding(); }

private slots:
    void init() { QZTestWorld::reset(); }

    void valueOfScannedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("landing address") << "https://qr.luvetra.example/lr?c=ABC123" << "c=" << "ABC123";
        QTest::newRow("bare c=") << "c=ABC123" << "c=" << "ABC123";
        QTest::newRow("c= among other keys") << "x?a=1&c=ABC&b=2" << "c=" << "ABC";
        // With a ? in the text, only the part after the last one is searched. Here that is z=2,
        // which has no c=, so the value expected is what follows its equals sign and not the 1.
        QTest::newRow("c= only before the last ?: the last piece") << "a/c=1?z=2" << "c=" << "2";
        QTest::newRow("no key: the whole text") << "ABC123" << "c=" << "ABC123";
        QTest::newRow("blanks and line ends trimmed") << " ABC \n" << "c=" << "ABC";
        // A key with nothing after it counts as no key, so the whole text comes back. The blank
        // text below differs because trimming leaves nothing to return.
        QTest::newRow("empty value: the whole text") << "c=" << "c=" << "c=";
        QTest::newRow("blank text") << " \t " << "c=" << "";
        QTest::newRow("JSON-like code kept as it is") << "c=\"}&z" << "c=" << "\"}";
        QTest::newRow("second family: i=") << "https://x.example/b?i=860000000000060&c=9" << "i=" << "860000000000060";
    }
    void valueOfScannedText()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QCOMPARE(QZ_ScanCodeText::valueOf(text, key), value);
    }

    void familyQrTextFollowsTheLandingAddress()
    {
        QVERIFY(landing().startsWith("https://"));
        QVERIFY(landing().endsWith("/lr?c="));
        QCOMPARE(QZ_DeviceQRCodeViewController::qrText("ABC"), landing() + "ABC");
        // A text that already carries the landing address must not get it a second time.
        QCOMPARE(QZ_DeviceQRCodeViewController::qrText(landing() + "ABC"), landing() + "ABC");
    }

    void familyQrRoundTrip()
    {
        const QString text = QZ_DeviceQRCodeViewController::qrText("135790");
        const QImage qr = QZ_QrCodeImage::render(text, QZ_DeviceQRCodeViewController::kQrSide);
        QCOMPARE(qr.size(), QSize(220, 220));
        QVERIFY(qr.hasAlphaChannel());
        QCOMPARE(qr.pixelColor(0, 0).alpha(), 0); // transparent background

        // Quiet zone: the top-left finder pattern, seven modules wide, starts three modules in.
        int top = 0;
        while (top < qr.height() && qr.pixelColor(top, top).alpha() == 0)
            ++top;
        // Counts along the finder's solid top edge from one pixel in, so the run is one short of
        // the full width and gets 1 added. A run of 41 gives a module of 42 / 7 = 6 pixels, and
        // the first dark pixel must then lie at 17 to 19.
        int run = 0;
        const int row = top + 1;
        while (qr.pixelColor(top + 1 + run, row).alpha() != 0)
            ++run;
        const qreal module = (run + 1) / 7.0;
        QVERIFY2(qAbs(top - 3 * module) <= 1.0, qPrintable(QStringLiteral("quiet zone %1 px, module %2 px").arg(top).arg(module)));

        const QString read = QZ_QrCodeReader::readWhole(qr);
        QCOMPARE(read, text);
        QCOMPARE(QZ_ScanCodeText::valueOf(read, "c="), QString("135790"));
        // The same picture on a camera frame, read in the frame's centre square only.
        QCOMPARE(QZ_QrCodeReader::readCentre(cameraFrame(qr.scaled(180, 180)), QZ_QrCodeReader::kCropSide), text);
    }

    void nothingToRead_data()
    {
        QTest::addColumn<QImage>("frame");
        QTest::newRow("empty frame") << cameraFrame();
        // The code covers 20 to 199 on both axes, far from the frame's middle at (640, 360). A
        // reader that searched the whole frame would find it and fail this row.
        QTest::newRow("code outside the centre square")
            << [] {
                   QImage frame = cameraFrame();
                   QPainter(&frame).drawImage(20, 20, QZ_QrCodeImage::render("c=ABC", 180));
                   return frame;
               }();
        QTest::newRow("null frame") << QImage();
    }
    void nothingToRead()
    {
        QFETCH(QImage, frame);
        QCOMPARE(QZ_QrCodeReader::readCentre(frame), QString());
    }

    // The centre's luminance taken straight from the frame's bytes (16 pixels at a time where the
    // processor has vector registers, then one by one): every pixel weighted 77 red, 150 green,
    // 29 blue in 256ths, alpha ignored, whatever the crop's width and place.
    void centreLuminanceOfEveryPixel_data()
    {
        QTest::addColumn<QSize>("frameSize");
        QTest::addColumn<int>("side");
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<QRect>("crop");
        QTest::newRow("camera frame") << QSize(1280, 720) << 200 << QImage::Format_RGB32 << QRect(540, 260, 200, 200);
        // 37 pixels are two blocks of 16 with 5 left over. The crop starts at (101 - 37) / 2 = 32
        // and (67 - 37) / 2 = 15.
        QTest::newRow("odd side: blocks and a tail") << QSize(101, 67) << 37 << QImage::Format_RGB32
                                                     << QRect(32, 15, 37, 37);
        // 7 pixels never fill a block, so only the one-by-one loop can serve them. The margin of
        // 33 is odd, and 33 / 2 rounds down to 16.
        QTest::newRow("side under one block") << QSize(40, 40) << 7 << QImage::Format_ARGB32 << QRect(16, 16, 7, 7);
        QTest::newRow("side past the frame: the frame") << QSize(48, 20) << 60 << QImage::Format_ARGB32_Premultiplied
                                                        << QRect(0, 0, 48, 20);
    }
    void centreLuminanceOfEveryPixel()
    {
        QFETCH(QSize, frameSize);
        QFETCH(int, side);
        QFETCH(QImage::Format, format);
        QFETCH(QRect, crop);
        // Every value of every byte, alpha included, in all places along the rows.
        QImage frame(frameSize, format);
        // The fixed seed gives the same bytes in each run, so a pixel reported as wrong can be
        // found again.
        quint32 state = 12345;
        for (int y = 0; y < frame.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(frame.scanLine(y));
            for (int x = 0; x < frame.width(); ++x) {
                state = state * 1664525u + 1013904223u;
                line[x] = state;
            }
        }
        const QImage luminance = QZ_QrCodeReader::centreLuminance(frame, side);
        QCOMPARE(luminance.format(), QImage::Format_Grayscale8);
        QCOMPARE(luminance.size(), crop.size());
        for (int y = 0; y < crop.height(); ++y)
            for (int x = 0; x < crop.width(); ++x) {
                const QRgb pixel = reinterpret_cast<const QRgb *>(frame.constScanLine(crop.y() + y))[crop.x() + x];
                // The weights add up to 256, so the shift by 8 keeps white at 255, while pure red
                // gives 77 * 255 >> 8 = 76. The match must be exact, rounding down included.
                const int expected = (77 * qRed(pixel) + 150 * qGreen(pixel) + 29 * qBlue(pixel)) >> 8;
                if (luminance.constScanLine(y)[x] != expected)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 of %3: %4, not %5")
                                         .arg(x)
                                         .arg(y)
                                         .arg(pixel, 8, 16, QLatin1Char('0'))
                                         .arg(luminance.constScanLine(y)[x])
                                         .arg(expected)));
            }
    }

    void noImageForAnEmptyTextOrATooSmallSide()
    {
        QVERIFY(QZ_QrCodeImage::render(QString(), 220).isNull());
        // The smallest QR code has 21 modules a side, so 10 pixels cannot give each module even
        // one.
        QVERIFY(QZ_QrCodeImage::render("c=ABC", 10).isNull());
    }
};

QZ_TEST_REGISTER(TstQrCodes)
#include "tst_qrcodes.moc"
