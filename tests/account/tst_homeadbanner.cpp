/*
 * Drives the home tab's ad banner from request to picture and checks the state it reaches: button
 * tags, dots, strip offset, step timer and opened pages. A test that needs its own ads scripts the
 * reply before the request that should receive it, shows the tab, waits until the request pointer
 * is null again, and then reads the banner. The simulated world answers and records the posts,
 * while the fixture holds the tab and collects the pages it opens. Slides and steps run on
 * QZ_Timing's clock, which the tests push forward by hand; replies and downloads are waited for in
 * real time.
 */
#include "HomeTabFixture.h"
#include "OperatorServicesWorld.h"
#include "QZTest.h"
#include "WindowInput.h"
#include "QZ_HomeAdBanner.h"
#include "QZ_PageControl.h"
#include "QZ_PagedScrollArea.h"
#include "QZ_Timing.h"
#include "QZ_ViewStyle.h"
#include "QZ_WebImageJob.h"
#include "QZ_WebImageView.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>

namespace {
QByteArray compactJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray adsReply(const QJsonArray &ads)
{
    // Wraps the ads in the envelope of a good answer: ret 0, with the array under "result". Rows
    // that need a failing or incomplete envelope build it with compactJson() instead.
    return compactJson({{"ret", 0}, {"msg", ""}, {"key", ""}, {"result", ads}});
}

QImage placeholder()
{
    // Returned as a QImage because QImage compares by content with ==, which QPixmap does not
    // offer; the picture tests rely on that.
    return QZ_ViewStyle::image(QStringLiteral("qzmain_addefault.jpg")).toImage();
}
} // namespace

// The home tab's ad banner against the simulated news service: its fills, its 5 s steps on
// virtual time, its taps and its slide while a function page scrolls.
class TstHomeAdBanner : public QObject {
    Q_OBJECT

    OperatorServicesWorld mWorld;
    HomeTabFixture fx;
    QZ_RecordingNotifier &mNotifier = QZTestWorld::notifier();

    DevServerOperatorPictures &pictures() { return mWorld.pictures(); }

    // The home tab shows (its request goes out) and the ad list's answer has been handled.
    void showAndWaitForAds()
    {
        fx.show();
        // The request pointer going back to null is the sign that the answer was handled. The
        // lambda tests fx.home first, so a tab that does not exist counts as not ready and is not
        // dereferenced.
        QVERIFY(QTest::qWaitFor([this] { return fx.home && !fx.home->mTopView()->httpRequest(); }, QZTest::kEventMsecs));
    }

    QList<int> buttonTags() const
    {
        // Tags come in the order of adButtons(), and the order counts in the comparisons: three
        // ads give {0, 1, 2}, while the default picture alone gives its own kDefaultAdTag.
        QList<int> tags;
        for (QPushButton *button : fx.home->mTopView()->adButtons())
            tags << button->property("tag").toInt();
        return tags;
    }

    // The value is the strip's offset in pixels. Each picture is one banner wide, so picture n
    // stands at n * bannerWidth().
    QScrollBar *strip() const { return fx.home->mTopView()->mAdScrollView()->horizontalScrollBar(); }
    int bannerWidth() const { return fx.home->mTopView()->mAdScrollView()->width(); }

private slots:
    // QtTest calls this once, ahead of the tests. If the world does not start, the failed check
    // here keeps the test functions from running at all.
    void initTestCase() { QVERIFY(mWorld.start()); }

    // Runs before each test function and before each data row. Records are cleared last, so that a
    // count such as the single post in theDefaultPictureShowsUntilTheReply() covers that test's
    // requests alone.
    void init()
    {
        fx.setUp();
        mWorld.deploy(QZ_SystemConfig::kEditionMain);
        pictures().clearRecords();
    }

    void cleanup() { fx.tearDown(); }

