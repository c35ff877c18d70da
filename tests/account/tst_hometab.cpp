/*
 * Checks that the home tab keeps its parts in step: the entry strip, the pager below it, the
 * current index, the name and portrait, and the login button. Tests put devices, login flag and
 * edition into the shared objects first, since the tab builds its entries from them when f.show()
 * runs. Later changes are stored and then announced by a notice, which makes the tab read them
 * again. Taps, swipes, wheel and keys are played into the window, and the pager's slides advance
 * on QZ_Timing's clock. The fixture's list of opened pages shows where an action led.
 */
#include "HomeTabFixture.h"
#include "QZLib.h"
#include "QZTest.h"
#include "QZ_AnalyticsService.h"
#include "QZ_DeviceNotices.h"
#include "QZ_HomeGuideView.h"
#include "QZ_MMShortcutView.h"
#include "QZ_PagedScrollArea.h"
#include "QZ_Preferences.h"
#include "QZ_SessionNotices.h"
#include "QZ_ShortcutButton.h"
#include "QZ_ShortcutView.h"
#include "QZ_SocketObject.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"
#include "WindowInput.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

// The home tab's entries, tab strip, pages and their answers, against scripted neighbours.
class TstHomeTab : public QObject {
    Q_OBJECT

    HomeTabFixture f;

    // The tests call f.show() before they use this, directly or through grid().
    QZ_MainViewController *home() const { return f.home; }
    // This and the two helpers below play the tab's neighbours. The tab handles what they publish
    // before the call returns, so the tests check the result on the next line without waiting.
    static void offer(int flowState, const QString &message = {}) { QZ_SessionNotices::publish(QZ_CompleteProfileOffer{flowState, message}); }
    static void changed(QZ_DeviceChanged::What what, const QString &imei = {}) { QZ_DeviceNotices::publish({what, imei, {}}); }
    static void reply(const QVariantMap &userInfo) { QZ_SocketObject::postSocketReadNotification(userInfo); }
    // Pages and tabs share one index. findChild() gives null for a page that holds no grid, so
    // this is for pages known to have one.
    QZ_ShortcutView *grid(int page) const { return home()->mShortcutViewArr().at(page)->findChild<QZ_ShortcutView *>(); }
    QStringList normalIcons() const
    {
        // The icons in tab order, which makes one list comparison cover both the set of entries
        // and their sequence.
        QStringList icons;
        for (QPushButton *tab : f.tabs())
            icons << tab->property("normalIcon").toString();
        return icons;
    }
    QList<QZ_RecordingNotifier::Shown> alerts() const { return QZTestWorld::notifier().shownOfKind("alert"); }

private slots:
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    void entries_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QVariantList>("watches");
        QTest::addColumn<bool>("oversea");
        QTest::addColumn<QVariantList>("secondFamily");
        QTest::addColumn<bool>("storyToy");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("icons");
        // The expected geometry of the tab strip. Tabs are 51 points wide in an area of 205 and
        // stand at its right end: one starts at 154, two at 103, three at 52. Five would need 255,
        // so the strip then takes the full 205 and scrolls.
        QTest::addColumn<QRect>("strip");
        QTest::addColumn<bool>("loginButton");

