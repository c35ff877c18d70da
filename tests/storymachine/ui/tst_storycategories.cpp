// The story module's helpers on Qt's types: the typed dictionary readers, the picture helpers
// (orientation, the region blur), text, byte and date helpers, and the time-of-day record.

#include "QZTest.h"

#include "BTCategories.h"
#include "BTDate.h"
#include "BTImageCategories.h"
#include "BTMachineLinkList.h"
#include "QZTestWorld.h"
#include "QZ_Clock.h"
#include "QZ_KeyWindow.h"

#include <QBuffer>
#include <QImageReader>
#include <QLabel>
#include <QPainter>

using namespace BTCategories;

namespace {
// Four quadrants of their own colours: any turn or flip moves them.
QImage quadrants()
{
    // The picture is 4 by 2 and not square, so a quarter turn also swaps its sides to 2 by 4,
    // which the size part of an image comparison catches.
    QImage image(4, 2, QImage::Format_ARGB32_Premultiplied);
    // The top row reads red, red, blue, blue and the bottom row green, green, yellow, yellow.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixelColor(x, y, x < 2 ? (y == 0 ? Qt::red : Qt::green) : (y == 0 ? Qt::blue : Qt::yellow));
    return image;
}

// A picture of stripes: a blur changes it wherever it runs.
QImage stripes(QSize size)
{
    // QImage leaves the pixels of a new picture uninitialised, so the loops have to write the
    // whole area.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Tiles 3 wide and 5 high alternate by the parity of x / 3 + y / 5: (0, 0) gives 0 and is
    // blue, (3, 0) gives 1 and is red, (3, 5) gives 2 and is blue again.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, (x / 3 + y / 5) % 2 ? qRgb(200, 30, 30) : qRgb(20, 40, 220));
    return image;
}
} // namespace

