/*
 * Paints a colour twice, once through a style sheet on a child widget and once with QPainter on a
 * white pixel, and compares the results, so an alpha value lost or altered in the css() text shows
 * up as a different blend.
 */
#include "QZTest.h"
#include "QZ_AppColors.h"
#include "QZ_AppStyle.h"

#include <QPainter>
#include <QWidget>

// A palette colour a style sheet writes through css() paints as the colour itself, see-through
// shades included, over the white of a page.
class TstAppColors : public QObject {
    Q_OBJECT

private slots:
    void styleSheetPaintsTheColour_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::newRow("opaque text") << QColor(QZ_AppColors::kBodyText);
        QTest::newRow("pop-up shade") << QColor(QZ_AppColors::kPopupShade);
        QTest::newRow("story sheet shade") << QColor(QZ_AppColors::kStoryShade);
        QTest::newRow("backdrop") << QZ_AppStyle::backdropColor();
    }
    void styleSheetPaintsTheColour()
    {
        QFETCH(QColor, colour);
        QWidget page;
        page.setAutoFillBackground(true);
        page.setPalette(QPalette(Qt::white));
        page.resize(20, 20);
        auto *layer = new QWidget(&page);
        layer->setAttribute(Qt::WA_StyledBackground);
        layer->setStyleSheet(QStringLiteral("background: %1;").arg(QZ_AppColors::css(colour)));
        layer->setGeometry(page.rect());

        QImage expected(1, 1, QImage::Format_RGB32);
        expected.fill(Qt::white);
        // The temporary painter ends with this statement, so the pixel is finished before it is
        // read. fillRect() blends a see-through colour over the white already there.
        QPainter(&expected).fillRect(expected.rect(), colour);
        const QImage shown = page.grab().toImage();
        QCOMPARE(shown.pixelColor(10, 10).rgb(), expected.pixelColor(0, 0).rgb());
    }
};

QZ_TEST_REGISTER(TstAppColors)
#include "tst_appcolors.moc"
