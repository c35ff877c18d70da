/*
 * Checks static view helpers one by one: the square crop of a picture, separators built from
 * one-pixel widgets, the share platforms on offer and the advice shown when camera or album access
 * is refused. The platform and permission tests work on shared state, namely the configuration,
 * the share service, the status providers and the recording notifier, so they set what they need
 * before asking.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_ShareService.h"
#include "QZ_SystemConfig.h"

#include <QWidget>

class TstCommonViewMethod : public QObject {
    Q_OBJECT
    QZ_RecordingNotifier &mRec = QZTestWorld::notifier();

private slots:
    // Qt Test calls this before each test function and each data row, so the alert counts below
    // start from nothing.
    void init() { QZTestWorld::reset(); }

    void squareCropOfAPortrait_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QRect>("region");
        // The side is the shorter edge in pixels, 120, and the rest is split evenly: (200 - 120) /
        // 2 = 40 pixels are cut off on the left.
        QTest::newRow("100 x 60 points at scale 2") << QSize(200, 120) << 2.0 << QRect(40, 0, 120, 120);
        QTest::newRow("portrait at scale 2") << QSize(120, 200) << 2.0 << QRect(0, 40, 120, 120);
        QTest::newRow("scale 1 stays inside the image") << QSize(100, 60) << 1.0 << QRect(20, 0, 60, 60);
    }
    void squareCropOfAPortrait()
    {
        QFETCH(QSize, pixels);
        QFETCH(qreal, scale);
        QFETCH(QRect, region);
        QImage image(pixels, QImage::Format_RGB32);
        // Each pixel stores its own x and y as red and green, so the first pixel of the result
        // tells where the crop began. The sizes stay below 256, so no coordinate wraps.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x, y, 0));
        image.setDevicePixelRatio(scale);
        const QImage square = QZ_CommonViewMethod::scaleNewRelationImage(image);
        QCOMPARE(square.size(), region.size());
        // The result counts in plain pixels: the source's ratio of 2 is not carried over.
        QCOMPARE(square.devicePixelRatio(), 1.0);
        QCOMPARE(square.pixel(0, 0), qRgb(region.x(), region.y(), 0));
    }

    void separatorFillsFromTheFarEnd()
    {
        QWidget back;
        QZ_CommonViewMethod::drawVerticalSepLineInBackViewWithLineColor(QRectF(10, 5, 3.7, 20), &back, std::nullopt);
        const auto lines = back.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        // A width of 3.7 gives three whole lines and the fraction is dropped. The first one
        // created is the farthest, x = 10 + 3 - 1 = 12, and the last sits at 10.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0)->geometry(), QRect(12, 5, 1, 20));
        QCOMPARE(lines.at(2)->geometry(), QRect(10, 5, 1, 20));
        // Without a given colour the first two lines differ; with one, as in the horizontal case
        // below, the given colour is used.
        QCOMPARE(lines.at(0)->palette().color(QPalette::Window), QColor(55, 180, 250));
        QCOMPARE(lines.at(1)->palette().color(QPalette::Window), QColor(47, 124, 192));

        QWidget horizontal;
        QZ_CommonViewMethod::drawHorizontalSepLineInBackViewWithLineColor(QRectF(0, 0, 50, 2), &horizontal, QColor(Qt::red));
        const auto rows = horizontal.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0)->geometry(), QRect(0, 1, 50, 1));
        QCOMPARE(rows.at(1)->palette().color(QPalette::Window), QColor(Qt::red));

        QWidget none;
        // Less than one whole pixel, so no line is created at all.
        QZ_CommonViewMethod::drawVerticalSepLineInBackViewWithLineColor(QRectF(0, 0, 0.9, 20), &none, std::nullopt);
        QVERIFY(none.findChildren<QWidget *>().isEmpty());
    }

    void sharePlatforms()
    {
        QZ_SystemConfig *config = QZ_SystemConfig::shareSystemConfig();
        config->setOtherSDKAppKey(QVariantMap{});
        // An empty set of keys gives no value, which is not the same as an empty list.
        QVERIFY(!QZ_CommonViewMethod::getSharePlatformArray().has_value());

        config->setOtherSDKAppKey(QVariantMap{{"um_appkey", "k"}, {"um_wxAppId", "w"}, {"um_wxAppSecrect", "s"},
                                              {"um_qqAppId", "q"}, {"um_qqAppKey", "qk"}});
        // Keys alone are not enough for qq and qzone: they join the list only after
        // setAppsInstalled() below, while sina is offered without it.
        QCOMPARE(*QZ_CommonViewMethod::getSharePlatformArray(), QStringList{"sina"});
        QVERIFY(QZ_CommonViewMethod::getSecrectSharePlatformArray().isEmpty());

        QZ_ShareService::shared()->setAppsInstalled(false, true);
        QCOMPARE(*QZ_CommonViewMethod::getSharePlatformArray(), (QStringList{"qq", "qzone", "sina"}));
        QCOMPARE(QZ_CommonViewMethod::getSecrectSharePlatformArray(), QStringList{"qq"});
    }

    void permissionAdvice_data()
    {
        QTest::addColumn<bool>("camera");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<bool>("advice");
        QTest::newRow("album authorised") << false << 3 << true << false;
        QTest::newRow("album not determined") << false << 0 << false << false;
        QTest::newRow("album denied") << false << 2 << false << true;
        QTest::newRow("album unknown status") << false << 9 << false << false;
        // The two judges part ways here: status 0 grants the camera but not the album, and an
        // unknown status brings advice for the camera only.
        QTest::newRow("camera not determined") << true << 0 << true << false;
        QTest::newRow("camera restricted") << true << 1 << false << true;
        QTest::newRow("camera unknown status") << true << 9 << false << true;
    }
    void permissionAdvice()
    {
        QFETCH(bool, camera);
        QFETCH(int, status);
        QFETCH(bool, granted);
        QFETCH(bool, advice);
        // Captured by value, because the provider is stored by a static setter and can outlive
        // this function's variables.
        const auto provider = [status] { return status; };
        camera ? QZ_CommonViewMethod::setCameraStatusProvider(provider) : QZ_CommonViewMethod::setAlbumStatusProvider(provider);
        const auto judge = camera ? &QZ_CommonViewMethod::judgeHasAuthForCamera : &QZ_CommonViewMethod::judgeHasAuthForAlbum;
        // The flag decides only whether advice is shown, never the answer: the same result is
        // expected both times, and the first call must leave the notifier empty.
        QCOMPARE(judge(false), granted);
        QVERIFY(mRec.shownOfKind("alert").isEmpty());
        QCOMPARE(judge(true), granted);
        QCOMPARE(mRec.shownOfKind("alert").size(), advice ? 1 : 0);
        if (advice)
            QVERIFY(mRec.shownOfKind("alert").first().text.contains(camera ? "相机" : "相册"));
    }

    void lineViewBecomesAGreySeparator()
    {
        QWidget view;
        view.setGeometry(15, 40, 300, 20);
        QZ_CommonViewMethod::formatLineView(&view);
        QCOMPARE(view.geometry(), QRect(15, 40, 300, 1));
        QCOMPARE(view.palette().color(QPalette::Window), QColor::fromRgbF(0.8f, 0.8f, 0.8f));
    }
};

QZ_TEST_REGISTER(TstCommonViewMethod)
#include "tst_commonviewmethod.moc"