// Qt Test pairs a slot ending in _data with the slot of the same name without it and runs that one
// once for each row. The tests share no fields; what they have in common is the reset world and
// the fixed clock from init().
class TestStoryCategories : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test and again before each data row. At the fixed instant,
    // 17:09:26 UTC, a zone eight hours ahead is already in the next day, at 01:09:26, and the date
    // tests below count on that.
    void init()
    {
        QZTestWorld::reset();
        QZ_Clock::setFixedNow(QDateTime(QDate(2026, 3, 14), QTime(17, 9, 26), Qt::UTC));
    }
    // Qt Test runs this after a failed test too, so the fixed time does not leak into later tests.
    void cleanup() { QZ_Clock::reset(); }

    void integerForKeyReadsOnlyNumbers_data()
    {
        // QFETCH finds a column by this name and needs the same type; a mismatch in either aborts
        // the test.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("a whole number") << QVariant(qint64(1765000000)) << qint64(1765000000);
        QTest::newRow("a double is cut to its whole part") << QVariant(42.9) << qint64(42);
        QTest::newRow("text of digits is no number") << QVariant(QStringLiteral("12")) << qint64(0);
        QTest::newRow("missing") << QVariant() << qint64(0);
        QTest::newRow("a list") << QVariant(QVariantList{1}) << qint64(0);
        // The largest qint64 is about 9.2e18. Converting a double beyond that is undefined in C++,
        // so the reader has to judge the range before it converts, and the expected answer is 0.
        QTest::newRow("beyond 64 bits") << QVariant(1.0e30) << qint64(0);
        QTest::newRow("not a number at all") << QVariant(std::nan("")) << qint64(0);
    }
    void integerForKeyReadsOnlyNumbers()
    {
        QFETCH(QVariant, value);
        QFETCH(qint64, expected);
        QVariantMap map;
        // An invalid value leaves the key out of the map, so the "missing" row tests an absent
        // key. In the JSON below the same row becomes a null under the key.
        if (value.isValid())
            map.insert(QStringLiteral("stamp"), value);
        QCOMPARE(integerForKey(map, QStringLiteral("stamp")), expected);
        // The device-name list reads its stamp the same way.
        const QByteArray json = QJsonDocument(QJsonObject{{"stamp", QJsonValue::fromVariant(value)}}).toJson();
        // JSON cannot write NaN, so that row is checked through the map only. Values that are not
        // doubles pass the first half of the condition, and 1.0e30 is finite and is parsed as
        // well.
        if (value.typeId() != QMetaType::Double || std::isfinite(value.toDouble()))
            QCOMPARE(BTMachineLinkList::parse(json).stamp(), expected);
    }

    // One row per reader of a service's dictionary.
    void typedReaders()
    {
        // The same map serves all the readers, so a value of the wrong type can be set against one
        // of the right type.
        const QVariantMap map{{"text", "abc"},
                              {"number", 7},
                              {"zero", 0},
                              {"map", QVariantMap{{"a", 1}}},
                              {"list", QVariantList{1, 2}}};
        QCOMPARE(valueForKeyWithClass(map, "text", QMetaType::fromType<QString>()), QVariant("abc"));
        // The 7 is not turned into the text "7", although QVariant could do it: a value of another
        // type counts as absent and the default comes back.
        QCOMPARE(valueForKeyWithClass(map, "number", QMetaType::fromType<QString>(), "d"), QVariant("d"));
        QCOMPARE(stringForKey(map, "text"), QStringLiteral("abc"));
        QCOMPARE(stringForKey(map, "number"), QString());
        QCOMPARE(stringForKey(map, "number", "fallback"), QStringLiteral("fallback"));
        QCOMPARE(numberForKey(map, "number"), QVariant(7));
        // Without a default the answer is an invalid QVariant, which a caller can tell from a
        // stored number.
        QVERIFY(!numberForKey(map, "text").isValid());
        QCOMPARE(numberForKey(map, "text", 3), QVariant(3));
        QCOMPARE(dictionaryForKey(map, "map"), (QVariantMap{{"a", 1}}));
        // A list where a map is wanted gives an empty map, so callers may look into the result
        // without checking its type first.
        QCOMPARE(dictionaryForKey(map, "list"), QVariantMap());
        QCOMPARE(arrayForKey(map, "list"), (QVariantList{1, 2}));
        QCOMPARE(arrayForKey(map, "map", {9}), QVariantList{9});
        // A stored 0 gives way to the default just as a missing key does, so a caller that passes
        // a default cannot see that the service sent 0.
        QCOMPARE(integerForKey(map, "zero", 5), qint64(5));
        QCOMPARE(integerForKey(map, "number", 5), qint64(7));
        QCOMPARE(doubleForKey(map, "number"), 7.0);
        QCOMPARE(doubleForKey(map, "text", 2.5), 2.5);
    }

    void textAndBytes()
    {
        // Spaces inside the text go as well as those at the ends, unlike QString::trimmed().
        QCOMPARE(stringByWipeSpace(" a b  c "), QStringLiteral("abc"));
        QCOMPARE(stringWithWipeSpace("x y"), QStringLiteral("xy"));
        QCOMPARE(stringByWipeSubString("abcabc", "bc"), QStringLiteral("aa"));
        // The part to remove comes first here and the source second, the reverse of
        // stringByWipeSubString. With the arguments swapped, "1-2-3" would be looked for in "-"
        // and nothing removed.
        QCOMPARE(stringWithWipeSubStringAndSource("-", "1-2-3"), QStringLiteral("123"));
        QCOMPARE(stringByWipeSubString("abc", ""), QStringLiteral("abc"));
        // The space is dropped and not percent-encoded, so the path becomes xy.png and not
        // x%20y.png.
        QCOMPARE(urlWithComplicatedString("https://a.example/x y.png"), QUrl("https://a.example/xy.png"));
        QCOMPARE(stringValue(QVariant("t")), QStringLiteral("t"));
        QCOMPARE(stringValue(QVariant(12)), QStringLiteral("12"));
        QCOMPARE(stringValue(QVariant(QVariantList{})), QString());
        // The first pair is the origin and the second the size. Text with a single pair, as on the
        // next line, gives an empty rectangle.
        QCOMPARE(rectValue("{{1, 2}, {30, 40.5}}"), QRectF(1, 2, 30, 40.5));
        QCOMPARE(rectValue("{1, 2}"), QRectF());
        QCOMPARE(pointValue("{-3, 4}"), QPointF(-3, 4));
        QCOMPARE(utf8String(QByteArray("\xe5\xa5\xbd")), QStringLiteral("好"));
        QByteArray body("a");
        // The text is added in place behind what the buffer holds: one byte for "a", three for the
        // character in UTF-8, then CR and LF.
        appendStringAndNewLineChar(body, QStringLiteral("好"));
        QCOMPARE(body, QByteArray("a\xe5\xa5\xbd\r\n"));
    }

    void filePathHD_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("expected");
        // The suffix goes in front of the last dot of the file name, and the -568h part comes
        // before @2x. The height matters at 568 and leaves the name alone at 480.
        QTest::newRow("scale 2") << "a/bg.png" << 2.0 << 480 << "a/bg@2x.png";
        QTest::newRow("scale 2, 568 high") << "a/bg.png" << 2.0 << 568 << "a/bg-568h@2x.png";
        QTest::newRow("already @2x") << "a/bg@2x.png" << 2.0 << 480 << "a/bg@2x.png";
        QTest::newRow("scale 1") << "a/bg.png" << 1.0 << 480 << "a/bg.png";
        QTest::newRow("the last dot of the name") << "a/b.c.png" << 2.0 << 480 << "a/b.c@2x.png";
        QTest::newRow("a dot only in a folder") << "a.d/bg" << 2.0 << 480 << "a.d/bg";
    }
    void filePathHD()
    {
        QFETCH(QString, path);
        QFETCH(double, scale);
        QFETCH(int, height);
        QFETCH(QString, expected);
        QCOMPARE(filePathHDWithScaleAndSize(path, scale, QSizeF(320, height)), expected);
    }

    void datesAndTimeStamps()
    {
        // 17:09:26 is 61766 seconds into the UTC day, so now - now % 86400 takes off 61766 and
        // lands on UTC midnight.
        const qint64 now = QZ_Clock::currentMSecsSinceEpoch() / 1000;
        QCOMPARE(nowTimeStamp(), quint32(now));
        QCOMPARE(todayTimeStamp(), quint32(now - now % 86400));
        // The end of the day is the next midnight itself, not the second before it.
        QCOMPARE(timeStampOfTodayEnd(), quint32(now - now % 86400 + 86400));
        // 17:09 UTC plus eight hours is past midnight: the next day.
        QCOMPARE(todayTimeStamp8(), quint32(now - now % 86400 + 86400));
        // The expected values are derived from this reading, so no time zone of the machine is
        // written into the test.
        const QDateTime local = QZ_Clock::now();
        QCOMPARE(dateStringValue(local), local.toString("yyyy-MM-dd"));
        QCOMPARE(stringFromDate(local), local.toString("yyyy-MM-dd HH:mm:ss"));
        QCOMPARE(dateOfOneMomentString("08:30:00"), QDateTime(local.date(), QTime(8, 30)));
        // With the hour alone, the minute and second come from the clock: "21" means 21 o'clock
        // plus the current minutes and seconds.
        QCOMPARE(dateOfOneMomentString("21"), QDateTime(local.date(), QTime(21, local.time().minute(), local.time().second())));
        QVERIFY(!dateOfOneMomentString("08:30:00 and more").isValid());
        QVERIFY(!dateWithTimeStamp(now).isEmpty());

        const QDateTime moment(QDate(2026, 3, 14), QTime(15, 9, 26));
        // A wiped time part becomes 0, so wiping hour, minute and second leaves midnight of the
        // same date.
        QCOMPARE(dateWithWipeComponents(moment, WipeHour | WipeMinute | WipeSecond), QDateTime(QDate(2026, 3, 14), QTime(0, 0)));
        // A day of 0 is the last of the month before.
        QCOMPARE(dateWithWipeComponents(moment, WipeDay | WipeSecond), QDateTime(QDate(2026, 2, 28), QTime(15, 9)));
        // The later date goes first for a positive result. One hour back within the same day
        // counts as 0 and not as -1.
        QCOMPARE(getDiffDay(moment.addDays(3), moment), qint64(3));
        QCOMPARE(getDiffDay(moment.addSecs(-3600), moment), qint64(0));
    }

    void btDateTakesTheZone()
    {
        BTDate date = BTDate::date();
        // 17:09:26 UTC.
        QCOMPARE(date.timeZone(), qint64(8));
        // 17 plus the default zone of 8 is 25, which wraps to 1 o'clock.
        QCOMPARE(date.hour(), qint64(1));
        QCOMPARE(date.min(), qint64(9));
        QCOMPARE(date.sec(), qint64(26));
        date.setTimeZone(-5);
        // The new zone is applied to the UTC time, 17 - 5 = 12, and not to the hour shown before,
        // which would have given 20.
        QCOMPARE(date.hour(), qint64(12));
        QCOMPARE(date.min(), qint64(9));
    }

    void fixImageOrientation_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QImage>("expected");
        const QImage q = quadrants();
        // Mirroring both ways equals a half turn, so the expected pictures come from Qt's own
        // operations and not from the helper.
        QTest::newRow("down") << int(QImageIOHandler::TransformationRotate180) << q.mirrored(true, true);
        QTest::newRow("right (turned clockwise)") << int(QImageIOHandler::TransformationRotate90)
                                                  << q.transformed(QTransform().rotate(90));
        QTest::newRow("left") << int(QImageIOHandler::TransformationRotate270) << q.transformed(QTransform().rotate(270));
        QTest::newRow("up mirrored") << int(QImageIOHandler::TransformationMirror) << q.mirrored(true, false);
    }
    void fixImageOrientation()
    {
        QFETCH(int, orientation);
        QFETCH(QImage, expected);
        // The namespace has to be spelled out: inside this class the bare name finds the test slot
        // and not the helper.
        const QImage fixed = BTCategories::fixImageOrientation(quadrants(), QImageIOHandler::Transformations(orientation));
        QCOMPARE(fixed.format(), quadrants().format());
        // Qt may hand back a transformed picture in another pixel format, so the expected one is
        // converted first and only the pixels and size decide.
        QCOMPARE(fixed, expected.convertToFormat(fixed.format()));
    }

    void anUprightPictureComesBackAsItIs()
    {
        const QImage upright = quadrants();
        const QImage picture = BTCategories::fixImageOrientation(upright, QImageIOHandler::TransformationNone);
        // Upright: the very same picture, nothing copied.
        QCOMPARE(picture.cacheKey(), upright.cacheKey());
        // constBits() leaves shared pixels shared; bits() would detach a copy and the two pointers
        // would differ.
        QCOMPARE(picture.constBits(), upright.constBits());
    }

    void regionBlurLeavesTheOutsideAlone()
    {
        const QImage source = stripes(QSize(120, 90));
        // The frame covers x from 30 to 79 and y from 20 to 59, well inside the 120 by 90 picture,
        // so there is an untouched border on all four sides.
        const QRect frame(30, 20, 50, 40);
        const QImage blurred = applyMyBlurEffectAtFrame(source, frame);
        QCOMPARE(blurred.size(), source.size());
        int changedInside = 0;
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x) {
                const bool inside = frame.contains(x, y);
                if (!inside)
                    QCOMPARE(blurred.pixel(x, y), source.pixel(x, y));
                else if (blurred.pixel(x, y) != source.pixel(x, y))
                    ++changedInside;
            }
        // The frame holds 50 * 40 = 2000 pixels, so more than 1800 must have changed. The rest
        // leaves room for pixels that the blur happens to give their old value.
        QVERIFY(changedInside > frame.width() * frame.height() * 9 / 10);
        // A frame beyond the picture blurs only what lies inside it.
        QCOMPARE(applyMyBlurEffectAtFrame(source, QRect(500, 500, 10, 10)), source);
    }

    // A flat colour stays that colour: no channel drifts through the three passes or the tint.
    void blurKeepsAFlatColour()
    {
        QImage flat(64, 48, QImage::Format_ARGB32_Premultiplied);
        flat.fill(QColor(120, 120, 120));
        const QImage blurred = applyMyBlurEffect(flat);
        const QColor centre = blurred.pixelColor(32, 24);
        // Two levels of rounding are allowed, from 118 to 122, but red and blue must agree
        // exactly, or the grey has taken on a tint.
        QVERIFY2(qAbs(centre.red() - 120) <= 2 && centre.red() == centre.blue(), qPrintable(centre.name()));
        // Half-transparent red stays pure red: no premultiplied channel passes its alpha.
        QImage half(32, 32, QImage::Format_ARGB32_Premultiplied);
        // Premultiplying turns the colour into red 128 at alpha 128, and fill() writes that value
        // unchanged into the premultiplied picture.
        half.fill(qPremultiply(qRgba(255, 0, 0, 128)));
        const QImage blurredHalf = applyBlurWithRadius(half, 10, QColor(), 1.0);
        // The raw pixel is read because pixelColor() divides by alpha first, which would hide a
        // red above its alpha. The cast relies on a result with 32 bits per pixel.
        const QRgb p = reinterpret_cast<const QRgb *>(blurredHalf.constScanLine(16))[16];
        QVERIFY(qRed(p) <= qAlpha(p) && qRed(p) >= qAlpha(p) - 2 && qGreen(p) == 0 && qBlue(p) == 0);
    }

    void unusedPictureHelpers()
    {
        QCOMPARE(imageWithColorAndSize(Qt::red, QSize(3, 2)).pixelColor(2, 1), QColor(Qt::red));
        QCOMPARE(imageWithColorAndSize(Qt::red, QSize(3, 2)).size(), QSize(3, 2));
        const QImage wide = stripes(QSize(10, 4));
        // The square takes the shorter side, 4, and starts at (10 - 4) / 2 = 3.
        QCOMPARE(cropImageAtCenter(wide), wide.copy(3, 0, 4, 4));
        QCOMPARE(generateSquareImage(wide, QImageIOHandler::TransformationRotate90).size(), QSize(4, 4));
        QCOMPARE(cropImage(wide, QImageIOHandler::TransformationNone, QRect(1, 1, 2, 2)), wide.copy(1, 1, 2, 2));
        // JPEG is lossy, so the size is compared and the pixels are not.
        QImage square = QImage::fromData(generateSquareData(wide, QImageIOHandler::TransformationNone), "JPEG");
        QCOMPARE(square.size(), QSize(4, 4));
        // The canvas is 4 by 4 at scale 2, so 8 by 8 pixels. Its middle shows the white picture
        // and its corner the black around it.
        const QImage centred = createImageWithoutScale(imageWithColorAndSize(Qt::white, QSize(2, 2)), QSize(4, 4), 2);
        QCOMPARE(centred.size(), QSize(8, 8));
        QCOMPARE(centred.pixelColor(0, 0), QColor(Qt::black));
        QCOMPARE(centred.pixelColor(4, 4), QColor(Qt::white));
        // The channels follow as red, green, blue, alpha. Half of 255 is 127.5 and is cut to 127,
        // so 7f and not 80.
        QCOMPARE(stringValue(QColor::fromRgbF(1.0f, 0.5f, 0.0f, 1.0f)), QStringLiteral("0xff7f00ff"));
        const QColor random = randomColor();
        QVERIFY(random.red() < 255 && random.green() < 255 && random.blue() < 255 && random.alpha() == 255);

        QWidget window;
        window.resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
        QZ_KeyWindow::setWindow(&window);
        QCOMPARE(pixel(), window.size() * window.devicePixelRatioF());
        QLabel view(&window);
        view.setStyleSheet("background: rgb(10, 200, 30);");
        view.setGeometry(0, 0, 20, 10);
        const QImage shot = screenImage(&view);
        // The size is compared after dividing by the picture's device pixel ratio, so it holds on
        // a high-density screen too, where the picture has more pixels.
        QCOMPARE(shot.deviceIndependentSize().toSize(), QSize(20, 10));
        QCOMPARE(shot.pixelColor(5, 5), QColor(10, 200, 30));
        QZ_KeyWindow::setWindow(nullptr);
    }
};

// The .moc include after this line is needed because the Q_OBJECT class is defined in a source
// file and not in a header.
QZ_TEST_REGISTER(TestStoryCategories)
#include "tst_storycategories.moc"
