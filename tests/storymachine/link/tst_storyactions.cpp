// The story actions against the simulator's story server on a fixed clock moved by virtual time:
// when the guide is answered from the cache and when it is asked again, how pages of albums and
// stories enter the cache, one story's addresses, and where a failed call is told.

#include "QZTest.h"

#include "BTDataManager.h"
#include "BTGetCGStoryListAction.h"
#include "BTGetGuideListAction.h"
#include "BTGetSingleMachineStoryAction.h"
#include "BTSettingKeys.h"
#include "BTUserDefaults.h"
#include "DevServerStoryContent.h"
#include "QZTestWorld.h"
#include "QZ_Clock.h"
#include "QZ_Timing.h"
#include "StoryRecords.h"
#include "StoryServiceWorld.h"

namespace {
// A typical case starts an action against the server in mWorld, waits for the answer to reach an
// ActionScreen, then compares three views of it: what the screen was handed, which requests the
// server recorded and what BTDataManager holds. The cache, the stored settings and the clock are
// shared by the whole process, so init() and cleanup() rebuild them around each row. Replies need
// the event loop, so anything seen right after start() was done inside start() itself; the cache
// cases rest on that difference.
constexpr qint64 kNow = 1765800000;
constexpr qint64 kDay = 86400;
// Both content hosts are set to this in init(), so expected logo, icon and audio addresses are
// built from one prefix. The tests compare those addresses as text and do not fetch them.
const QString kContent = QStringLiteral("https://127.0.0.1:9");

// A screen's side of an action that keeps what it is handed.
struct ActionScreen {
    BTBaseActionDelegate delegate;
    QList<BTActionData> data;
    QList<BTServiceError> errors;

    // The callbacks capture this, so a screen must stay where it was built: a copy would go on
    // filling the first one's lists. With takesData false the data callback stays unset, which
    // stands for a screen that cannot take data.
    explicit ActionScreen(bool takesData = true)
    {
        if (takesData)
            delegate.onActionWithData = [this](BTBaseAction *, const BTActionData &d) { data.append(d); };
        delegate.onActionWithError = [this](BTBaseAction *, const BTServiceError &e) { errors.append(e); };
    }
    // Check data.size() first, since at() needs an existing entry. std::get throws if the action
    // answered with another type.
    std::shared_ptr<BTGuideListInfo> guide(int at = 0) const { return std::get<std::shared_ptr<BTGuideListInfo>>(data.at(at)); }
    std::shared_ptr<BTStoryListInfo> stories(int at = 0) const { return std::get<std::shared_ptr<BTStoryListInfo>>(data.at(at)); }
};

// Only the id is set, which is enough for tests that count stories or compare ids.
BTMaSStory storyWithId(qint64 id)
{
    BTMaSStory story;
    story.uID = id;
    return story;
}

QList<qint64> albumIds(const BTGuideGroup &group)
{
    QList<qint64> ids;
    for (const BTGuideAlbumData &album : group)
        ids.append(album.uID);
    return ids;
}

// Reducing the guide to nested ids lets one QCOMPARE check the grouping, the order of the groups
// and the order inside each group.
QList<QList<qint64>> groupIds(const BTGuideListInfo &list)
{
    QList<QList<qint64>> groups;
    for (const BTGuideGroup &group : list.result())
        groups.append(albumIds(group));
    return groups;
}
} // namespace

class TestStoryActions : public QObject {
    Q_OBJECT
private:
    // Made anew by init(), so each row starts with an empty request log.
    std::unique_ptr<StoryServiceWorld> mWorld;