        const QRect three(205 - 153, 0, 153, 60);
        // Watches are stored in this row too, yet the placeholder shows: being logged in decides,
        // not the stored list.
        QTest::newRow("logged out") << false << HomeTabFixture::demoWatches() << false << QVariantList() << true
                                    << QStringList{"智能手表", "VYX", "智能故事机"}
                                    << QStringList{"qzmain_watch4_g.png", "qzmain_rx27_n.png", "qzmain_mm_off.png"}
                                    << three << true;
        QTest::newRow("logged in without watches")
            << true << QVariantList() << false << QVariantList() << true << QStringList{"智能手表", "VYX", "智能故事机"}
            << QStringList{"qzmain_watch4_g.png", "qzmain_rx27_n.png", "qzmain_mm_off.png"} << three << false;
        QTest::newRow("three watches scroll")
            << true << HomeTabFixture::demoWatches() << false << QVariantList() << true
            << QStringList{"小明", "小红", "小刚", "VYX", "智能故事机"}
            << QStringList{"qzmain_watch4_n.png", "qzmain_p3708_n.png", "qzmain_watch3_n.png", "qzmain_rx27_n.png",
                           "qzmain_mm_off.png"}
            << QRect(0, 0, 205, 60) << false;
        // Neither the second family nor the story toy adds an entry here, so the strip shrinks to
        // the one watch.
        QTest::newRow("oversea: no second family")
            << true << HomeTabFixture::demoWatches().mid(0, 1) << true << QVariantList() << false << QStringList{"小明"}
            << QStringList{"qzmain_watch4_n.png"} << QRect(205 - 51, 0, 51, 60) << false;
        // The second-family device fills its family's entry and gets a stock name for want of its
        // own, while the missing watch still leaves the grey placeholder at the front.
        QTest::newRow("a second-family device without nickname")
            << true << QVariantList() << false << QVariantList{QVariantMap{{"imei", "869000000000001"}, {"relationshipEnable", 1}}}
            << false << QStringList{"智能手表", "小飞飞"} << QStringList{"qzmain_watch4_g.png", "qzmain_rx27_n.png"}
            << QRect(205 - 102, 0, 102, 60) << false;
    }

    void entries()
    {
        QFETCH(bool, loggedIn);
        QFETCH(QVariantList, watches);
        QFETCH(bool, oversea);
        QFETCH(QVariantList, secondFamily);
        QFETCH(bool, storyToy);
        QFETCH(QStringList, names);
        QFETCH(QStringList, icons);
        QFETCH(QRect, strip);
        QFETCH(bool, loginButton);
        // All of this state has to be in place before f.show(), because no notice follows that
        // would make the tab read it again.
        QZ_GlobalData::shareQZData()->saveNewDeviceArray(watches);
        QZ_GlobalData::shareQZData()->setMLoginSuccess(loggedIn);
        QZ_SystemConfig *config = QZ_SystemConfig::shareSystemConfig();
        config->setVersionType(oversea ? QZ_SystemConfig::kEditionOversea : QZ_SystemConfig::kEditionMain);
        config->setIsVedeVeveEnabled(storyToy);
        f.family.devices = secondFamily;
        f.show();
        // Checked together with the page count and the names below, so that icons, pages and tabs
        // cannot drift apart in number or order.
        QCOMPARE(normalIcons(), icons);
        QCOMPARE(home()->mIconScrollview()->geometry(), strip);
        QCOMPARE(home()->mShortcutViewArr().size(), names.size());
        QCOMPARE(f.tabNames(), names);
        QCOMPARE(home()->rightBarItems().size(), loginButton ? 1 : 0);
        QCOMPARE(home()->title(), QString("露维塔"));
        QVERIFY(!home()->titlePicture().isNull()); // the brand picture stands for the title
        // Needs both login and at least one watch. The logged-out row has watches and the second
        // row has the login, and both expect false.
        QCOMPARE(home()->mHasLoadWatch(), loggedIn && !watches.isEmpty());
    }

    void absentSecondFamilyStillOffersItsPlaceholder()
    {
        // Takes the second family away after the fixture has been set up. Its tab and its choice
        // in the add dialog have to remain even so.
        QZ_SecondFamily::install(nullptr);
        f.show();
        // Logged out, the watch placeholder holds index 0, which puts the second family's entry at
        // 1.
        QCOMPARE(normalIcons().at(1), "qzmain_rx27_n.png");
        QVERIFY(!home()->mShortcutViewArr().at(1)->widget()); // no grid without the second family
        HomeTabFixture::logIn(HomeTabFixture::demoWatches());
        home()->addDeviceAction();
        QCOMPARE(alerts().last().title, "添加类型");
        QCOMPARE(alerts().last().buttons, (QStringList{"取消", "智能手表", "VYX"}));
    }

    void selectionPortraitAndPages()
    {
        // A single watch puts the other two entries at fixed places: second family at 1, story toy
        // at 2. Gender 0 selects the girl's portrait.
        QVariantMap girl = HomeTabFixture::watch(HomeTabFixture::kVq71, "vq71", 11, "小明");
        girl.insert("gender", 0);
        HomeTabFixture::logIn({girl});
        f.show();
        const QList<QPushButton *> tabs = f.tabs();
        QCOMPARE(home()->portraitName(), "qz_defaultHead_girl.png");
        tabs.at(2)->click();
        QCOMPARE(home()->mCurWearIndex(), 2);
        QCOMPARE(home()->mIconScrollview()->selectedButton(), tabs.at(2));
        // The strip has to release the old tab when it marks the new one.
        QCOMPARE(tabs.at(0)->property("isSelected").toBool(), false);
        QCOMPARE(home()->portraitName(), "qzmain_vedeveve.png");
        QCOMPARE(home()->mDeviceNameLabel()->text(), "智能故事机");
        // The comma expression moves virtual time on by 20 ms at each poll and then reads the
        // offset, since the slide depends on that clock. The same form is used for the other
        // slides in this class.
        QTRY_COMPARE_WITH_TIMEOUT((QZ_Timing::advance(20), home()->mShortcutScrollview()->horizontalScrollBar()->value()),
                                  2 * home()->width(), QZTest::kEventMsecs);
        // The page holds the story toy panel's own view, the identical object and not a second one
        // built for the pager.
        QVERIFY(home()->mShortcutViewArr().at(2)->widget() == home()->storyToyPanel()->mMMFunctionView());
        // A swipe back to the first page makes it current.
        home()->mShortcutScrollview()->horizontalScrollBar()->setValue(home()->width() + 3);
        // Setting the scroll bar alone does not change the current entry; this call, made when the
        // pages have come to rest, does. The offset is three points beyond the edge of page 1 and
        // still counts as page 1.
        home()->scrollViewDidEndDecelerating();
        QCOMPARE(home()->mCurWearIndex(), 1);
        QCOMPARE(home()->portraitName(), "qzmain_rx27head_n.png");
    }

    // Pages left standing between two entries (a swipe let go half way) come back under the
    // current tab when it is tapped again.
    void aTapOnTheCurrentTabBringsItsPageBack()
    {
        HomeTabFixture::logIn(HomeTabFixture::demoWatches());
        f.show();
        QTest::mouseClick(f.tabs().at(2), Qt::LeftButton);
        QScrollBar *pages = home()->mShortcutScrollview()->horizontalScrollBar();
        QTRY_COMPARE_WITH_TIMEOUT((QZ_Timing::advance(20), pages->value()), 2 * home()->width(), QZTest::kEventMsecs);
        // Puts the pages midway between entries 0 and 1 without telling the tab, so index 2 stays
        // current although its page is out of sight.
        pages->setValue(home()->width() / 2);
        QTest::mouseClick(f.tabs().at(2), Qt::LeftButton);
        // The index was 2 before the tap and is 2 after it. A handler that returned early for an
        // unchanged index would pass this check and fail the next one.
        QCOMPARE(home()->mCurWearIndex(), 2);
        QTRY_COMPARE_WITH_TIMEOUT((QZ_Timing::advance(20), pages->value()), 2 * home()->width(), QZTest::kEventMsecs);
    }

    // A tap on a tab of the strip slides the pager to that tab's page, through the pages between,
    // as a phone's pager moves; the tab's watch is current with its name at once, and the pager
    // comes to rest on the whole page.
    void aTapOnATabSlidesThePagerToItsPage_data()
    {
        // The three journeys are a neighbour, a jump across a page, and the way back, each by
        // finger and by mouse, which makes six rows.
        QTest::addColumn<bool>("finger");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("name");
        for (const bool finger : {true, false}) {
            const QString hand = finger ? "finger: " : "mouse: ";
            QTest::newRow(qPrintable(hand + "the next watch")) << finger << 0 << 1 << "小红";
            QTest::newRow(qPrintable(hand + "two pages on")) << finger << 0 << 2 << "小刚";
            QTest::newRow(qPrintable(hand + "back to the first")) << finger << 2 << 0 << "小明";
        }
    }
    void aTapOnATabSlidesThePagerToItsPage()
    {
        QFETCH(bool, finger);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, name);
        HomeTabFixture::logIn(HomeTabFixture::demoWatches());
        f.show();
        QZ_PagedScrollArea *pager = home()->mShortcutScrollview();
        QScrollBar *pages = pager->horizontalScrollBar();
        const int width = pager->viewport()->width();
        // Reaches the starting page with a plain click(), as this part is mere preparation. The
        // waits then cover both the offset and the end of the slide, so that no leftover movement
        // mixes with the one under test.
        f.tabs().at(from)->click();
        QTRY_COMPARE_WITH_TIMEOUT((QZ_Timing::advance(20), pages->value()), from * width, QZTest::kEventMsecs);
        QTRY_VERIFY_WITH_TIMEOUT((QZ_Timing::advance(20), !pager->isSliding()), QZTest::kEventMsecs);
        // Created once the pager is at rest, so it records the movement of the tested tap alone.
        QSignalSpy moves(pages, &QScrollBar::valueChanged);

        if (finger)
            WindowInput::fingerTap(f.tabs().at(to));
        else
            WindowInput::tap(f.tabs().at(to));
        // Read before any virtual time is spent: index, tab, name and the pager's own
        // currentPage() already point at the target while the pages have yet to travel.
        QCOMPARE(home()->mCurWearIndex(), to);
        QCOMPARE(home()->mIconScrollview()->selectedButton(), f.tabs().at(to));
        QCOMPARE(home()->mDeviceNameLabel()->text(), name);
        QCOMPARE(pager->currentPage(), to);
        // Part way, the strip stands between the two pages.
        QVERIFY(pager->isSliding());
        // A third of the settling time is enough to be under way and too little to have arrived.
        QZ_Timing::advance(QZ_PagedScrollArea::kSettleMsecs / 3);
        const int between = pages->value();
        // Uses min and max because the journey may go either way. From page 2 to 0 the offset has
        // to lie strictly between 0 and 2 * width.
        QVERIFY2(between > std::min(from, to) * width && between < std::max(from, to) * width, qPrintable(QString::number(between)));

        QTRY_VERIFY_WITH_TIMEOUT((QZ_Timing::advance(20), !pager->isSliding()), QZTest::kEventMsecs);
        QCOMPARE(pages->value(), to * width);
        // A jump would change the offset once, a slide does so many times. The loop below
        // multiplies each step by the direction of the journey: from 2 to 0 a step of -30 times -2
        // gives 60, which passes, while a step backwards would turn the product negative.
        QVERIFY2(moves.size() > 2, "the pager jumped");
        // Each step went the one way.
        for (qsizetype i = 1; i < moves.size(); ++i)
            QVERIFY((moves.at(i).first().toInt() - moves.at(i - 1).first().toInt()) * (to - from) > 0);
        QCOMPARE(home()->mCurWearIndex(), to);
        QVERIFY(f.opened.isEmpty());
    }

    // The pager under the strip turns whole pages by hand: half a width either way brings the
    // neighbouring watch's page, which becomes current with the strip and the name following; a
    // fifth of a width springs back. Quick flicks and long held strokes alike, and nothing the
    // stroke began on opens.
    void aSwipeTurnsToTheNeighbouringWatch_data()
    {
        QTest::addColumn<bool>("finger");
        // The number of moves the stroke is split into: 2 stands for a flick, 24 for a held
        // stroke. The outcome has to depend on the distance and not on this.
        QTest::addColumn<int>("steps");
        QTest::addColumn<double>("share"); // of the width, leftwards (the next page) when positive
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("name");
        for (const bool finger : {true, false}) {
            for (const int steps : {2, 24}) {
                const QString hand = QString(finger ? "finger " : "mouse ") + (steps == 2 ? "flick" : "held stroke");
                QTest::newRow(qPrintable(hand + ": half to the next")) << finger << steps << 0.5 << 2 << "小刚";
                QTest::newRow(qPrintable(hand + ": half to the previous")) << finger << steps << -0.5 << 0 << "小明";
                QTest::newRow(qPrintable(hand + ": a fifth springs back")) << finger << steps << 0.2 << 1 << "小红";
                QTest::newRow(qPrintable(hand + ": a fifth back springs back")) << finger << steps << -0.2 << 1 << "小红";
            }
        }
    }
    void aSwipeTurnsToTheNeighbouringWatch()
    {
        QFETCH(bool, finger);
        QFETCH(int, steps);
        QFETCH(double, share);
        QFETCH(int, page);
        QFETCH(QString, name);
        HomeTabFixture::logIn(HomeTabFixture::demoWatches());
        f.show();
        // Starts from the middle watch, since page 1 has a neighbour on either side and both
        // directions can turn a page.
        WindowInput::tap(f.tabs().at(1));
        QZ_PagedScrollArea *pager = home()->mShortcutScrollview();
        const int width = pager->viewport()->width();
        QTRY_VERIFY_WITH_TIMEOUT((QZ_Timing::advance(20), !pager->isSliding()), QZTest::kEventMsecs);
        QCOMPARE(pager->horizontalScrollBar()->value(), width);
        // Set up after the tab's own slide has ended; the first signal it catches is therefore the
        // swipe's.
        QSignalSpy settled(pager, &QZ_PagedScrollArea::pageSettled);

        const QPoint from = pager->viewport()->rect().center();
        // The sign flips because the pages follow the hand: moving left brings the next one in.
        // With a width of 360, a share of 0.5 becomes -180 and a share of -0.2 becomes 72.
        const QPoint by(-qRound(width * share), 0);
        if (finger)
            WindowInput::swipe(pager->viewport(), from, by, steps);
        else
            WindowInput::drag(pager->viewport(), from, by, steps);
        // A stroke that springs back settles as well and reports the page it started from, so all
        // rows wait for exactly one signal.
        QTRY_COMPARE_WITH_TIMEOUT((QZ_Timing::advance(20), settled.size()), 1, QZTest::kEventMsecs);
        QCOMPARE(settled.first().first().toInt(), page);
        QCOMPARE(pager->horizontalScrollBar()->value(), page * width);
        QCOMPARE(home()->mCurWearIndex(), page);
        QCOMPARE(home()->mIconScrollview()->selectedButton(), f.tabs().at(page));
        QCOMPARE(home()->mDeviceNameLabel()->text(), name);
        // The stroke begins in the middle of the page, where it may land on a function button; its
        // release must not count as a tap.
        QVERIFY(f.opened.isEmpty());
    }

    // A sideways wheel notch and the arrow keys turn one page each.
    void aWheelNotchOrAnArrowKeyTurnsOnePage()
    {
        HomeTabFixture::logIn(HomeTabFixture::demoWatches());
        f.show();
        QZ_PagedScrollArea *pager = home()->mShortcutScrollview();
        const int width = pager->viewport()->width();
        // The count has to rise by one for each input, to 1, 2 and 3, which shows that no input
        // turns two pages.
        QSignalSpy settled(pager, &QZ_PagedScrollArea::pageSettled);
        WindowInput::wheel(pager->viewport(), QPoint(-QZ_PagedScrollArea::kWheelNotch, 0));
        QTRY_COMPARE_WITH_TIMEOUT((QZ_Timing::advance(20), settled.size()), 1, QZTest::kEventMsecs);
        QCOMPARE(home()->mCurWearIndex(), 1);
        QCOMPARE(pager->horizontalScrollBar()->value(), width);
        // Keys sent to the window go to the widget with the focus, so the pager has to hold it
        // before the arrow keys can turn pages.
        pager->setFocus();
        QTest::keyClick(f.window->windowHandle(), Qt::Key_Right);
        QTRY_COMPARE_WITH_TIMEOUT((QZ_Timing::advance(20), settled.size()), 2, QZTest::kEventMsecs);
        QCOMPARE(home()->mCurWearIndex(), 2);
        QCOMPARE(home()->mDeviceNameLabel()->text(), "小刚");
        QTest::keyClick(f.window->windowHandle(), Qt::Key_Left);
        QTRY_COMPARE_WITH_TIMEOUT((QZ_Timing::advance(20), settled.size()), 3, QZTest::kEventMsecs);
        QCOMPARE(home()->mCurWearIndex(), 1);
        QCOMPARE(pager->horizontalScrollBar()->value(), width);
    }

    void deviceUpdate()
    {
        // This watch is put in front of the list below, which shifts the others by one and tells
        // "same watch" apart from "same index".
        const QVariantMap extra = HomeTabFixture::watch("861000000000004", "vq71", 14, "小亮");
        HomeTabFixture::logIn(HomeTabFixture::demoWatches());
        f.show();
        f.tabs().at(1)->click();
        // An addition keeps the current watch where it went.
        QZ_GlobalData::shareQZData()->saveNewDeviceArray(QVariantList{extra} + HomeTabFixture::demoWatches());
        changed(QZ_DeviceChanged::What::Added);
        // Four watches plus the second family and the story toy.
        QCOMPARE(f.tabs().size(), 6);
        // The current watch was at index 1 and now stands at 2. Keeping the number instead of the
        // watch would have selected its neighbour.
        QCOMPARE(home()->mCurWearIndex(), 2);
        QCOMPARE(home()->mDeviceNameLabel()->text(), "小红");
        QCOMPARE(home()->mIconScrollview()->selectedButton(), f.tabs().at(2));
        // Settings of another watch change nothing; of the current one they refresh its grid.
        QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr(HomeTabFixture::kP3708, {QVariantMap{{"key", "beltSwh"}, {"value", "1"}}});
        // Both watches have new settings stored before either is announced. After the first notice
        // page 2 still shows the old picture although its data has changed: a notice for a watch
        // that is not current refreshes no grid, not even the current one.
        QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr(HomeTabFixture::kVq71, {QVariantMap{{"key", "beltSwh"}, {"value", "1"}}});
        changed(QZ_DeviceChanged::What::Settings, HomeTabFixture::kVq71);
        QCOMPARE(grid(1)->buttonForId(10)->currentImageName(), "qzicon_drop_u.png");
        QCOMPARE(grid(2)->buttonForId(10)->currentImageName(), "qzicon_drop_u.png");
        changed(QZ_DeviceChanged::What::Settings, HomeTabFixture::kP3708);
        // Now the notice names the current watch, and its grid alone takes the new picture; page 1
        // keeps the old one.
        QCOMPARE(grid(2)->buttonForId(10)->currentImageName(), "qzicon_drop_n.png");
        QCOMPARE(grid(1)->buttonForId(10)->currentImageName(), "qzicon_drop_u.png");
        // A shortcut change rebuilds the pages and keeps the current one.
        QScrollArea *before = home()->mShortcutViewArr().at(2);
        changed(QZ_DeviceChanged::What::Shortcut);
        // The old pointer is merely compared and never followed, as the rebuild may have deleted
        // that page.
        QVERIFY(home()->mShortcutViewArr().at(2) != before);
        // No virtual time has passed since the notice, so the rebuilt pager has to stand on the
        // current page at once, without a slide from page 0.
        QCOMPARE(home()->mShortcutScrollview()->horizontalScrollBar()->value(), 2 * home()->width());
        // A deletion of the current watch falls back to entry 0.
        QZ_GlobalData::shareQZData()->saveNewDeviceArray({extra});
        // The current watch is no longer in the stored list, so there is nothing to follow and
        // index 0 takes over. One watch and the two other entries make three tabs.
        changed(QZ_DeviceChanged::What::Deleted);
        QCOMPARE(home()->mCurWearIndex(), 0);
        QCOMPARE(home()->mDeviceNameLabel()->text(), "小亮");
        QCOMPARE(f.tabs().size(), 3);
    }

    void loggedOutGridTapShowsTheLogin()
    {
        f.show();
        // The placeholder page has a grid like a watch's page, but while logged out its buttons
        // lead to the login and not to their function.
        grid(0)->buttonForId(6)->click();
        QCOMPARE(f.openedNames(), QStringList{"login"});
    }

    void gridTapOpensTheFunctionForTheCurrentWatch()
    {
        HomeTabFixture::logIn(HomeTabFixture::demoWatches());
        f.show();
        f.tabs().at(1)->click();
        grid(1)->buttonForId(6)->click();
        QCOMPARE(f.openedNames(), QStringList{"function 6"});
        // The function is given the imei of the watch whose tab is current, here the second, and
        // not that of the first in the list.
        QCOMPARE(f.opened.last()->args.value("imei").toString(), HomeTabFixture::kP3708);
    }

    void addTypeAndProfile_data()
    {
        // The index of the alert button pressed: 0 cancels, 1 adds a watch, 2 adds a second-family
        // device.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("scanAdd");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("cancel") << 0 << false << QStringList{};
        QTest::newRow("a watch") << 1 << false << QStringList{"function 1"};
        QTest::newRow("a second-family device") << 2 << true << QStringList{"function 1"};
    }

    void addTypeAndProfile()
    {
        QFETCH(int, answer);
        QFETCH(bool, scanAdd);
        QFETCH(QStringList, opened);
        HomeTabFixture::logIn(HomeTabFixture::demoWatches());
        f.show();
        // Starts out true, so that the rows expecting false prove that it is cleared and not
        // merely left alone. Both kinds of device open function 1; this flag is what tells them
        // apart.
        f.family.scanAdd = true;
        home()->addDeviceAction();
        QVERIFY(QZTestWorld::notifier().pressAlertButton(answer));
        QCOMPARE(f.family.scanAdd, scanAdd);
        QCOMPARE(f.openedNames(), opened);
    }

    void portraitOpensByEntry()
    {
        f.show();
        home()->checkOneWatchInfoAction(); // logged out: nothing
        QVERIFY(f.opened.isEmpty());
        f.family.devices = {QVariantMap{{"imei", "869000000000001"}, {"wearName", "飞飞"}, {"relationshipEnable", 1}}};
        HomeTabFixture::logIn(HomeTabFixture::demoWatches());
        // The tab was built while logged out. The notice makes it build its entries anew: three
        // watches at 0 to 2, the second-family device at 3 and the story toy at 4.
        changed(QZ_DeviceChanged::What::Added);
        home()->checkOneWatchInfoAction();
        f.tabs().at(3)->click();
        home()->checkOneWatchInfoAction();
        f.tabs().at(4)->click();
        home()->checkOneWatchInfoAction(); // the story toy: nothing
        // Four calls have been made by now and two pages opened; the logged-out tab and the story
        // toy added nothing.
        QCOMPARE(f.openedNames(), (QStringList{"function 17", "QZ_RX27EditViewController"}));
        QCOMPARE(f.opened.first()->args.value("imei").toString(), HomeTabFixture::kVq71);
        // The edit page receives the device's whole record, where the watch's page above receives
        // just an imei.
        QCOMPARE(f.opened.last()->args.value("device").toMap().value("wearName").toString(), "飞飞");
        QVERIFY(f.opened.last()->hidesBottomBarWhenPushed());
    }

    void completeProfilePrompt()
    {
        HomeTabFixture::logIn(HomeTabFixture::demoWatches());
        f.show();
        // The state decides before anything is shown: a value other than kBindWatchState raises no
        // alert.
        offer(10002); // another flow: no prompt
        QVERIFY(alerts().isEmpty());
        // After a bind: the newest watch becomes current and its profile opens.
        offer(QZLib::kBindWatchState);
        QCOMPARE(alerts().last().title, "完善资料");
        QCOMPARE(alerts().last().text, "完善宝贝资料,可以使用更多功能哟!");
        // Button 1 agrees, button 0 cancels. The jump to index 2 is checked after the answer,
        // together with the profile it opens.
        QVERIFY(QZTestWorld::notifier().pressAlertButton(1));
        QCOMPARE(home()->mCurWearIndex(), 2);
        QCOMPARE(f.openedNames(), QStringList{"function 17"});
        QCOMPARE(f.opened.last()->args.value("imei").toString(), HomeTabFixture::kVq18w);
        // With a message: the current watch's profile, and "取消" does nothing.
        f.tabs().at(1)->click();
        offer(QZLib::kBindWatchState, "未设置手表的电话号码");
        QCOMPARE(alerts().last().text, "未设置手表的电话号码");
        QVERIFY(QZTestWorld::notifier().pressAlertButton(0));
        // Still the one page from the first prompt, so cancelling opened nothing.
        QCOMPARE(f.opened.size(), 1);
        // "完善资料" opens the profile of the watch shown, the newest one staying where it is.
        offer(QZLib::kBindWatchState, "未设置手表的电话号码");
        QCOMPARE(alerts().last().buttons, (QStringList{"取消", "完善资料"}));
        QVERIFY(QZTestWorld::notifier().pressAlertButton(1));
        QCOMPARE(f.openedNames(), (QStringList{"function 17", "function 17"}));
        QCOMPARE(f.opened.last()->args.value("imei").toString(), HomeTabFixture::kP3708);
        // The difference between the two forms of the prompt: without a message the answer moved
        // the tab to another watch, with one it leaves index 1 where it is.
        QCOMPARE(home()->mCurWearIndex(), 1);
    }

    void logoutReturnsToPlaceholdersAndTheLogin()
    {
        HomeTabFixture::logIn(HomeTabFixture::demoWatches());
        f.show();
        // The flag is cleared before the notice goes out, because the tab rebuilds its entries
        // from it on hearing the notice.
        QZ_GlobalData::shareQZData()->setMLoginSuccess(false);
        QZ_SessionNotices::publish(QZ_LogoutDone{});
        QCOMPARE(normalIcons().first(), "qzmain_watch4_g.png");
        QCOMPARE(f.tabs().size(), 3);
        QCOMPARE(home()->rightBarItems().size(), 1);
        // The login opens as part of the logout itself; no tap is made here.
        QCOMPARE(f.openedNames(), QStringList{"login"});
    }

    // A refused login offers the login again, in the light blue of the bar; a good one removes it.
    void loginReplyAndWishes()
    {
        HomeTabFixture::logIn(HomeTabFixture::demoWatches());
        f.show();
        QVERIFY(home()->rightBarItems().isEmpty());
        reply({{"cmd", "ARE"}, {"para", QVariantMap{{"status", "E101"}}}});
        QCOMPARE(home()->rightBarItems().size(), 1);
        QWidget *item = home()->rightBarItems().first();
        // The bar item may be the button itself or a widget that holds it, and both are accepted.
        auto *login = qobject_cast<QPushButton *>(item) ? qobject_cast<QPushButton *>(item) : item->findChild<QPushButton *>();
        QVERIFY(login->styleSheet().contains("#0994ff"));
        reply({{"cmd", "ARE"}, {"para", QVariantMap{{"status", "0"}}}});
        QVERIFY(home()->rightBarItems().isEmpty());
        // A wish lights the "more" dot of the current watch only.
        QZ_GlobalData::shareQZData()->addOnePushListWithImei(
            {{"list", QVariantList{QVariantMap{{"imei", HomeTabFixture::kP3708}, {"id", 5}}}}}, HomeTabFixture::kP3708);
        // The wish is stored first and then announced. The first watch is current at this point,
        // so the second watch's page must not light its dot.
        reply({{"cmd", "P_WISHES"}, {"imei", HomeTabFixture::kP3708}});
        QVERIFY(!grid(1)->mRedForMoreView()->isVisibleTo(grid(1)));
        f.tabs().at(1)->click();
        reply({{"cmd", "P_WISHES"}, {"imei", HomeTabFixture::kP3708}});
        // isVisibleTo() asks whether the dot would show once its grid does, so the answer does not
        // depend on the page having already slid into view.
        QVERIFY(grid(1)->mRedForMoreView()->isVisibleTo(grid(1)));
        QCOMPARE(QZ_AnalyticsService::shared().pageViews().first(), "begin H");
    }

    void guideShowsOncePerVersion()
    {
        HomeTabFixture::forgetGuide();
        f.show();
        // Held in a QPointer because the guide may be deleted when it closes. The check after the
        // second tap accepts a deleted guide as well as a hidden one.
        QPointer<QZ_HomeGuideView> guide = home()->mGuideView();
        QVERIFY(guide && guide->isVisible());
        // The guide covers the whole window and not just the tab. The childAt() check below adds
        // that it lies on top, so that taps reach it first.
        QCOMPARE(guide->geometry(), f.window->rect());
        QTRY_COMPARE(f.window->childAt(f.window->rect().center()), static_cast<QWidget *>(guide.data()));
        // The first tap moves on to the next picture, the second closes the guide.
        WindowInput::tap(guide);
        QCOMPARE(guide->mGuideStep(), int(QZ_HomeGuideView::CheckPicture));
        QVERIFY(guide->isVisible());
        WindowInput::tap(guide);
        QVERIFY(!guide || !guide->isVisible());
        // Ends the first run by hand to show the tab a second time within one test; cleanup()
        // calls tearDown() once more afterwards.
        f.tearDown();
        QVERIFY(QZ_Preferences::standard().boolValue("qz_everLaunchedMain"));
        // A fresh window takes the place of the first and has to be made the key window before the
        // tab is shown. The stored preference is left alone, and it is what keeps the guide away
        // this time.
        f.window = std::make_unique<QWidget>();
        QZ_KeyWindow::setWindow(f.window.get());
        f.window->show();
        f.show();
        QVERIFY(!home()->mGuideView());
    }

    void guideNeverInOverseaEditions()
    {
        QZ_SystemConfig::shareSystemConfig()->setVersionType(QZ_SystemConfig::kEditionOversea);
        // Without this, a guide already marked as seen would stay away in any edition and the
        // check would prove nothing.
        HomeTabFixture::forgetGuide();
        f.show();
        QVERIFY(!home()->mGuideView());
    }
};

// Comes after the class, as does the moc output below, which Q_OBJECT in a .cpp file requires.
QZ_TEST_REGISTER(TstHomeTab)
#include "tst_hometab.moc"