    // Until the reply the default picture shows, alone and not tappable into anything; the post is
    // the account interface's opt 10 with an empty info record, and its check value verifies.
    void theDefaultPictureShowsUntilTheReply()
    {
        fx.show();
        // The four checks on the default state have to stand before the wait below. Once the
        // simulator's three ads are in, the tags, the dots and the timer all change.
        QCOMPARE(buttonTags(), QList<int>{QZ_HomeAdBanner::kDefaultAdTag});
        QVERIFY(!fx.home->mTopView()->mAdPageControl()->isVisible());
        QVERIFY(!fx.home->mTopView()->isAdTimerActive());
        fx.home->mTopView()->adButtons().first()->click();
        QVERIFY(fx.opened.isEmpty());
        QVERIFY(QTest::qWaitFor([this] { return !fx.home->mTopView()->httpRequest(); }, QZTest::kEventMsecs));

        QCOMPARE(pictures().posts().size(), 1);
        const DevServerOperatorPictures::Post post = pictures().posts().first();
        QCOMPARE(post.path, QStringLiteral("/news/api/adList"));
        QStringList names;
        for (const auto &field : post.fields)
            names << field.first;
        // The list comparison covers order as well as content: opt, auth, info, with no further
        // field.
        QCOMPARE(names, (QStringList{"opt", "auth", "info"}));
        QCOMPARE(post.field("opt"), QStringLiteral("10"));
        QCOMPARE(post.field("info"), QStringLiteral("{}"));
        QVERIFY(post.crcValid);
    }