    // Counts from init(), so after loadGuide() the starting value is 1, not 0.
    qsizetype requests() const { return mWorld->story().received().size(); }
    // The recorded bytes are decoded by function name. Anything other than getCustomGuideList is
    // read as a story list request, so call this only for those two kinds. The index counts from
    // the first request after init().
    quint32 lastIdOfRequest(int at) const
    {
        const DevServerStoryService::Received &in = mWorld->story().received().at(at);
        if (in.function == QLatin1String("getCustomGuideList"))
            return UniAttribute::objectWithAttributeData<SGetCustomGuideInfoReq>(in.request)->sComm.uLastID;
        return UniAttribute::objectWithAttributeData<SGetCGStorysReq>(in.request)->sComm.uLastID;
    }
    // The first guide page, through an action as the guide screen starts it.
    void loadGuide()
    {
        // The screen is declared before the action, so it is destroyed after it and the action's
        // delegate pointer stays valid throughout.
        ActionScreen screen;
        BTGetGuideListAction action(0, 0);
        action.setActionDelegate(&screen.delegate);
        action.start();
        // A timeout returns from this helper only: the test is marked as failed, but the calling
        // function runs on.
        QTRY_COMPARE(screen.data.size(), 1);
    }

private slots:
    // The cache singleton outlives a test, so it is dropped first; otherwise one row's guide would
    // answer the next row. The clock is fixed before any action starts because the tests compare
    // stored times with kNow exactly.
    void init()
    {
        QZTestWorld::reset();
        BTDataManager::destroyInstance();
        QZ_Clock::setFixedNow(QDateTime::fromSecsSinceEpoch(kNow));
        mWorld = std::make_unique<StoryServiceWorld>();
        mWorld->story().guides().setHosts(kContent, kContent);
        QVERIFY(mWorld->deploy());
    }
    // The server goes first and the fixed clock last, so teardown still runs under the test's own
    // time.
    void cleanup()
    {
        mWorld.reset();
        BTDataManager::destroyInstance();
        QZ_Clock::reset();
    }

    void firstGuideStartAsksAndGroupsByType()
    {
        ActionScreen screen;
        BTGetGuideListAction action(0, 0);
        action.setActionDelegate(&screen.delegate);
        action.start();
        // Checked before the event loop has run: the time is stored when the request starts, not
        // when its reply arrives.
        QCOMPARE(BTUserDefaults::integerForKey(BTSettingKeys::guideTimeouts), kNow);
        QTRY_COMPARE(screen.data.size(), 1);
        QCOMPARE(requests(), 1);
        QCOMPARE(lastIdOfRequest(0), 0u);
        QVERIFY(!action.service()); // released before the screen is told

        const std::shared_ptr<BTGuideListInfo> guide = screen.guide();
        // Compares pointers: the screen gets the very object the cache holds, so later changes to
        // the cached guide show through it.
        QCOMPARE(guide, BTDataManager::shareInstance().guideList());
        // The album of type 9, which the reply does not list, is in no group and not counted.
        QCOMPARE(groupIds(*guide), (QList<QList<qint64>>{{101, 102, 103}, {201, 202}, {301, 302}}));
        // Three, two and two listed albums make seven.
        QCOMPARE(guide->countInNet, qint64(7));
        const BTGuideAlbumData &first = guide->result().at(0).at(0);
        QCOMPARE(first.strTypeText, QStringLiteral("生活习惯"));
        QCOMPARE(guide->result().at(2).at(1).strTypeText, QStringLiteral("安全习惯"));
        QCOMPARE(first.strName, QStringLiteral("早睡早起"));
        QCOMPARE(first.strPic, kContent + "/ReroZoduPicAudio/guide/logo/101/110");
        QCOMPARE(first.strIcon, kContent + "/ReroZoduPicAudio/guide/icon/101.png");
        // The doubled backslash is meant: the text holds a backslash and an n as two characters,
        // handed on without becoming a line break.
        QCOMPARE(first.strInfo, QStringLiteral("每天按时睡觉，\\n早上起床精神好。"));
        QCOMPARE(first.uColor, qint64(0xFFB74D));
        QCOMPARE(first.eGuideType, qint64(1));
        QCOMPARE(first.uStoryCount, qint64(3));
        // This is album 201, whose 130 stories are fetched in two pages by
        // storyPagesFillOneEntry().
        QCOMPARE(guide->result().at(1).at(0).uStoryCount, qint64(130));
    }

