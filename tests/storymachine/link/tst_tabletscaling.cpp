// The story module's sizes on the tablet (768 x 1024), the one screen type that scales them: a
// size lands on the nearest whole pixel, so every screen of the module draws a scaled size alike.
// A process of its own, as the screen type, once known, is kept for the process.

#include "QZTest.h"

#include "KPScreen.h"
#include "QZ_KeyWindow.h"

#include <QWidget>

class TestTabletScaling : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        mWindow.resize(768, 1024);
        QZ_KeyWindow::setWindow(&mWindow);
        QCOMPARE(KPScreen::getKPScreenType(), 3);
    }
    void cleanupTestCase() { QZ_KeyWindow::setWindow(nullptr); }

    void sizesLandOnTheNearestPixel_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<int>("pixels");
        QTest::newRow("a guide header of 35 (38.5)") << 35.0 << 39;
        QTest::newRow("a title font of 16 (17.6)") << 16.0 << 18;
        QTest::newRow("a picture of 65 (71.5)") << 65.0 << 72;
        QTest::newRow("a font of 14 (15.4)") << 14.0 << 15;
        QTest::newRow("a row of 60 (66)") << 60.0 << 66;
        QTest::newRow("nothing") << 0.0 << 0;
    }
    void sizesLandOnTheNearestPixel()
    {
        QFETCH(double, points);
        QTEST(KPScreen::transToKPPixels(points), "pixels");
    }

private:
    QWidget mWindow;
};

QZ_TEST_REGISTER(TestTabletScaling)
#include "tst_tabletscaling.moc"
