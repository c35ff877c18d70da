// The story module's settings and utilities: writes that are ignored, the address stamp, the
// overlay order on the key window, the picture lookup, the screen type and the device number.

#include "QZTest.h"

#include "BTUserDefaults.h"
#include "BTUtilityClass.h"
#include "BTWindowHelper.h"
#include "BundleUtil.h"
#include "KPScreen.h"
#include "QZTestWorld.h"
#include "QZ_AudioPlayer.h"
#include "QZ_Clock.h"
#include "QZ_DeviceInfo.h"
#include "QZ_KeyWindow.h"
#include "QZ_Paths.h"
#include "UIDeviceFloatVersion.h"

#include <QCryptographicHash>
#include <QDir>
#include <QWidget>

// Every slot calls static functions of the story module and compares what they return or leave
// behind. A slot ending in _data fills a table, and the slot of the same name then runs once per
// row. Settings, clock, key window and volume outlive a single slot, so init() resets the test
// world before each run, and the slots that change the clock, the window or the volume also put
// them back themselves.
class TestStorySettings : public QObject {
    Q_OBJECT
private slots:
    void init() { QZTestWorld::reset(); }

    void nullAndZeroWritesAreIgnored()
    {
        // The 5 is stored first so that an ignored write can be told from a stored one. The
        // invalid QVariant, the null QString and the double 0 that follow must each leave it in
        // place.
        BTUserDefaults::setInteger(5, "machine_guide_timouts");
        BTUserDefaults::setValue(QVariant(), "machine_guide_timouts");
        BTUserDefaults::setString(QString(), "machine_guide_timouts");
        BTUserDefaults::setDouble(0, "machine_guide_timouts");
        QCOMPARE(BTUserDefaults::integerForKey("machine_guide_timouts"), qint64(5));

        // A double other than zero does replace the integer, so the 0 above was ignored for its
        // value and not for its type.
        BTUserDefaults::setDouble(2.5, "machine_guide_timouts");
        QCOMPARE(BTUserDefaults::valueForKey("machine_guide_timouts").toDouble(), 2.5);
        // A null write does not clear a key, as shown above, so removal has to go through
        // deleteKey(), after which the key reads as an invalid QVariant.
        BTUserDefaults::deleteKey("machine_guide_timouts");
        QVERIFY(!BTUserDefaults::valueForKey("machine_guide_timouts").isValid());
        QVERIFY(!BTUserDefaults::boolForKey("config_machine_door_open"));
    }