    // "later" is in seconds after the guide was loaded and "shownCount" is what the screen says it
    // already shows. The limit is inclusive: 7 * 86400 = 604800 seconds still uses the cache,
    // 604801 asks. The last row is well within the limit, yet a count above zero asks anyway.
    void guideIsAnsweredFromTheCacheForSevenDays_data()
    {
        QTest::addColumn<qint64>("later");
        QTest::addColumn<qint64>("shownCount");
        QTest::addColumn<bool>("asks");
        QTest::newRow("a day later: the cache") << kDay << qint64(0) << false;
        QTest::newRow("exactly seven days: the cache") << 7 * kDay << qint64(0) << false;
        QTest::newRow("a second past seven days: asks") << 7 * kDay + 1 << qint64(0) << true;
        QTest::newRow("eight days later: asks") << 8 * kDay << qint64(0) << true;
        QTest::newRow("fifteen days later: asks") << 15 * kDay << qint64(0) << true;
        QTest::newRow("a day later, items shown: asks") << kDay << qint64(7) << true;
    }
    void guideIsAnsweredFromTheCacheForSevenDays()
    {
        QFETCH(qint64, later);
        QFETCH(qint64, shownCount);
        QFETCH(bool, asks);
        loadGuide();
        // The column is in seconds and advance() takes milliseconds, so one day becomes
        // 86,400,000.
        QZ_Timing::advance(later * 1000);

        ActionScreen screen;
        BTGetGuideListAction action(0, shownCount);
        action.setActionDelegate(&screen.delegate);
        action.start();
        if (!asks) {
            QCOMPARE(screen.data.size(), 1); // at once, from the cache
            // A request that must not happen cannot be waited for, so the event loop runs briefly
            // to let a wrong one reach the server before the count is read.
            QTest::qWait(50);
            QCOMPARE(requests(), 1);
            // Answering from the cache leaves the stored time alone, so the seven days run from
            // the last request and not from the last use.
            QCOMPARE(BTUserDefaults::integerForKey(BTSettingKeys::guideTimeouts), kNow);
            return;
        }
        // When the action asks, the old guide is not handed over first; the screen hears nothing
        // until the reply.
        QCOMPARE(screen.data.size(), 0);
        QTRY_COMPARE(screen.data.size(), 1);
        QCOMPARE(requests(), 2);
        QCOMPARE(BTUserDefaults::integerForKey(BTSettingKeys::guideTimeouts), kNow + later);
        // A first page stands for the whole guide: refreshed, not doubled.
        QCOMPARE(groupIds(*screen.guide()), (QList<QList<qint64>>{{101, 102, 103}, {201, 202}, {301, 302}}));
        QCOMPARE(screen.guide()->countInNet, qint64(7));
    }

    void furtherGuidePagesAppend()
    {
        // Seven albums in pages of four split the second type: the first page ends with 201 and
        // the next begins with 202.
        mWorld->story().guides().setAlbumsPerPage(4);
        loadGuide();
        const std::shared_ptr<BTGuideListInfo> guide = BTDataManager::shareInstance().guideList();
        QCOMPARE(groupIds(*guide), (QList<QList<qint64>>{{101, 102, 103}, {201}}));
        QCOMPARE(guide->countInNet, qint64(4));

        ActionScreen screen;
        // The next page is asked for by the id of the last album held, here 201. The shown count
        // of 4 is what keeps the fresh cache from answering.
        BTGetGuideListAction more(guide->result().constLast().constLast().uID, 4);
        more.setActionDelegate(&screen.delegate);
        more.start();
        QTRY_COMPARE(screen.data.size(), 1);
        QCOMPARE(lastIdOfRequest(1), 201u);
        // The page is added to the cached object in place, so a guide pointer taken earlier sees
        // the new albums too.
        QCOMPARE(screen.guide(), guide);
        // Groups are not merged across pages: 202 gets a group of its own although 201 has the
        // same type. A group's index therefore does not tell its type.
        QCOMPARE(groupIds(*guide), (QList<QList<qint64>>{{101, 102, 103}, {201}, {202}, {301, 302}}));
        QCOMPARE(guide->countInNet, qint64(4)); // as the first page set it
    }

