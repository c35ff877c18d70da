/*
 * Shows the first-run guide in a window of a chosen size and edition and checks its pages,
 * pictures, page control, scrolling and enter button. Each test goes through show, which sets the
 * edition, builds the guide and waits until the window is exposed; a test that needs another
 * language sets it before that call. Strokes and transitions run on the clock of QZ_Timing, which
 * the tests advance by hand. The guide's closing callback only counts its calls in mEntered.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_PageControl.h"
#include "QZ_PagedScrollArea.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"
#include "QZ_UserGuidePageViewController.h"
#include "WindowInput.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <memory>

// The first-run guide as the window's root, in a window of a given size.
class TstUserGuide : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> mWindow;
    // The layout makes the window the guide's parent, so the guide is destroyed with the window
    // and this pointer then reads null.
    QPointer<QZ_UserGuidePageViewController> mGuide;
    // One test object serves all the rows, so init has to set this back to zero before each of
    // them.
    int mEntered = 0;

    // The edition is set before the guide is constructed, so that the guide is built for it. The
    // margins are zero because the tests expect the pages to be exactly as large as the window.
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
        // Layout and visibility are settled only once the window is up, and the tests compare both
        // right after this call.
        QVERIFY(QTest::qWaitForWindowExposed(mWindow.get(), QZTest::kEventMsecs));
    }

private slots:
    void init()
    {
        QZTestWorld::reset();
        mEntered = 0;
    }

    // The key window is cleared while the widget still exists, so that it is not left naming a
    // destroyed window.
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
        // The window height picks the picture set: 480 points take the 960 pictures, while 568 and
        // 667 take the 1136 ones.
        QTest::newRow("domestic, 480 points")
            << domestic << QSize(320, 480)
            << QStringList{"qz_userguide1_960.jpg", "qz_userguide2_960.jpg", "qz_userguide3_960.jpg"} << true
            << QRect(81, 408, 156, 44);
        // The next row scales this button frame: 81 * 375 / 320 = 94.9 gives 95, 452 * 667 / 568 =
        // 530.8 gives 531, 156 wide becomes 183 and 44 high becomes 52.
        QTest::newRow("domestic, 568 points")
            << domestic << QSize(320, 568)
            << QStringList{"qz_userguide1_1136.jpg", "qz_userguide2_1136.jpg", "qz_userguide3_1136.jpg"} << true
            << QRect(81, 452, 156, 44);
        // The tall pictures scale to the page, and the button with them: 375/320 wide, 667/568 high.
        QTest::newRow("domestic, desktop 375 x 667")
            << domestic << QSize(375, 667)
            << QStringList{"qz_userguide1_1136.jpg", "qz_userguide2_1136.jpg", "qz_userguide3_1136.jpg"} << true
            << QRect(95, 531, 183, 52);
        // The oversea guide has two pages instead of three and hides its page control, though the
        // control still carries the page count.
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
        // The expected page count comes from the list of pictures, so a row with another number of
        // pages needs no further cell.
        const int pages = int(pictures.size());
        QCOMPARE(mGuide->pageCount(), pages);
        QCOMPARE(mGuide->mainPageControl()->numberOfPages(), pages);
        QCOMPARE(mGuide->mainPageControl()->isVisible(), pageControlShown);
        QCOMPARE(mGuide->pictureNames(), pictures);
        QCOMPARE(mGuide->imageViewArray().size(), pages);
        for (int i = 0; i < pages; ++i) {
            QLabel *page = mGuide->imageViewArray().at(i);
            // The pages lie side by side without gaps: in a 375-point window the third one starts
            // at 2 * 375 = 750.
            QCOMPARE(page->geometry(), QRect(i * window.width(), 0, window.width(), window.height()));
            QVERIFY2(!page->pixmap().isNull(), qPrintable(pictures.at(i)));
            QVERIFY(page->isVisibleTo(mGuide));
        }
        QCOMPARE(mGuide->mainScrollView()->widget()->size(), QSize(pages * window.width(), window.height()));
        QWidget *strip = mGuide->mainScrollView()->widget();
        // The button's frame is measured in the strip that holds all pages, so the expected frame
        // moves there too: with three pages of 375 points, x 95 becomes 95 + 750 = 845.
        QCOMPARE(QRect(mGuide->enterButton()->mapTo(strip, QPoint(0, 0)), mGuide->enterButton()->size()),
                 enterFrame.translated((pages - 1) * window.width(), 0));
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
        // The language has to be in force before show builds the guide; the check also stops the
        // test if it cannot be loaded.
        QVERIFY(QZ_Localizable::useLanguage(language));
        show(edition, {320, 568});
        // Chinese comes back before the comparisons, because a failed one leaves the function at
        // once and would carry English into later tests.
        QZ_Localizable::useLanguage(QStringLiteral("zh"));
        QCOMPARE(mGuide->imageViewArray().size(), drawn.size());
        for (int i = 0; i < drawn.size(); ++i) {
            // The reference is drawn from the SVG resource at its default size, so the guide's
            // pixmap must have that size as well as the same pixels.
            QSvgRenderer svg(QStringLiteral(":/images/%1.svg").arg(drawn.at(i)));
            QVERIFY2(svg.isValid(), qPrintable(drawn.at(i)));
            QImage expected(svg.defaultSize(), QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels; without the fill, transparent parts of the
            // drawing could differ by chance.
            expected.fill(Qt::transparent);
            QPainter painter(&expected);
            svg.render(&painter);
            painter.end();
            // Comparing QImages also compares their formats, so the shown picture is converted to
            // the reference's format first.
            const QImage shown = mGuide->imageViewArray().at(i)->pixmap().toImage().convertToFormat(expected.format());
            QVERIFY2(shown == expected, qPrintable(drawn.at(i)));
        }
    }

    // The nearest page wins in a 375-point window: 187 / 375 is just under one half and stays on
    // page 0, 188 / 375 is just over it and gives page 1.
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
        // The scroll bar is moved directly, without a stroke, so the handler for the end of
        // scrolling is called by hand.
        mGuide->scrollViewDidEndDecelerating();
        QCOMPARE(mGuide->mainPageControl()->currentPage(), page);
    }

    // The pages turn as a phone's do, by finger and by mouse, flicked or held: half a page either
    // way brings the neighbouring page and the page control follows once it has settled; a fifth
    // springs back, as does a pull past either end. A sideways wheel notch turns one page.
    void aStrokeSettlesOnAWholePage_data()
    {
        QTest::addColumn<QString>("hand");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("startPage");
        QTest::addColumn<double>("share"); // of the width, leftwards (the next page) when positive
        QTest::addColumn<int>("page");
        // Two hands, two step counts and five strokes make 20 rows; two steps stand for a flick
        // and 24 for a held stroke.
        for (const QString hand : {"finger", "mouse"}) {
            for (const int steps : {2, 24}) {
                const QString stroke = hand + (steps == 2 ? " flick" : " held stroke");
                QTest::newRow(qPrintable(stroke + ": half to the next")) << hand << steps << 1 << 0.5 << 2;
                QTest::newRow(qPrintable(stroke + ": half to the previous")) << hand << steps << 1 << -0.5 << 0;
                QTest::newRow(qPrintable(stroke + ": a fifth springs back")) << hand << steps << 1 << 0.2 << 1;
                QTest::newRow(qPrintable(stroke + ": past the first page")) << hand << steps << 0 << -0.5 << 0;
                QTest::newRow(qPrintable(stroke + ": past the last page")) << hand << steps << 2 << 0.5 << 2;
            }
        }
        // The steps and share cells only fill their columns here, since the wheel branch sends one
        // fixed notch.
        QTest::newRow("wheel notch") << "wheel" << 0 << 1 << 1.0 << 2;
    }
    void aStrokeSettlesOnAWholePage()
    {
        QFETCH(QString, hand);
        QFETCH(int, steps);
        QFETCH(int, startPage);
        QFETCH(double, share);
        QFETCH(int, page);
        show(QZ_SystemConfig::kEditionMain, {375, 667});
        QZ_PagedScrollArea *pager = mGuide->mainScrollView();
        // The start page is set and reported to the page control before the spy exists, so only
        // the settling after the stroke is counted.
        pager->scrollToPage(startPage);
        mGuide->scrollViewDidEndDecelerating();
        QSignalSpy settled(pager, &QZ_PagedScrollArea::pageSettled);
        QWidget *viewport = pager->viewport();
        const QPoint from = viewport->rect().center();
        // Moving the content on to the next page takes a stroke to the left, hence the minus: a
        // share of 0.2 gives -75 points.
        const QPoint by(-qRound(375 * share), 0);
        if (hand == "finger")
            WindowInput::swipe(viewport, from, by, steps);
        else if (hand == "mouse")
            WindowInput::drag(viewport, from, by, steps);
        else
            WindowInput::wheel(viewport, QPoint(-QZ_PagedScrollArea::kWheelNotch, 0));
        // Each poll first advances the test clock by 20 ms, without which the settling would not
        // move on, and then reads the signal count. The inner parentheses keep the macro from
        // taking the comma as the end of an argument.
        QTRY_COMPARE_WITH_TIMEOUT((QZ_Timing::advance(20), settled.size()), 1, QZTest::kEventMsecs);
        QCOMPARE(mGuide->mainPageControl()->currentPage(), page);
        QCOMPARE(pager->horizontalScrollBar()->value(), page * 375);
        // A stroke must not count as a press of the enter button, not even on the last page, where
        // the button lies.
        QCOMPARE(mEntered, 0);
    }

    // The tab bar takes over only once the half-second transition has run; a second press adds
    // nothing.
    void enterHandsOverAfterTheTransition()
    {
        show(QZ_SystemConfig::kEditionMain, {375, 667});
        // Offset 750 is the third page of 375 points, the one that carries the enter button.
        mGuide->mainScrollView()->horizontalScrollBar()->setValue(750);
        mGuide->enterButton()->click();
        mGuide->enterButton()->click();
        QZ_Timing::advance(QZ_UserGuidePageViewController::kTransitionMsecs - 1);
        QCOMPARE(mEntered, 0);
        QZ_Timing::advance(1);
        QCOMPARE(mEntered, 1);
        // Waits out another whole transition, in which a hand-over started by the second press
        // would have arrived.
        QZ_Timing::advance(QZ_UserGuidePageViewController::kTransitionMsecs);
        QCOMPARE(mEntered, 1);
    }
};

QZ_TEST_REGISTER(TstUserGuide)
#include "tst_userguide.moc"
