// The guide story list, driven through its window against the simulator's story server and audio
// host on a virtual clock: the album's header, which scrolls away with the rows; rows that show
// waiting, playing and stopped as taps play, pause and switch stories; fresh addresses for stale or
// empty ones; the link check from the third play; and the next page after the last story held.

#include "QZTest.h"

#include "../link/stream/StreamPlayerDoubles.h"
#include "BTGVMatchPlayer.h"
#include "BTMachineCGCell.h"
#include "BTMachineDownloadManager.h"
#include "BTMachineGuideCGViewController.h"
#include "BTWindowHelper.h"
#include "DevServerCertificates.h"
#include "DevServerStoryContent.h"
#include "DevServerStoryService.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationBar.h"
#include "QZ_NotificationCenter.h"
#include "QZ_RecycledRowList.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_StoryScreens.h"
#include "QZ_Timing.h"
#include "SGetCGStorysReq.h"
#include "SSingleMachineStoryRequest.h"
#include "SimulatorDeployment.h"
#include "StoryScreenWorld.h"
#include "UniAttribute.h"
#include "WindowInput.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QScroller>
#include <QTemporaryDir>

namespace {
constexpr qint64 kDay = 86400;

BTGuideAlbumData album(qint64 id = 101)
{
    BTGuideAlbumData data;
    data.uID = id;
    data.strName = QStringLiteral("早睡早起");
    data.strInfo = QStringLiteral("每天按时睡觉，\\n早上起床精神好。");
    data.uColor = 0x3A7FC2;
    return data;
}

using Screen = BTMachineGuideCGViewController;
} // namespace

class TestGuideStoryList : public QObject {
    Q_OBJECT
    StoryScreenWorld w;
    QTemporaryDir mDir;
    std::unique_ptr<DevServerStoryService> mStory;
    std::unique_ptr<DevServerStoryContent> mContent;
    VirtualStreamAudio mAudio;
    SteppingPlayerDriver *mDriver = nullptr; // the newest player's
    QList<QPointer<BTGVMatchPlayer>> mPlayers;

    // The screen by its name, as the guide opens it, on players stepped on virtual time.
    Screen *open(const BTGuideAlbumData &data = album())
    {
        QZ_BaseViewController *made = QZ_ScreenFactoryTable::shared().createNamedScreen(
            Screen::kScreenName, {{Screen::kGuideDataArgument, QVariant::fromValue(data)}});
        auto *screen = qobject_cast<Screen *>(made);
        if (!screen)
            return nullptr;
        w.push(screen);
        screen->mpm()->setPlayerFactory([this] {
            auto stepping = std::make_unique<SteppingPlayerDriver>(mAudio);
            mDriver = stepping.get();
            mPlayers.append(new BTGVMatchPlayer(nullptr, std::move(stepping), &mAudio));
            return mPlayers.last().data();
        });
        return screen;
    }
    Screen *openWithStories(const BTGuideAlbumData &data = album())
    {
        Screen *screen = open(data);
        if (screen && !QTest::qWaitFor([&] { return screen->tableView()->rowCount() > 0; }, QZTest::kEventMsecs))
            return nullptr;
        return screen;
    }
    void tapRow(Screen *screen, int row)
    {
        screen->tableView()->scrollToRow(screen->tableRowOf(row));
        WindowInput::tap(screen->cellAt(row));
    }
    static int topInWindow(QWidget *widget) { return widget->mapTo(widget->window(), QPoint(0, 0)).y(); }
    static QString mark(Screen *screen, int row)
    {
        BTMachineCGCell *cell = screen->cellAt(row);
        return cell ? cell->playImageName() : QString();
    }
    // Lets the newest player run until the condition holds.
    bool play(const std::function<bool()> &condition)
    {
        return QTest::qWaitFor([&] {
            if (mDriver && !mPlayers.isEmpty() && mPlayers.last())
                mDriver->advance(20);
            return condition();
        }, QZTest::kEventMsecs);
    }
    int refreshCalls() const
    {
        return int(std::count_if(mStory->received().begin(), mStory->received().end(),
                                 [](const auto &call) { return call.function == "getSingleMachineStory"; }));
    }
    static QWidget *refreshOverlay() { return BTWindowHelper::viewWithTag(Screen::kRefreshOverlayTag); }

private slots:
    void init()
    {
        w.setUp();
        w.route.routeTo({}); // no toy: nothing connects by itself
        QZ_StoryScreens::registerScreens();
        BTDataManager::shareInstance().guideStoriesList().clear();
        BTMachineDownloadManager::shared()->setUGuidePlayCount(0);
        mStory = std::make_unique<DevServerStoryService>();
        mContent = std::make_unique<DevServerStoryContent>();
        QVERIFY(mStory->start() && mContent->start());
        const QString content = QStringLiteral("https://127.0.0.1:%1").arg(mContent->port());
        mStory->guides().setHosts(content, content);
        QVERIFY(QZ_DeploymentConfig::shared().loadFile(SimulatorDeployment::write(
            mDir.path(), DevServerCertificates::shared(), QStringLiteral("127.0.0.1:9"),
            {{QStringLiteral("ST"), QStringLiteral("127.0.0.1:%1").arg(mStory->port())}})));
        mPlayers.clear();
        mDriver = nullptr;
    }
    void cleanup()
    {
        w.tearDown();
        for (const QPointer<BTGVMatchPlayer> &player : mPlayers)
            delete player.data();
        mContent.reset();
        mStory.reset();
    }