    void storyPagesFillOneEntry()
    {
        ActionScreen screen;
        BTGetCGStoryListAction first(201, 0, 0);
        first.setActionDelegate(&screen.delegate);
        first.start();
        QTRY_COMPARE(screen.data.size(), 1);
        const std::shared_ptr<BTStoryListInfo> entry = screen.stories();
        QCOMPARE(entry, BTDataManager::shareInstance().guideStoriesList().value(QStringLiteral("201")));
        // The two counts differ until the last page is in: 100 stories are held here out of the
        // 130 the server reports.
        QCOMPARE(entry->countInDataManager(), qint64(100));
        QCOMPARE(entry->countInNet, qint64(130));

        // The hundredth story has id 201001 + 99 = 201100, which the request must carry as its
        // last id. Passing 100 as shown makes the action ask although the entry holds stories.
        BTGetCGStoryListAction second(201, entry->result().constLast().uID, 100);
        second.setActionDelegate(&screen.delegate);
        second.start();
        QTRY_COMPARE(screen.data.size(), 2);
        QCOMPARE(lastIdOfRequest(1), 201100u);
        QCOMPARE(screen.stories(1), entry);
        QCOMPARE(BTDataManager::shareInstance().guideStoriesList().size(), 1);
        QCOMPARE(entry->countInDataManager(), qint64(130));
        QCOMPARE(entry->countInNet, qint64(130));
        // Checks that the pages join without a gap, a repeat or a change of order: index 99 is
        // 201100 from the first page, index 100 is 201101 from the second.
        for (int i = 0; i < 130; ++i)
            QCOMPARE(entry->result().at(i).uID, qint64(201001 + i));
    }

    // The cache answers only if the entry holds a story and the screen shows none. An entry
    // without stories counts as no answer, so it asks just as a missing one does.
    void storyListFromTheCache_data()
    {
        QTest::addColumn<int>("cachedStories"); // -1: no entry
        QTest::addColumn<qint64>("shownCount");
        QTest::addColumn<bool>("takesData");
        QTest::addColumn<bool>("asks");
        QTest::newRow("stories held: the cache") << 1 << qint64(0) << true << false;
        QTest::newRow("stories held, no data answer: still no request") << 1 << qint64(0) << false << false;
        QTest::newRow("stories held, items shown: asks") << 1 << qint64(1) << true << true;
        QTest::newRow("empty entry: asks even when none shown") << 0 << qint64(0) << true << true;
        QTest::newRow("no entry: asks") << -1 << qint64(0) << true << true;
    }
    void storyListFromTheCache()
    {
        QFETCH(int, cachedStories);
        QFETCH(qint64, shownCount);
        QFETCH(bool, takesData);
        QFETCH(bool, asks);
        if (cachedStories >= 0) {
            auto entry = std::make_shared<BTStoryListInfo>();
            for (int i = 0; i < cachedStories; ++i)
                entry->result().append(storyWithId(101001 + i));
            // Entries are keyed by the album id as decimal text, so this must match the 102 given
            // to the action below.
            BTDataManager::shareInstance().guideStoriesList().insert(QStringLiteral("102"), entry);
        }
        ActionScreen screen(takesData);
        BTGetCGStoryListAction action(102, 0, shownCount);
        action.setActionDelegate(&screen.delegate);
        action.start();
        if (!asks) {
            // A screen without a data callback gets nothing, but the cache still counts as having
            // answered, so no request is sent in its place.
            QCOMPARE(screen.data.size(), takesData ? 1 : 0);
            QTest::qWait(50);
            QCOMPARE(requests(), 0);
            return;
        }
        QTRY_COMPARE(screen.data.size(), 1);
        QCOMPARE(requests(), 1);
        QCOMPARE(screen.stories()->countInNet, qint64(20));
        // Unlike the guide, a story reply to last id 0 is added to what is held: one cached story
        // and 20 from the server make 21. The -1 of a missing entry is raised to 0 before adding.
        QCOMPARE(screen.stories()->countInDataManager(), qint64(qMax(cachedStories, 0) + 20));
    }