    void timestamp_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("stamped");
        QTest::newRow("no query: ?") << "https://shop.example/vaz" << "https://shop.example/vaz?t=1700000000.250000";
        QTest::newRow("a query: &") << "https://shop.example/vaz?id=3" << "https://shop.example/vaz?id=3&t=1700000000.250000";
    }
    void timestamp()
    {
        QFETCH(QString, url);
        QFETCH(QString, stamped);
        // The stamp is in seconds with six decimals: 1700000000250 ms becomes 1700000000.250000.
        // The clock is fixed because the rows compare the whole address.
        QZ_Clock::setFixedNow(QDateTime::fromMSecsSinceEpoch(1700000000250LL));
        QCOMPARE(BTUtilityClass::stringUrlByAddingTimestampToUrl(url), stamped);
        QZ_Clock::reset();
    }

    void overlaysStackByTag()
    {
        QWidget window;
        window.resize(375, 667);
        // The window lives on the stack, so the key window must be set back to null before this
        // slot returns.
        QZ_KeyWindow::setWindow(&window);
        // The root gets no tag and must read as 0, which puts it below the tagged overlays.
        auto *root = new QWidget(&window);
        // The highest tag goes in first, so the order of adding cannot produce the expected order
        // by chance.
        for (int tag : {9400, 100, 500}) {
            // The overlay is made without a parent; addSubview() makes it a child of the key
            // window, which then deletes it.
            auto *overlay = new QWidget;
            BTWindowHelper::setTag(overlay, tag);
            BTWindowHelper::addSubview(overlay);
        }

        QList<int> order;
        // Qt keeps the children of a widget in stacking order with the topmost last, so this list
        // shows 9400 above 500, 100 and the root.
        for (QWidget *child : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            order << BTWindowHelper::tagOf(child);
        QCOMPARE(order, QList<int>({0, 100, 500, 9400}));
        QCOMPARE(BTWindowHelper::viewWithTag(0), root);

        BTWindowHelper::removeSubviewWithTag(500);
        QVERIFY(!BTWindowHelper::viewWithTag(500));
        QVERIFY(BTWindowHelper::viewWithTag(9400));
        QZ_KeyWindow::setWindow(nullptr);
    }

    void pictureLookup_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("logicalSize");
        QTest::addColumn<qreal>("ratio");
        // A size of 69 x 3 at ratio 2 means a file of about 138 x 6 pixels.
        QTest::newRow("@2x first") << "hardware_conn_line_blue.png" << QSize(69, 3) << qreal(2);
        QTest::newRow("plain name otherwise") << "miao_cloud.png" << QSize(250, 250) << qreal(1);
        QTest::newRow("missing") << "hardware_missing.png" << QSize() << qreal(0);
        QTest::newRow("empty name") << "" << QSize() << qreal(0);
    }
    void pictureLookup()
    {
        QFETCH(QString, name);
        QFETCH(QSize, logicalSize);
        QFETCH(qreal, ratio);
        const QPixmap picture = BundleUtil::imageFromBundleImageNamed(name);
        // A ratio of 0 is the table's mark for "no picture", so a missing file and an empty name
        // must both give a null pixmap.
        QCOMPARE(picture.isNull(), ratio == 0);
        if (ratio == 0)
            return;
        QCOMPARE(picture.devicePixelRatio(), ratio);
        QCOMPARE((picture.deviceIndependentSize().toSize()), logicalSize);
    }

    void doubleDensityName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("doubled");
        QTest::newRow("one dot") << "a.png" << "a@2x.png";
        QTest::newRow("at the first of several dots") << "a.b.png" << "a@2x.b.png";
        QTest::newRow("no dot") << "a" << "";
    }
    void doubleDensityName()
    {
        QFETCH(QString, name);
        QFETCH(QString, doubled);
        QCOMPARE(BundleUtil::doubleDensityName(name), doubled);
    }

    void phoneSizedScreenIsTypeZero()
    {
        QCOMPARE(QZ_KeyWindow::screenSize(), QSize(375, 667));
        QCOMPARE(KPScreen::getKPScreenType(), 0);
        // The type is kept once known, so the second call covers the kept answer.
        QCOMPARE(KPScreen::getKPScreenType(), 0);
        // Type 0 leaves sizes unscaled, so 39 stays 39.
        QCOMPARE(KPScreen::transToKPSize(39), 39.0);
        QCOMPARE(KPScreen::getLC(), 220);
        QCOMPARE(KPScreen::getLC_JB(), 222);
        QCOMPARE(KPScreen::getPortraitCGRect(), QRectF(0, 0, 375, 667));
        QCOMPARE(KPScreen::getLandscapeCGRect(), QRectF(0, 0, 667, 375));
    }

    void containsString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("array");
        QTest::addColumn<bool>("contains");
        QTest::newRow("equal") << "VedeVeve" << QStringList{"RU du", "VedeVeve"} << true;
        QTest::newRow("case differs") << "vedeveve" << QStringList{"VedeVeve"} << false;
        QTest::newRow("empty array") << "VedeVeve" << QStringList() << false;
        // Empty text is never contained, even when the array holds an equal empty entry.
        QTest::newRow("empty text") << "" << QStringList{""} << false;
    }
    void containsString()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, array);
        QFETCH(bool, contains);
        QCOMPARE(BTUtilityClass::isContainsString(text, array), contains);
    }

    void volumeIsLockedUnderSevenTenths()
    {
        // The start must lie above 0.7, or the cut down to 0.7 would not show.
        QZ_AudioPlayer::setApplicationVolume(0.9f);
        BTUtilityClass::lockMachineVolumn();
        QCOMPARE(QZ_AudioPlayer::applicationVolume(), 0.7f);
        QZ_AudioPlayer::setApplicationVolume(1);
    }

    void deviceNumberIsTheIdentifiersHashHead()
    {
        // The expected number is the first four bytes of the SHA-1 digest, the first byte highest:
        // 12 34 56 78 would give 0x12345678.
        const QByteArray digest =
            QCryptographicHash::hash(QZ_DeviceInfo::deviceIdentifier().toUtf8(), QCryptographicHash::Sha1);
        // The cast to quint8 comes first because char may be signed: a byte F0 would otherwise
        // widen to FFFFFFF0 and overwrite the higher bytes.
        const quint32 expected = quint32(quint8(digest[0])) << 24 | quint32(quint8(digest[1])) << 16
                                 | quint32(quint8(digest[2])) << 8 | quint32(quint8(digest[3]));
        QCOMPARE(BTUtilityClass::getVedeVeveLibDeviceID(), expected);
        QCOMPARE(BTUtilityClass::getVedeVeveLibDeviceID(), expected);
    }

    void machineFolderIsMadeUnderTheDocuments()
    {
        const QString folder = BTUtilityClass::machineRootFolderPath();
        // Asking for the path is enough; the folder must exist afterwards without a separate call.
        QCOMPARE(folder, QDir(QZ_Paths::documentsFolder()).filePath("zeviRevoz/machine"));
        QVERIFY(QDir(folder).exists());
    }

    void floatVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<float>("number");
        // Only the first two parts count, so 7.1.2 gives 7.1, and text without a number gives 0.
        QTest::newRow("7.1.2") << "7.1.2" << 7.1f;
        QTest::newRow("12") << "12" << 12.0f;
        QTest::newRow("none") << "unknown" << 0.0f;
    }
    void floatVersion()
    {
        QFETCH(QString, version);
        QFETCH(float, number);
        QCOMPARE(UIDeviceFloatVersion::parse(version), number);
    }
};

QZ_TEST_REGISTER(TestStorySettings)
#include "tst_storysettings.moc"
