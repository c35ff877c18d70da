#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_PageControl.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"
#include "QZ_UserGuidePageViewController.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <memory>

// The first-run guide as the window's root, in a window of a given size.
class TstUserGuide : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> mWindow;
    QPointer<QZ_UserGuidePageViewController> mGuide;
    int mEntered = 0;

    void show(int edition, QSize size)
    {
        QZ_SystemConfig::shareSystemConfig()->setVersionType(edition);
        mWindow = std::make_unique<QWidget>();
        mWindow->resize(size);
        auto *layout = new QVBoxLayout(mWindow.get());
        layout->setContentsMargins(0, 0, 0, 0);
        mGuide = new QZ_UserGuidePageViewController([this] { ++mEntered; });
        layout->addWidget(mGuide);
        QZ_KeyWindow::setWindow(mWindow.get());
        mWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mWindow.get(), QZTest::kEventMsecs));
    }

    void drag(int fromX, int toX)
    {
        QWidget *viewport = mGuide->mainScrollView()->viewport();
        const int y = viewport->height() / 2;
        auto send = [viewport, y](QEvent::Type type, int x, Qt::MouseButtons buttons) {
            QMouseEvent event(type, QPointF(x, y), viewport->mapToGlobal(QPointF(x, y)), Qt::LeftButton, buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        };
        send(QEvent::MouseButtonPress, fromX, Qt::LeftButton);
        send(QEvent::MouseMove, (fromX + toX) / 2, Qt::LeftButton);
        send(QEvent::MouseMove, toX, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, toX, Qt::NoButton);
    }

private slots:
    void init()
    {
        QZTestWorld::reset();
        mEntered = 0;
    }

    void cleanup()
    {
        QZ_KeyWindow::setWindow(nullptr);
        mWindow.reset();
    }

    void pagesFollowEditionAndHeight_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QStringList>("pictures");
        QTest::addColumn<bool>("pageControlShown");
        QTest::addColumn<QRect>("enterFrame"); // in the last page's own points

        const int domestic = QZ_SystemConfig::kEditionMain;
        const int oversea = QZ_SystemConfig::kEditionOversea;
        QTest::newRow("domestic, 480 points")
            << domestic << QSize(320, 480)
            << QStringList{"qz_userguide1_960.jpg", "qz_userguide2_960.jpg", "qz_userguide3_960.jpg"} << true
            << QRect(81, 408, 156, 44);
        QTest::newRow("domestic, 568 points")
            << domestic << QSize(320, 568)
            << QStringList{"qz_userguide1_1136.jpg", "qz_userguide2_1136.jpg", "qz_userguide3_1136.jpg"} << true
            << QRect(81, 452, 156, 44);
        // The tall pictures scale to the page, and the button with them: 375/320 wide, 667/568 high.
        QTest::newRow("domestic, desktop 375 x 667")
            << domestic << QSize(375, 667)
            << QStringList{"qz_userguide1_1136.jpg", "qz_userguide2_1136.jpg", "qz_userguide3_1136.jpg"} << true
            << QRect(95, 531, 183, 52);
        QTest::newRow("oversea, 480 points")
            << oversea << QSize(320, 480) << QStringList{"qz_userguide1_960_en.png", "qz_userguide2_960_en.png"}
            << false << QRect(76, 330, 175, 50);
        QTest::newRow("oversea, 568 points")
            << oversea << QSize(320, 568) << QStringList{"qz_userguide1_1136_en.png", "qz_userguide2_1136_en.png"}
            << false << QRect(76, 410, 175, 50);
    }
    void pagesFollowEditionAndHeight()
    {
        QFETCH(int, edition);
        QFETCH(QSize, window);
        QFETCH(QStringList, pictures);
        QFETCH(bool, pageControlShown);
        QFETCH(QRect, enterFrame);
        show(edition, window);
        const int pages = int(pictures.size());
        QCOMPARE(mGuide->pageCount(), pages);
        QCOMPARE(mGuide->mainPageControl()->numberOfPages(), pages);
        QCOMPARE(mGuide->mainPageControl()->isVisible(), pageControlShown);
        QCOMPARE(mGuide->pictureNames(), pictures);
        QCOMPARE(mGuide->imageViewArray().size(), pages);
        for (int i = 0; i < pages; ++i) {
            QLabel *page = mGuide->imageViewArray().at(i);
            QCOMPARE(page->geometry(), QRect(i * window.width(), 0, window.width(), window.height()));
            QVERIFY2(!page->pixmap().isNull(), qPrintable(pictures.at(i)));
            QVERIFY(page->isVisibleTo(mGuide));
        }
        QCOMPARE(mGuide->mainScrollView()->widget()->size(), QSize(pages * window.width(), window.height()));
        QCOMPARE(mGuide->enterButton()->geometry(), enterFrame.translated((pages - 1) * window.width(), 0));
        QVERIFY(mGuide->enterButton()->isVisibleTo(mGuide));
    }

    // The pictures write their text in the user's language: the English pages on an English phone,
    // the Chinese ones otherwise; the oversea edition's pages are English in either.
    void picturesSpeakTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("edition");
        QTest::addColumn<QStringList>("drawn");
        const int domestic = QZ_SystemConfig::kEditionMain;
        const int oversea = QZ_SystemConfig::kEditionOversea;
        QTest::newRow("Chinese") << "zh" << domestic
                                 << QStringList{"qz_userguide1_1136", "qz_userguide2_1136", "qz_userguide3_1136"};
        QTest::newRow("English") << "en" << domestic
                                 << QStringList{"qz_userguide1_1136@en", "qz_userguide2_1136@en", "qz_userguide3_1136@en"};
        QTest::newRow("oversea, English") << "en" << oversea
                                          << QStringList{"qz_userguide1_1136_en", "qz_userguide2_1136_en"};
    }
    void picturesSpeakTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(int, edition);
        QFETCH(QStringList, drawn);
        QVERIFY(QZ_Localizable::useLanguage(language));
        show(edition, {320, 568});
        QZ_Localizable::useLanguage(QStringLiteral("zh"));
        QCOMPARE(mGuide->imageViewArray().size(), drawn.size());
        for (int i = 0; i < drawn.size(); ++i) {
            QSvgRenderer svg(QStringLiteral(":/images/%1.svg").arg(drawn.at(i)));
            QVERIFY2(svg.isValid(), qPrintable(drawn.at(i)));
            QImage expected(svg.defaultSize(), QImage::Format_ARGB32_Premultiplied);
            expected.fill(Qt::transparent);
            QPainter painter(&expected);
            svg.render(&painter);
            painter.end();
            const QImage shown = mGuide->imageViewArray().at(i)->pixmap().toImage().convertToFormat(expected.format());
            QVERIFY2(shown == expected, qPrintable(drawn.at(i)));
        }
    }

    void pageFollowsTheOffset_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("page");
        QTest::newRow("first") << 0 << 0;
        QTest::newRow("just before half way") << 187 << 0;
        QTest::newRow("half way") << 188 << 1;
        QTest::newRow("second") << 375 << 1;
        QTest::newRow("last") << 750 << 2;
    }
    void pageFollowsTheOffset()
    {
        QFETCH(int, offset);
        QFETCH(int, page);
        show(QZ_SystemConfig::kEditionMain, {375, 667});
        mGuide->mainScrollView()->horizontalScrollBar()->setValue(offset);
        mGuide->scrollViewDidEndDecelerating();
        QCOMPARE(mGuide->mainPageControl()->currentPage(), page);
    }

    void aDragSettlesOnTheNearestPage_data()
    {
        QTest::addColumn<int>("fromX");
        QTest::addColumn<int>("toX");
        QTest::addColumn<int>("page");
        QTest::newRow("less than half a page falls back") << 300 << 150 << 0;
        QTest::newRow("more than half a page turns it") << 320 << 100 << 1;
        QTest::newRow("a drag the other way at the first page stays") << 50 << 300 << 0;
    }
    void aDragSettlesOnTheNearestPage()
    {
        QFETCH(int, fromX);
        QFETCH(int, toX);
        QFETCH(int, page);
        show(QZ_SystemConfig::kEditionMain, {375, 667});
        drag(fromX, toX);
        QCOMPARE(mGuide->mainPageControl()->currentPage(), page);
        QCOMPARE(mGuide->mainScrollView()->horizontalScrollBar()->value(), page * 375);
    }

    // The tab bar takes over only once the half-second transition has run; a second press adds
    // nothing.
    void enterHandsOverAfterTheTransition()
    {
        show(QZ_SystemConfig::kEditionMain, {375, 667});
        mGuide->mainScrollView()->horizontalScrollBar()->setValue(750);
        mGuide->enterButton()->click();
        mGuide->enterButton()->click();
        QZ_Timing::advance(QZ_UserGuidePageViewController::kTransitionMsecs - 1);
        QCOMPARE(mEntered, 0);
        QZ_Timing::advance(1);
        QCOMPARE(mEntered, 1);
        QZ_Timing::advance(QZ_UserGuidePageViewController::kTransitionMsecs);
        QCOMPARE(mEntered, 1);
    }
};

QZ_TEST_REGISTER(TstUserGuide)
#include "tst_userguide.moc"