    void oneStoryAndItsAddresses_data()
    {
        QTest::addColumn<qint64>("story");
        QTest::addColumn<QString>("low");
        QTest::addColumn<qint64>("lowSize");
        QTest::addColumn<QString>("high");
        QTest::addColumn<qint64>("highSize");
        const QString audio = kContent + "/ReroZoduPicAudio/guide/audio/";
        QTest::newRow("one resource: high is low") << qint64(10101) << audio + "10101.mp3" << qint64(1480000)
                                                   << audio + "10101.mp3" << qint64(1480000);
        QTest::newRow("two resources: high is the second") << qint64(10102) << audio + "10102-low.mp3" << qint64(812000)
                                                           << audio + "10102-high.mp3" << qint64(1624000);
    }
    void oneStoryAndItsAddresses()
    {
        QFETCH(qint64, story);
        QFETCH(QString, low);
        QFETCH(qint64, lowSize);
        QFETCH(QString, high);
        QFETCH(qint64, highSize);
        ActionScreen screen;
        BTGetSingleMachineStoryAction action(story);
        action.setActionDelegate(&screen.delegate);
        // Time moves between construction and start, so the update time of kNow + 5 shows that the
        // clock is read once the action runs, not when it is built.
        QZ_Timing::advance(5000);
        action.start();
        QTRY_COMPARE(screen.data.size(), 1);
        const auto request = UniAttribute::objectWithAttributeData<SSingleMachineStoryRequest>(mWorld->story().received().at(0).request);
        QCOMPARE(qint64(request->uStoryID), story);
        const BTMaSStory got = std::get<BTMaSStory>(screen.data.at(0));
        QCOMPARE(got.uID, story);
        QCOMPARE(got.lstory, low);
        QCOMPARE(got.lsize, lowSize);
        QCOMPARE(got.hstory, high);
        QCOMPARE(got.hsize, highSize);
        QCOMPARE(got.storyUpdateTime, kNow + 5);
        QVERIFY(!got.isUrlChecked);
        QCOMPARE(got.countInNet, qint64(0));
        QVERIFY(BTDataManager::shareInstance().guideStoriesList().isEmpty()); // never cached
    }