    void timeFormatted_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << qint64(0) << QStringLiteral("时长00:00");
        QTest::newRow("two minutes five") << qint64(125) << QStringLiteral("时长02:05");
        QTest::newRow("just under the hour") << qint64(3599) << QStringLiteral("时长59:59");
        QTest::newRow("an hour or more keeps its hours") << qint64(3725) << QStringLiteral("时长01:02:05");
    }
    void timeFormatted()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(BTMachineCGCell::timeFormatted(seconds), text);
    }

    void albumColour_data()
    {
        QTest::addColumn<qint64>("uColor");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("3A7FC2") << qint64(0x3A7FC2) << QColor(58, 127, 194);
        QTest::newRow("black") << qint64(0) << QColor(0, 0, 0);
        QTest::newRow("above 0xFFFFFF: its low 24 bits") << qint64(0x7F3A7FC2) << QColor(58, 127, 194);
        QTest::newRow("negative: its low 24 bits") << qint64(-1) << QColor(255, 255, 255);
    }
    void albumColour()
    {
        QFETCH(qint64, uColor);
        QFETCH(QColor, colour);
        QCOMPARE(Screen::albumColor(uColor), colour);
    }

    void converData_data()
    {
        QTest::addColumn<QString>("lstory");
        QTest::addColumn<QString>("hstory");
        QTest::addColumn<QString>("played");
        QTest::newRow("the second resource") << "https://h/1-low.mp3" << "https://h/1-high.mp3" << "https://h/1-high.mp3";
        QTest::newRow("no second: the first") << "https://h/1-low.mp3" << "" << "https://h/1-low.mp3";
    }
    void converData()
    {
        QFETCH(QString, lstory);
        QFETCH(QString, hstory);
        QFETCH(QString, played);
        BTMaSStory story;
        story.uID = 7;
        story.lstory = lstory;
        story.hstory = hstory;
        const BTNetAudioData audio = Screen::converData(story);
        QCOMPARE(audio.audioUrl, played);
        QCOMPARE(audio.audioId, qint64(7));
        QCOMPARE(audio.audioType, qint32(BTNetAudioData::MatchAudio));
    }

    // The header in the album's colour with its introduction, the bar in that colour at 0.8,
    // and one row per story with its name and length.
    void theAlbumsHeaderAndRows()
    {
        Screen *screen = openWithStories();
        QVERIFY(screen);
        QCOMPARE(screen->itemArray().size(), 3);
        QWidget *header = screen->headerView();
        QVERIFY(header && header->isVisible());
        QCOMPARE(header->grab().toImage().pixelColor(header->width() - 2, header->height() - 2), QColor(58, 127, 194));
        auto *info = header->findChild<QLabel *>(QStringLiteral("BTGuideHeaderInfo"));
        QCOMPARE(info->text(), QStringLiteral("每天按时睡觉，\n早上起床精神好。"));
        // The stories begin below the header.
        QTRY_COMPARE(topInWindow(screen->cellAt(0)), topInWindow(header) + header->height());
        QCOMPARE(screen->cellAt(0)->height(), 60);
        // The header is no story: a tap on it plays nothing.
        WindowInput::tap(header);
        QVERIFY(mPlayers.isEmpty());

        BTMachineCGCell *cell = screen->cellAt(2);
        QVERIFY(cell->titleLabel()->geometry().right() < cell->infoLabel()->geometry().left());
        QCOMPARE(cell->titleLabel()->text(), QStringLiteral("公鸡喔喔叫"));
        QCOMPARE(cell->infoLabel()->text(), QStringLiteral("时长02:46"));
        QCOMPARE(cell->playImageName(), QStringLiteral("guide_play_pause.png"));
        QCOMPARE(cell->audioState(), 0);
        // Grey rows with a line under each, as the list shows them.
        QWidget *viewport = screen->tableView()->viewport();
        const QImage row = viewport->grab(QRect(cell->mapTo(viewport, QPoint(0, 0)), cell->size())).toImage();
        QCOMPARE(row.pixelColor(4, 4), QColor(244, 244, 244));
        QCOMPARE(row.pixelColor(4, row.height() - 1), QColor(221, 218, 213));

        QZ_NavigationBar *bar = w.navigation->navigationBar();
        const QImage shot = bar->grab().toImage();
        const QColor seen = shot.pixelColor(shot.width() - 3, shot.height() / 2);
        // The colour at 0.8 over the bar's own.
        QVERIFY2(qAbs(seen.red() - 58) < 50 && qAbs(seen.green() - 127) < 30 && qAbs(seen.blue() - 194) < 20,
                 qPrintable(seen.name()));
    }

    // The header heads the list and is part of what scrolls: moved up by hand, the list takes it
    // up out of sight with the rows, as a phone's table header goes; the way there plays nothing.
    void theHeaderScrollsAwayWithTheRows_data()
    {
        QTest::addColumn<QString>("hand");
        QTest::newRow("mouse drag") << "mouse";
        QTest::newRow("finger swipe") << "finger";
        QTest::newRow("wheel") << "wheel";
    }
    void theHeaderScrollsAwayWithTheRows()
    {
        QFETCH(QString, hand);
        Screen *screen = openWithStories(album(102)); // 20 stories, longer than the window
        QVERIFY(screen);
        QWidget *header = screen->headerView();
        QWidget *viewport = screen->tableView()->viewport();
        const int listTop = topInWindow(viewport);
        QCOMPARE(topInWindow(header), listTop);
        QTRY_COMPARE(topInWindow(screen->cellAt(0)), listTop + header->height());

        const QPoint from(viewport->width() / 2, viewport->height() * 3 / 4);
        const QPoint by(0, -viewport->height() / 2);
        if (hand == "mouse")
            WindowInput::drag(viewport, from, by);
        else if (hand == "finger")
            WindowInput::swipe(viewport, from, by);
        else
            WindowInput::wheel(viewport, QPoint(0, -120 * 3));
        const QScroller *scroller = QScroller::scroller(viewport);
        QTRY_VERIFY((QZ_Timing::advance(50), scroller->state() == QScroller::Inactive));

        // The header's row went up out of sight with the rows, and the first row in sight stands
        // where the moved content puts it.
        QZ_RecycledRowList *list = screen->tableView();
        const int scrolled = list->verticalScrollBar()->value();
        QVERIFY2(scrolled >= header->height(), qPrintable(QString::number(scrolled)));
        QVERIFY(!header->isVisible());
        const int firstInSight = list->rowAt(0);
        QVERIFY(firstInSight >= 1);
        QCOMPARE(topInWindow(list->cellForRow(firstInSight)) - listTop,
                 header->height() + (firstInSight - 1) * BTMachineCGCell::rowHeight() - scrolled);
        QVERIFY(mPlayers.isEmpty());
    }

    // A tap plays (waiting, then playing), the playing row's tap pauses it, another row switches.
    void tapsPlayPauseAndSwitch()
    {
        // With the toy there, no link dialog comes between the taps.
        w.route.routeTo(QStringLiteral("VedeVeve"));
        StoryScreenWorld::connectToy();
        Screen *screen = openWithStories();
        QVERIFY(screen);
        tapRow(screen, 1);
        QCOMPARE(screen->cellAt(1)->audioState(), 1);
        QCOMPARE(mark(screen, 1), QStringLiteral("guide_play_play.png"));
        QVERIFY(play([&] { return screen->cellAt(1)->audioState() == 2; }));
        QCOMPARE(mAudio.sessions.size(), 1);
        // Once the story is all in, a tap on its row pauses it (during an underrun it resumes).
        QVERIFY(play([&] { return mPlayers.last()->isFinishLoading() && mPlayers.last()->isPlaying(); }));

        tapRow(screen, 1);
        QCOMPARE(screen->cellAt(1)->audioState(), 4);
        QCOMPARE(mark(screen, 1), QStringLiteral("guide_play_pause.png"));
        tapRow(screen, 1);
        QVERIFY(play([&] { return screen->cellAt(1)->audioState() == 2; }));

        tapRow(screen, 2);
        QCOMPARE(screen->cellAt(1)->audioState(), 4);
        QCOMPARE(screen->cellAt(2)->audioState(), 1);
        QVERIFY(play([&] { return screen->cellAt(2)->audioState() == 2; }));
        QCOMPARE(screen->cellAt(1)->audioState(), 4);
        QCOMPARE(screen->mpm()->playerIndex(), 2);
        // Both stories came from the audio host, as their second resources.
        QCOMPARE(mContent->audioRanges().size(), 2);
        QVERIFY(mContent->requested().contains("/ReroZoduPicAudio/guide/audio/10102-high.mp3"));
        QVERIFY(mContent->requested().contains("/ReroZoduPicAudio/guide/audio/10103-high.mp3"));
    }

    // Addresses 15 days old are fetched afresh first, behind an overlay that leaves the bar usable.
    void staleAddressesAreRefreshedFirst_data()
    {
        QTest::addColumn<qint64>("age");
        QTest::addColumn<bool>("refreshes");
        QTest::newRow("14 days 23 hours: plays at once") << qint64(15 * kDay - 3600) << false;
        QTest::newRow("15 days: refreshed first") << qint64(15 * kDay) << true;
        QTest::newRow("a month") << qint64(30 * kDay) << true;
    }
    void staleAddressesAreRefreshedFirst()
    {
        QFETCH(qint64, age);
        QFETCH(bool, refreshes);
        Screen *screen = openWithStories();
        QVERIFY(screen);
        QZ_Clock::advance(age * 1000);
        tapRow(screen, 2);
        if (!refreshes) {
            QCOMPARE(screen->cellAt(2)->audioState(), 1);
            QVERIFY(!refreshOverlay());
            QCOMPARE(refreshCalls(), 0);
            return;
        }
        QVERIFY(refreshOverlay() && refreshOverlay()->isVisible());
        QCOMPARE(screen->playIndex(), 2);
        QCOMPARE(screen->cellAt(2)->audioState(), 0);
        // The overlay lies below the bar.
        QVERIFY(refreshOverlay()->geometry().top() >= w.navigation->navigationBar()->geometry().bottom());
        QTRY_VERIFY(!refreshOverlay());
        QCOMPARE(refreshCalls(), 1);
        const auto asked = UniAttribute::objectWithAttributeData<SSingleMachineStoryRequest>(mStory->received().last().request);
        QCOMPARE(qint64(asked->uStoryID), qint64(10103));
        QCOMPARE(screen->cellAt(2)->audioState(), 1);
        QCOMPARE(screen->mpm()->playerIndex(), 2);
        QVERIFY(play([&] { return screen->cellAt(2)->audioState() == 2; }));
        // Fresh now: the next tap pauses without asking again, and the cache holds the same.
        tapRow(screen, 2);
        QCOMPARE(refreshCalls(), 1);
        QCOMPARE(screen->cellAt(2)->audioState(), 4);
        const auto cached = BTDataManager::shareInstance().guideStoriesList().value("101");
        QCOMPARE(cached->result().at(2).storyUpdateTime, QZ_Clock::currentMSecsSinceEpoch() / 1000);
    }

    // Leaving while a refresh runs drops it and its overlay.
    void backDuringARefreshCancelsIt()
    {
        Screen *screen = openWithStories();
        QVERIFY(screen);
        mStory->setFault(DevServerStoryService::Fault::Stall);
        QZ_Clock::advance(16 * kDay * 1000);
        tapRow(screen, 0);
        QVERIFY(refreshOverlay());
        QPointer<Screen> alive(screen);
        QPushButton *back = screen->backButton();
        QVERIFY(back && back->isVisible());
        // Nothing else lies on the bar's left: the tap reaches the white arrow, and the bar's
        // title keeps clear of it.
        QCOMPARE(w.window->childAt(WindowInput::pointOver(back)), back);
        auto *title = w.navigation->navigationBar()->findChild<QLabel *>(QStringLiteral("naviTitleLabel"));
        QVERIFY(!title->isVisible() || !title->geometry().intersects(back->geometry()));
        WindowInput::tap(back);
        QTRY_VERIFY(!refreshOverlay());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(!alive);
        QVERIFY(mPlayers.isEmpty());
    }

    // The first two plays of the process skip the link check; the third shows the not-found
    // dialog while the story plays.
    void theThirdPlayChecksTheLink()
    {
        Screen *screen = openWithStories();
        QVERIFY(screen);
        tapRow(screen, 1);
        tapRow(screen, 2);
        QVERIFY(w.dialogs("BTNoFindDialog").isEmpty());
        QCOMPARE(BTMachineDownloadManager::shared()->uGuidePlayCount(), 2);
        tapRow(screen, 1);
        QTRY_COMPARE(w.dialogs("BTNoFindDialog").size(), 1);
        QCOMPARE(screen->mpm()->playerIndex(), 1);
        QVERIFY(play([&] { return screen->cellAt(1)->audioState() == 2; }));
    }

    // A story whose download gives no audio has its addresses fetched afresh once per list.
    void anEmptyAddressIsRefreshedOnce()
    {
        auto entry = std::make_shared<BTStoryListInfo>();
        BTMaSStory story;
        story.uID = 10102;
        story.strName = QStringLiteral("月亮姐姐的晚安歌");
        story.uSeconds = 203;
        story.storyUpdateTime = QZ_Clock::currentMSecsSinceEpoch() / 1000;
        entry->setResult({story});
        entry->countInNet = 1;
        BTDataManager::shareInstance().guideStoriesList().insert("101", entry);
        Screen *screen = openWithStories();
        QVERIFY(screen);
        tapRow(screen, 0);
        QTRY_COMPARE(refreshCalls(), 1);
        QTRY_VERIFY(!refreshOverlay());
        QVERIFY(screen->stories().at(0).isUrlChecked);
        QVERIFY(screen->stories().at(0).hstory.endsWith("/10102-high.mp3"));
        QVERIFY(play([&] { return screen->cellAt(0)->audioState() == 2; }));
        QCOMPARE(mPlayers.size(), 2);
        // Another empty answer for it asks nothing more.
        QZ_NotificationCenter::defaultCenter()->postNotification(BTGVMatchPlayer::kAudioUrlInvalidate,
                                                                 {{BTGVMatchPlayer::kAudioIdKey, 10102}});
        QVERIFY(!refreshOverlay());
        QCOMPARE(refreshCalls(), 1);
    }

    // With 20 stories held of more, the footer pulled asks for the page after the 20th.
    void theFooterAsksAfterTheLastStoryHeld()
    {
        auto entry = std::make_shared<BTStoryListInfo>();
        QList<BTMaSStory> held;
        for (int i = 1; i <= 20; ++i) {
            BTMaSStory story;
            story.uID = 201000 + i;
            story.strName = QStringLiteral("专心小达人 第%1集").arg(i);
            story.storyUpdateTime = QZ_Clock::currentMSecsSinceEpoch() / 1000;
            held.append(story);
        }
        entry->setResult(held);
        entry->countInNet = 130;
        BTDataManager::shareInstance().guideStoriesList().insert("201", entry);
        Screen *screen = openWithStories(album(201));
        QVERIFY(screen);
        QCOMPARE(screen->itemArray().size(), 20);
        QVERIFY(screen->loadMoreFooterView());
        QCOMPARE(screen->tableView()->rowCount(), 1 + 20 + 1); // the header's row, the footer's room
        QVERIFY(mStory->received().isEmpty());

        QWidget *viewport = screen->tableView()->viewport();
        QScrollBar *bar = screen->tableView()->verticalScrollBar();
        bar->setValue(bar->maximum());
        QWindow *window = viewport->window()->windowHandle();
        const QPoint start = WindowInput::pointOver(viewport);
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        // The list follows the hand on the animation clock.
        for (int i = 1; i <= 12; ++i) {
            QTest::mouseMove(window, start - QPoint(0, 40 * i));
            QZ_Timing::advance(20);
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, start - QPoint(0, 480));
        QScroller::scroller(viewport)->stop();

        QTRY_COMPARE(mStory->received().size(), 1);
        QCOMPARE(mStory->received().at(0).function, QStringLiteral("getCGStoryList"));
        const auto asked = UniAttribute::objectWithAttributeData<SGetCGStorysReq>(mStory->received().at(0).request);
        QCOMPARE(qint64(asked->uGuideID), qint64(201));
        QCOMPARE(qint64(asked->sComm.uLastID), qint64(201020));
        QTRY_COMPARE(screen->itemArray().size(), 120);
        QVERIFY(screen->loadMoreFooterView()); // ten more to come
        // The list made anew keeps its header at its head, and the footer below the last story.
        QWidget *header = screen->headerView();
        screen->tableView()->scrollToRow(0);
        QVERIFY(header && header->isVisible());
        QCOMPARE(screen->tableView()->cellForRow(0), header->parentWidget());
        // Only the rows in sight have a cell: a hundred and twenty stories are drawn by a screenful.
        QVERIFY2(screen->tableView()->cellCount() <= screen->tableView()->height() / 60 + 3,
                 qPrintable(QString::number(screen->tableView()->cellCount())));
        screen->tableView()->scrollToRow(screen->tableRowOf(119) + 1);
        QCOMPARE(topInWindow(screen->loadMoreFooterView()),
                 topInWindow(screen->cellAt(119)) + screen->cellAt(119)->height());
    }
};

QZ_TEST_REGISTER(TestGuideStoryList)
#include "tst_guidestorylist.moc"