    void repliesFillTheBanner_data()
    {
        QTest::addColumn<QByteArray>("reply"); // empty: the simulator's three ads
        QTest::addColumn<QList<int>>("tags");
        QTest::addColumn<bool>("pageControl");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<QString>("warning");

        // What each refused or unusable reply falls back to: one button with the default tag,
        // hence no dots and no timer.
        const QList<int> byDefault{QZ_HomeAdBanner::kDefaultAdTag};
        QTest::newRow("three ads") << QByteArray() << QList<int>{0, 1, 2} << true << "" << "";
        QTest::newRow("one ad: no page control, no steps")
            << adsReply({QJsonObject{{"imgUrl", "https://127.0.0.1:1/a.png"}, {"title", "a"}, {"link", ""}}})
            << QList<int>{0} << false << "" << "";
        QTest::newRow("ret 0 without result: default picture")
            << compactJson({{"ret", 0}, {"msg", ""}}) << byDefault << false << "" << "";
        // The reply brings a new key along with its refusal. The end of the test compares the
        // stored key with this same text, so the two literals have to change together.
        QTest::newRow("stale key: key renewed, alert, default picture")
            << compactJson({{"ret", -107}, {"msg", "verify failed"}, {"key", "Rk3Vb8Nw2Qx6Zt0Lm4Hs7Pc1Jd5Fy9Ga"}}) << byDefault
            << false << "网络请求失败,请重试" << "verify key expired";
        // No alert appears for this code, but the server's msg is logged, so the msg serves as the
        // expected warning too.
        QTest::newRow("another ret: silently the default")
            << compactJson({{"ret", 5}, {"msg", "维护中"}}) << byDefault << false << "" << "维护中";
        QTest::newRow("not JSON: silently the default")
            << QByteArray("<html>502</html>") << byDefault << false << "" << "not a JSON object";
    }
    void repliesFillTheBanner()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QList<int>, tags);
        QFETCH(bool, pageControl);
        QFETCH(QString, alert);
        QFETCH(QString, warning);
        // An empty reply column leaves the simulator unscripted, and it answers with its own three
        // ads.
        if (!reply.isEmpty())
            pictures().scriptRawReply(DevServerOperatorPictures::kAdListPath, reply);
        // Has to be registered before the request is answered. It does more than silence the log:
        // QtTest fails a test whose announced message never arrives, so this also proves that the
        // warning was written.
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        showAndWaitForAds();

        QCOMPARE(buttonTags(), tags);
        QCOMPARE(fx.home->mTopView()->mAdPageControl()->isVisible(), pageControl);
        // Steps need a second picture to go to: one ad or the default leaves the timer off, three
        // ads start it.
        QCOMPARE(fx.home->mTopView()->isAdTimerActive(), tags.size() > 1);
        // The strip's content is as wide as its pictures side by side, so three ads make it three
        // banners wide and a single one leaves nothing to scroll.
        QCOMPARE(fx.home->mTopView()->mAdScrollView()->widget()->width(), int(tags.size()) * bannerWidth());
        if (pageControl)
            QCOMPARE(fx.home->mTopView()->mAdPageControl()->numberOfPages(), tags.size());
        const QStringList alerts = mNotifier.textsOfKind("alert");
        // Compares the whole list, so a second alert would fail the row just as a missing one
        // would.
        QCOMPARE(alerts, alert.isEmpty() ? QStringList() : QStringList{alert});
        QVERIFY(mNotifier.shownOfKind("toast").isEmpty());
        if (!alert.isEmpty())
            QCOMPARE(QZ_GlobalData::shareQZData()->mHttpVerifyKey, QStringLiteral("Rk3Vb8Nw2Qx6Zt0Lm4Hs7Pc1Jd5Fy9Ga"));
    }

    // Each picture replaces the default once downloaded; one that is no picture, or not on the
    // web, leaves it.
    void picturesReplaceTheDefaultOnlyWhenTheyArePictures()
    {
        // Three cases in one reply: a real picture, an address whose content is no picture, and an
        // address that does not point to the web. All three still get a button; the difference
        // lies in what it shows.
        pictures().scriptRawReply(DevServerOperatorPictures::kAdListPath,
                                  adsReply({QJsonObject{{"imgUrl", pictures().pictureUrl("ad-1.png")}},
                                            QJsonObject{{"imgUrl", pictures().pictureUrl("broken.png")}},
                                            QJsonObject{{"imgUrl", "file:///etc/hostname"}}}));
        // One call covers one message. The broken picture may therefore warn once, and a second
        // such warning would not be swallowed by it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a picture"));
        showAndWaitForAds();
        const QList<QPushButton *> buttons = fx.home->mTopView()->adButtons();
        QCOMPARE(buttons.size(), 3);
        // The size alone could be met by a default picture of the same dimensions, so the pixels
        // have to differ from the default as well.
        QTRY_VERIFY_WITH_TIMEOUT(QZ_WebImageView::backgroundOf(buttons[0])->pixmap().size() == QSize(750, 300)
                                     && QZ_WebImageView::backgroundOf(buttons[0])->pixmap().toImage() != placeholder(),
                                 10000);
        // A download in flight is a child of the view it fills.
        QTRY_VERIFY_WITH_TIMEOUT(!QZ_WebImageView::backgroundOf(buttons[1])->findChild<QZ_WebImageJob *>(), QZTest::kEventMsecs);
        // Without this, a button whose download had never begun would pass the next check too,
        // since it would also still show the default.
        QVERIFY(pictures().pictureFetches().contains("broken.png"));
        QCOMPARE(QZ_WebImageView::backgroundOf(buttons[1])->pixmap().toImage(), placeholder());
        QCOMPARE(QZ_WebImageView::backgroundOf(buttons[2])->pixmap().toImage(), placeholder());
    }

    // Ad 2, 3 and 1 after 5, 10 and 15 s; the steps end with the home tab.
    void threeAdsStepEveryFiveSeconds()
    {
        showAndWaitForAds();
        QZ_PageControl *dots = fx.home->mTopView()->mAdPageControl();
        QCOMPARE(dots->currentPage(), 0);
        // Stops one millisecond short of the first step, to show that neither dots nor strip move
        // early.
        QZ_Timing::advance(QZ_HomeAdBanner::kAdStepMsecs - 1);
        QCOMPARE(dots->currentPage(), 0);
        QCOMPARE(strip()->value(), 0);
        QList<int> pages;
        QList<int> offsets;
        // Each round reads the dots on the very millisecond of the step, then lets the rest of the
        // interval pass so that the slide has ended before the strip is read. With a 5 s step the
        // dots are read at 5000, 10000 and 15000 ms and the strip at 9999, 14999 and 19999 ms. The
        // third step leads from the last picture back to the first.
        for (int step = 0; step < 3; ++step) {
            QZ_Timing::advance(1);
            pages << dots->currentPage();
            QZ_Timing::advance(QZ_HomeAdBanner::kAdStepMsecs - 1);
            // Integer division gives the last page whose left edge the strip has reached, so a
            // strip stuck short of page 1 would read as 0.
            offsets << strip()->value() / bannerWidth();
        }
        QCOMPARE(pages, (QList<int>{1, 2, 0}));
        QCOMPARE(offsets, (QList<int>{1, 2, 0}));

        // No check follows the delete. Three more intervals pass so that a step timer outliving
        // the tab would fire here, during the test.
        delete fx.navigation.data();
        QZ_Timing::advance(3 * QZ_HomeAdBanner::kAdStepMsecs);
    }

    // Appearing and every layout pass start the strip over at its first picture.
    void theStripStartsOverOnAppearanceAndLayout()
    {
        showAndWaitForAds();
        // Moves away from the first picture beforehand; the zeros checked below would otherwise
        // hold without any reset. Two steps lead to page 2.
        QZ_Timing::advance(2 * QZ_HomeAdBanner::kAdStepMsecs + 500);
        QCOMPARE(fx.home->mTopView()->mAdPageControl()->currentPage(), 2);
        // Just the height changes, so the pictures keep their width and the return to 0 comes from
        // the layout pass, not from a new page width.
        fx.home->resize(fx.home->width(), fx.home->height() - 10);
        QCOMPARE(strip()->value(), 0);
        fx.home->hide();
        fx.home->show();
        QCOMPARE(fx.home->mTopView()->mAdPageControl()->currentPage(), 0);
        QCOMPARE(strip()->value(), 0);
    }

    // By hand: a drag or a finger's swipe over the pictures, or a horizontal wheel, turns one
    // page; the dots follow, the 5 s steps count anew from the page reached, and a picture
    // dragged over is not opened.
    void theHandMovesTheBannerPageByPage_data()
    {
        QTest::addColumn<QString>("hand");
        // The dots' page after each gesture, always starting from page 0. {1, 2, 2} shows that the
        // hand stops at the last picture, whereas the timed steps wrap around to the first.
        QTest::addColumn<QList<int>>("pages"); // after each of three gestures
        QTest::newRow("mouse drag to the left") << "drag" << QList<int>{1, 2, 2};
        QTest::newRow("finger swipe to the left") << "swipe" << QList<int>{1, 2, 2};
        // Pulls towards a page before the first, which does not exist, so the strip has to come
        // back to page 0 each time.
        QTest::newRow("a quarter page back to the right") << "dragBack" << QList<int>{0, 0, 0};
        QTest::newRow("a few points: falls back") << "nudge" << QList<int>{0, 0, 0};
        QTest::newRow("wheel notches") << "wheel" << QList<int>{1, 2, 2};
        // Each gesture is a third of a wheel notch. The first two leave page 0 in place, and the
        // third completes the notch and turns the page.
        QTest::newRow("touchpad steps add up to a page") << "touchpad" << QList<int>{0, 0, 1};
    }
    void theHandMovesTheBannerPageByPage()
    {
        QFETCH(QString, hand);
        QFETCH(QList<int>, pages);
        pictures().scriptRawReply(DevServerOperatorPictures::kAdListPath,
                                  adsReply({QJsonObject{{"imgUrl", pictures().pictureUrl("ad-1.png")}, {"link", "https://127.0.0.1:1/a"}},
                                            QJsonObject{{"imgUrl", pictures().pictureUrl("ad-2.png")}, {"link", "https://127.0.0.1:1/b"}},
                                            QJsonObject{{"imgUrl", pictures().pictureUrl("ad-3.png")}, {"link", "https://127.0.0.1:1/c"}}}));
        showAndWaitForAds();
        QWidget *banner = fx.home->mTopView()->mAdScrollView()->viewport();
        const int width = bannerWidth();
        const QPoint middle = banner->rect().center();
        QZ_PageControl *dots = fx.home->mTopView()->mAdPageControl();
        QZ_PagedScrollArea *pager = fx.home->mTopView()->mAdScrollView();
        QList<int> reached;
        for (int gesture = 0; gesture < 3; ++gesture) {
            // Goes almost to the next step before each gesture. If a gesture did not restart the
            // count, the step would fall due in the second round, as 2 * 4900 ms is more than 5000
            // ms, and the dots would leave the expected page. The rows that stay on page 0 show
            // that a gesture restarts the count even when no page is turned.
            QZ_Timing::advance(QZ_HomeAdBanner::kAdStepMsecs - 100);
            if (hand == "drag")
                WindowInput::drag(banner, middle, QPoint(-width / 2, 0));
            else if (hand == "swipe")
                WindowInput::swipe(banner, middle, QPoint(-width / 3, 0));
            else if (hand == "dragBack")
                WindowInput::drag(banner, middle, QPoint(width / 4, 0));
            else if (hand == "nudge")
                WindowInput::drag(banner, middle, QPoint(-width / 8, 0));
            else if (hand == "wheel")
                WindowInput::wheel(banner, QPoint(-QZ_PagedScrollArea::kWheelNotch, 0));
            else
                WindowInput::wheel(banner, QPoint(-QZ_PagedScrollArea::kWheelNotch / 3, 0), QPoint(-20, 0));
            // The strip comes to rest on the page the dots show, the steps counted from there.
            QTRY_VERIFY_WITH_TIMEOUT((QZ_Timing::advance(10), !pager->isSliding() && !pager->isDragging()),
                                     QZTest::kEventMsecs);
            // Ties dots and strip together at rest: page 2 has to mean an offset of exactly two
            // widths, not one left part way.
            QCOMPARE(strip()->value(), dots->currentPage() * width);
            reached << dots->currentPage();
        }
        QCOMPARE(reached, pages);
        QVERIFY(fx.opened.isEmpty());
        // The steps wait a whole 5 s from the last touch.
        QZ_Timing::advance(QZ_HomeAdBanner::kAdStepMsecs - 100);
        // At 4900 ms after the last gesture nothing may have moved; the 100 ms below complete the
        // interval. From page 2 the next page is (2 + 1) % 3 = 0, from page 0 it is 1.
        QCOMPARE(dots->currentPage(), pages.last());
        QZ_Timing::advance(100);
        QCOMPARE(dots->currentPage(), (pages.last() + 1) % 3);
    }

    // A tap without a drag still opens the picture's page.
    void aTapStillOpensTheAd()
    {
        pictures().scriptRawReply(DevServerOperatorPictures::kAdListPath,
                                  adsReply({QJsonObject{{"imgUrl", pictures().pictureUrl("ad-1.png")}, {"link", "https://127.0.0.1:1/a"}},
                                            QJsonObject{{"imgUrl", pictures().pictureUrl("ad-2.png")}, {"link", "https://127.0.0.1:1/b"}}}));
        showAndWaitForAds();
        // Aimed at the viewport instead of calling click() on a button, so that press and release
        // have to reach the picture through the pager that also watches for drags. The first
        // picture is showing, hence the first link.
        WindowInput::tap(fx.home->mTopView()->mAdScrollView()->viewport());
        QCOMPARE(fx.openedNames(), QStringList{"page https://127.0.0.1:1/a"});
    }

    void tapsOpenOnlyWebAddresses_data()
    {
        QTest::addColumn<QJsonObject>("ad");
        // An empty expectation is free to mean "nothing opens", because an ad with an empty or
        // missing title still opens, under the fallback title.
        QTest::addColumn<QString>("title"); // "" when nothing opens
        const QString page = QStringLiteral("https://127.0.0.1:1/news/message.html");
        QTest::newRow("titled ad") << QJsonObject{{"title", "暑期特惠"}, {"link", page}} << "暑期特惠";
        QTest::newRow("null title") << QJsonObject{{"title", QJsonValue::Null}, {"link", page}} << "活动详情";
        QTest::newRow("empty title") << QJsonObject{{"title", ""}, {"link", page}} << "活动详情";
        QTest::newRow("no title") << QJsonObject{{"link", page}} << "活动详情";
        QTest::newRow("empty link") << QJsonObject{{"title", "a"}, {"link", ""}} << "";
        QTest::newRow("no link") << QJsonObject{{"title", "a"}} << "";
        QTest::newRow("script link") << QJsonObject{{"title", "a"}, {"link", "javascript:alert(1)"}} << "";
        QTest::newRow("file link") << QJsonObject{{"title", "a"}, {"link", "file:///etc/passwd"}} << "";
        QTest::newRow("link that is no text") << QJsonObject{{"title", "a"}, {"link", 7}} << "";
    }
    void tapsOpenOnlyWebAddresses()
    {
        QFETCH(QJsonObject, ad);
        QFETCH(QString, title);
        // The ad under test goes second, behind one without a link. Opening its page therefore
        // shows that the tapped button's own record was used, not the first one.
        QJsonObject second = ad;
        second.insert("imgUrl", pictures().pictureUrl("ad-2.png"));
        pictures().scriptRawReply(DevServerOperatorPictures::kAdListPath,
                                  adsReply({QJsonObject{{"imgUrl", pictures().pictureUrl("ad-1.png")}}, second}));
        showAndWaitForAds();
        fx.home->mTopView()->adButtons().at(1)->click();
        if (title.isEmpty()) {
            QVERIFY(fx.opened.isEmpty());
            return;
        }
        QCOMPARE(fx.openedNames(), QStringList{"page " + ad.value("link").toString()});
        QCOMPARE(fx.opened.first()->args.value("title").toString(), title);
        QCOMPARE(fx.opened.first()->args.value("showType").toInt(), 2);
        QVERIFY(fx.opened.first()->hidesBottomBarWhenPushed());
    }

    // A second fill replaces the first fill's buttons.
    void aRefillLeavesOneSetOfButtons()
    {
        showAndWaitForAds();
        // Scripted after the first fill has been handled; any earlier, the first request would
        // take this reply and there would be no three buttons to replace.
        pictures().scriptRawReply(DevServerOperatorPictures::kAdListPath,
                                  adsReply({QJsonObject{{"imgUrl", pictures().pictureUrl("ad-3.png")}}}));
        fx.home->mTopView()->httpCall_getAd();
        QVERIFY(QTest::qWaitFor([this] { return !fx.home->mTopView()->httpRequest(); }, QZTest::kEventMsecs));
        QCOMPARE(buttonTags(), QList<int>{0});
        // Counts the children of the strip itself, hidden ones included. An old button that was
        // dropped from adButtons() but left in the strip would show up here.
        QCOMPARE(fx.home->mTopView()->mAdScrollView()->widget()->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly).size(),
                 1);
        // The first fill started the timer for three ads; going down to one has to stop it again.
        QVERIFY(!fx.home->mTopView()->isAdTimerActive());
    }

    // A page scrolled up by a point slides the banner out; pulled down past 50 points, it slides
    // back. Out of the way, the pager reaches up to the device area and a short page grows a
    // point taller than the page.
    void pageScrollingSlidesTheBanner()
    {
        HomeTabFixture::logIn(HomeTabFixture::demoWatches());
        showAndWaitForAds();
        QZ_MainViewController *home = fx.home;
        QScrollArea *page = home->mShortcutViewArr().first();
        QScrollArea *tallPage = home->mShortcutViewArr().at(1);
        const int top = QZ_MainViewController::kTopViewHeight;
        const int mid = QZ_MainViewController::kMidViewHeight;
        const int tallHeight = home->height() + 200;
        // Makes one content 100 points shorter than its page and the other taller than the whole
        // tab, to tell apart the content that has to grow from the one that must keep its height.
        page->widget()->resize(page->widget()->width(), page->height() - 100);
        tallPage->widget()->resize(tallPage->widget()->width(), tallHeight);

        // Calls the scroll handler directly with an offset of 1, so the test needs no real
        // scrolling. The geometry is read once the slide's full duration has passed.
        home->scrollViewDidScroll(page, 1);
        QZ_Timing::advance(QZ_MainViewController::kAdSlideMsecs);
        QCOMPARE(home->mTopView()->y(), -top);
        QCOMPARE(home->mMidView()->y(), 0);
        QCOMPARE(home->mShortcutScrollview()->geometry(), QRect(0, mid, home->width(), home->height() - mid));
        QCOMPARE(page->height(), home->height() - mid);
        // One point more than the page leaves a scroll range of 1. A content that fitted exactly
        // could not be scrolled.
        QCOMPARE(page->widget()->height(), page->height() + 1);
        QCOMPARE(tallPage->widget()->height(), tallHeight);

        // The limit itself does not count: with a pull distance of 50, an offset of -50 leaves the
        // banner out and -51, below, brings it back.
        home->scrollViewDidScroll(page, -QZ_MainViewController::kAdPullDistance);
        QZ_Timing::advance(QZ_MainViewController::kAdSlideMsecs);
        QCOMPARE(home->mTopView()->y(), -top);

        home->scrollViewDidScroll(page, -QZ_MainViewController::kAdPullDistance - 1);
        QZ_Timing::advance(QZ_MainViewController::kAdSlideMsecs);
        QCOMPARE(home->mTopView()->y(), 0);
        QCOMPARE(home->mMidView()->y(), top);
        QCOMPARE(home->mShortcutScrollview()->geometry(),
                 QRect(0, top + mid, home->width(), home->height() - top - mid));
        // The page gives back the banner's height: the tab's height less banner and device area,
        // against the tab's height less the device area while the banner was out.
        QCOMPARE(page->height(), home->height() - top - mid);
    }
};

// The class carries Q_OBJECT inside a .cpp file, so its moc output is included here, after the
// class definition it needs.
QZ_TEST_REGISTER(TstHomeAdBanner)
#include "tst_homeadbanner.moc"