    void aFailedCallIsToldOnceAndLeavesTheCache_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<int>("target"); // 0 none, 1 with a failure function, 2 without one
        QTest::addColumn<QString>("domain");
        QTest::addColumn<int>("code");
        const QString wup = BTServiceError::kWupDomain;
        const QString service = BTServiceError::kServiceDomain;
        QTest::newRow("refused: the delegate") << QStringList{"refuse"} << 0 << service << -4;
        QTest::newRow("code 19: the delegate") << QStringList{"code", "19"} << 0 << wup << 19;
        QTest::newRow("code 19: the target's failure") << QStringList{"code", "19"} << 1 << wup << 19;
        QTest::newRow("code 19: a target without failure hears nothing") << QStringList{"code", "19"} << 2 << wup << 19;
        // Server code 7 reaches the listener as -200, while 19 passes unchanged, so a reported
        // code is not always the one the server sent.
        QTest::newRow("code 7: the delegate") << QStringList{"code", "7"} << 0 << wup << -200;
    }
    void aFailedCallIsToldOnceAndLeavesTheCache()
    {
        QFETCH(QStringList, command);
        QFETCH(int, target);
        QFETCH(QString, domain);
        QFETCH(int, code);
        // Must come before the command: the guide has to load normally so that there is a cached
        // one for the failure to leave alone.
        loadGuide();
        const std::shared_ptr<BTGuideListInfo> before = BTDataManager::shareInstance().guideList();
        const QList<QList<qint64>> groupsBefore = groupIds(*before);
        QCOMPARE(mWorld->story().execute(command).constLast(), QStringLiteral("ok"));

        ActionScreen screen;
        BTActionTarget failureTarget;
        QList<BTServiceError> targetErrors;
        if (target == 1)
            failureTarget.failedSelector = [&](BTBaseAction *, const BTServiceError &e) { targetErrors.append(e); };
        // Asks for the page after the last album, 302, with seven shown; a count of zero would be
        // answered from the fresh cache and never meet the failure.
        BTGetGuideListAction action(302, 7);
        action.setActionDelegate(&screen.delegate);
        if (target != 0)
            action.setTarget(&failureTarget);
        action.start();
        // Waits for the service to be released rather than for an error, because with target 2
        // nobody is told and there would be nothing to wait for.
        QTRY_VERIFY(!action.service());
        const QList<BTServiceError> expected{BTServiceError{domain, code}};
        // Setting a target takes the failure away from the delegate, even when that target has no
        // failure function.
        QCOMPARE(screen.errors, target == 0 ? expected : QList<BTServiceError>());
        QCOMPARE(targetErrors, target == 1 ? expected : QList<BTServiceError>());
        QVERIFY(screen.data.isEmpty());
        QCOMPARE(BTDataManager::shareInstance().guideList(), before);
        // The pointer check alone would miss a change made inside the same object, so the contents
        // are compared with a copy taken before.
        QCOMPARE(groupIds(*before), groupsBefore);
    }

    void aScreenGoneHearsNothingAndCachesNothing()
    {
        auto screen = std::make_unique<ActionScreen>();
        BTGetGuideListAction action(0, 0);
        action.setActionDelegate(&screen->delegate);
        action.start();
        // The delegate lives inside the screen, so it is gone before the event loop can deliver
        // the reply.
        screen.reset();
        QTRY_VERIFY(!action.service());
        // Losing the screen does not stop the request, but its reply is then dropped without
        // entering the cache.
        QCOMPARE(requests(), 1);
        QVERIFY(!BTDataManager::shareInstance().guideList());
    }

    void anActionGoneDropsItsCall()
    {
        ActionScreen screen;
        auto action = std::make_unique<BTGetCGStoryListAction>(101, 0, 0);
        action->setActionDelegate(&screen.delegate);
        action->start();
        // Destroyed before the event loop runs. The screen is still alive here, so its silence
        // comes from the action being gone.
        action.reset();
        QTest::qWait(200);
        QVERIFY(screen.data.isEmpty());
        QVERIFY(BTDataManager::shareInstance().guideStoriesList().isEmpty());
    }

    void aSecondStartDropsTheFirstCall()
    {
        ActionScreen screen;
        BTGetSingleMachineStoryAction action(10101);
        action.setActionDelegate(&screen.delegate);
        action.start();
        // The second start replaces the call still under way. The wait further down gives a late
        // first answer time to show up as a second entry.
        action.start();
        QTRY_COMPARE(screen.data.size(), 1);
        QTest::qWait(100);
        QCOMPARE(screen.data.size(), 1);
    }

    // What the guide's addresses point at on the content host.
    void theGuideFilesAreServed_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("starts");
        QTest::newRow("story audio: an MP3 frame") << QStringLiteral("audio/10102-high.mp3") << QByteArray("\xff\xf3");
        QTest::newRow("album logo: a PNG") << QStringLiteral("logo/101/110") << QByteArray("\x89PNG");
        QTest::newRow("album icon: a PNG") << QStringLiteral("icon/101.png") << QByteArray("\x89PNG");
        QTest::newRow("a body that is no picture") << QStringLiteral("icon/notapicture.png") << QByteArray("<html>");
        QTest::newRow("audio not ending in .mp3: nothing") << QStringLiteral("audio/10101") << QByteArray();
        QTest::newRow("another folder: nothing") << QStringLiteral("../machineres/packs/klutz.zip") << QByteArray();
    }
    void theGuideFilesAreServed()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, starts);
        const QByteArray file = DevServerStoryContent::guideFile(path);
        QCOMPARE(file.left(starts.size()), starts);
        // For the rows expecting nothing, the comparison above matches an empty prefix against any
        // file, so this check is the one that proves no bytes came back.
        QCOMPARE(file.isEmpty(), starts.isEmpty());
    }

    void theBaseActionsOwnParts()
    {
        BTGetGuideListAction action(0, 0);
        action.setActionType(3);
        QCOMPARE(action.actionType(), 3);
        action.startHeaderAction();
        QCOMPARE(requests(), 0);
        QVERIFY(!action.getResultData());
        ActionScreen screen;
        BTActionTarget target;
        action.setActionDelegate(&screen.delegate);
        action.setTarget(&target);
        // Clears the target as well as the delegate, though its name speaks only of the latter.
        action.cancelAndClearDelegate();
        QVERIFY(!action.actionDelegate());
        QVERIFY(!action.target());
    }
};

QZ_TEST_REGISTER(TestStoryActions)
#include "tst_storyactions.moc"
