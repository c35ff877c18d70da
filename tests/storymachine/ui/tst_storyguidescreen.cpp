// The good-habit guide screen against the simulator's story server and content host: sections by
// guide type with their albums and icons, the seven-day cache, the error and retry path, the
// album tap and the hidden hold-to-talk bar.

#include "QZTest.h"

#include "BTDataManager.h"
#include "BTGetGuideListAction.h"
#include "BTGuideListCell.h"
#include "BTGuideTalkBar.h"
#include "BTMachineGuideViewController.h"
#include "BTNetImageView.h"
#include "DevServerCertificates.h"
#include "DevServerStoryContent.h"
#include "DevServerStoryService.h"
#include "BTStoryServices.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_Paths.h"
#include "QZ_RecycledRowList.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_WebImageCache.h"
#include "SimulatorDeployment.h"
#include "StoryScreenWorld.h"
#include "WindowInput.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

namespace {
// The story list screen as its factory receives the album.
class AlbumScreen : public QZ_BaseViewController {
    Q_OBJECT
public:
    // Filled by the factory from the screen's arguments, then read by the tests to see which album
    // the tap handed over.
    BTGuideAlbumData album;
};

// The list's cell for the row, scrolled into sight.
QWidget *shownRow(BTMachineGuideViewController *screen, int tableRow)
{
    // The list keeps cells only for about a screenful of rows, so the row has to be scrolled to
    // before its cell is asked for. Use the returned widget before the next scroll, which may give
    // it to another row.
    screen->tableView()->scrollToRow(tableRow);
    return screen->tableView()->cellForRow(tableRow);
}

QWidget *sectionHeader(BTMachineGuideViewController *screen, int section)
{
    // A section's header takes the table row just above its first album, hence the - 1. With 3
    // albums in section 0 the rows are header 0, albums 1 to 3, header 4, so album (1, 0) is row
    // 5.
    return shownRow(screen, screen->tableRowOf(section, 0) - 1);
}

QStringList headerTexts(BTMachineGuideViewController *screen)
{
    // Each text is copied before the next header is scrolled to, since the label may then belong
    // to another row.
    QStringList texts;
    for (int section = 0; section < screen->numberOfSectionsInTableView(); ++section)
        texts << sectionHeader(screen, section)->findChild<QLabel *>(QStringLiteral("BTGuideHeaderText"))->text();
    return texts;
}

QStringList albumNames(BTMachineGuideViewController *screen)
{
    // Names come section by section in the order shown. tableRowOf() steps over the header rows,
    // so the cast meets album cells.
    QStringList names;
    for (int section = 0; section < screen->numberOfSectionsInTableView(); ++section)
        for (int row = 0; row < screen->numberOfRowsInSection(section); ++row)
            names << qobject_cast<BTGuideListCell *>(shownRow(screen, screen->tableRowOf(section, row)))->titleLabel()->text();
    return names;
}
} // namespace

// The real screen runs against two local servers: the story server answers the guide request and
// the content server hands out the icons. Both are built anew for each test, while the guide cache
// and the picture cache are global and have to be cleared around it.
class TestStoryGuideScreen : public QObject {
    Q_OBJECT
    StoryScreenWorld w;
    // Holds the deployment file that init() writes. Qt Test uses one object for all the tests of
    // the class, so the folder stays the same between them.
    QTemporaryDir mDir;
    std::unique_ptr<DevServerStoryService> mStory;
    std::unique_ptr<DevServerStoryContent> mContent;

    // Counts whatever the story server has received in this test, with no filter by kind of call.
    // The cache tests use it to tell a guide from the cache from one asked for again.
    int guideRequests() const { return int(mStory->received().size()); }
    // Returns without waiting for the guide. Callers wait until waitingView() is gone, unless a
    // fresh guide was cached before.
    BTMachineGuideViewController *open()
    {
        return w.push(new BTMachineGuideViewController);
    }
    // A cached guide of the groups, asked for now (so fresh for seven days).
    static void cacheGuide(const QList<BTGuideGroup> &groups)
    {
        // Call this before open(): the screen decides between the cache and the server when it
        // opens.
        auto list = std::make_shared<BTGuideListInfo>();
        list->setResult(groups);
        // The total counts albums, not groups: an empty group followed by a group of one gives 1.
        qint64 count = 0;
        for (const BTGuideGroup &group : groups)
            count += group.size();
        list->countInNet = count;
        BTDataManager::shareInstance().setGuideList(list);
        // The stamp is in whole seconds and comes from QZ_Clock, the same clock that the seven-day
        // test moves forward.
        BTUserDefaults::setInteger(QZ_Clock::currentMSecsSinceEpoch() / 1000, BTSettingKeys::guideTimeouts);
    }
    static BTGuideAlbumData album(qint64 id, const QString &type, const QString &name, const QString &icon = {})
    {
        BTGuideAlbumData data;
        data.uID = id;
        data.strTypeText = type;
        data.strName = name;
        data.strIcon = icon;
        return data;
    }

private slots:
    void init()
    {
        w.setUp();
        w.route.routeTo({});
        // Without this a guide cached by an earlier test would still be fresh and the screen would
        // send no request.
        BTDataManager::destroyInstance();
        // Icons left in memory would be shown without a download and upset the count of requests
        // to the content host.
        QZ_WebImageCache::clearMemory();
        mStory = std::make_unique<DevServerStoryService>();
        mContent = std::make_unique<DevServerStoryContent>();
        // Both servers have to run before their ports are read for the addresses below.
        QVERIFY(mStory->start());
        QVERIFY(mContent->start());
        const QString content = QStringLiteral("https://127.0.0.1:%1").arg(mContent->port());
        mStory->guides().setHosts(content, content);
        // The file carries the ports of this test's servers, so it is written and loaded again
        // each time, and before a test opens the screen.
        const QString deployment = SimulatorDeployment::write(
            mDir.path(), DevServerCertificates::shared(), QStringLiteral("127.0.0.1:9"),
            {{QStringLiteral("ST"), QStringLiteral("127.0.0.1:%1").arg(mStory->port())},
             {QStringLiteral("SR"), QStringLiteral("127.0.0.1:%1").arg(mContent->port())}});
        QVERIFY(QZ_DeploymentConfig::shared().loadFile(deployment));
    }
    void cleanup()
    {
        // The screen world is taken down while both servers still exist, and the servers go after
        // it.
        w.tearDown();
        mStory.reset();
        mContent.reset();
        BTDataManager::destroyInstance();
        QZ_WebImageCache::clearMemory();
    }

    void sectionsByTypeWithTheirAlbums()
    {
        BTMachineGuideViewController *screen = open();
        // The reply can only be handled once the event loop runs, so the loading view is certain
        // to be seen here. QTRY_VERIFY on the next line then runs the loop.
        QVERIFY(screen->waitingView());
        QTRY_VERIFY(!screen->waitingView());
        QCOMPARE(guideRequests(), 1);
        // In the types' order; the album of an unlisted type is placed nowhere.
        QCOMPARE(headerTexts(screen), (QStringList{"生活习惯", "学习习惯", "安全习惯"}));
        // The sections hold 3, 2 and 2 albums, 7 in all, which is also the number of icons
        // expected at the end.
        QCOMPARE(albumNames(screen),
                 (QStringList{"早睡早起", "饭前洗手", "自己穿衣服", "专心做作业", "爱上阅读", "过马路", "不跟陌生人走"}));
        QVERIFY(!screen->loadMoreFooterView());
        QCOMPARE(shownRow(screen, screen->tableRowOf(0, 0))->height(), 60);
        QCOMPARE(sectionHeader(screen, 0)->height(), 35);
        // The icons come from the content host, each once.
        BTNetImageView *icon = screen->cellAt(0, 0)->iconView();
        // The default picture stands in until the download arrives, so this has to be checked
        // before the wait below lets events through.
        QCOMPARE(icon->image(), icon->defaultImage());
        QTRY_VERIFY(icon->isLoaded());
        QCOMPARE(icon->image().size(), QSize(110, 110));
        // The rows were scrolled through twice above, for the headers and for the names, yet 7
        // albums cause 7 icon requests: a reused row does not fetch its icon again.
        QTRY_COMPARE(int(mContent->requested().filter("/icon/").size()), 7);
    }

    // A server that answers 20,000 albums to a request for a page: the screen keeps and shows the
    // page asked for, in the types' order, and does so at once, through a screenful of reused
    // rows that still open their album at a tap.
    void aFloodedGuideShowsThePageAskedFor_data()
    {
        // The two rows are the extremes of grouping: one section holding all the kept albums, and
        // a section of its own for each.
        QTest::addColumn<int>("types");
        QTest::newRow("one type") << 1;
        QTest::newRow("a type for each album") << 20000;
    }
    void aFloodedGuideShowsThePageAskedFor()
    {
        QFETCH(int, types);
        constexpr int kAlbums = 20000;
        // An album's type is types - (id - 1) % types. With 20000 types album 1 gets type 20000,
        // album 2 gets 19999 and album 20000 gets 1; with one type the result is 1 throughout.
        QJsonArray typeList, albums;
        for (int id = 1; id <= types; ++id)
            typeList.append(QJsonObject{{"id", id}, {"text", QStringLiteral("类%1").arg(id)}});
        // Albums of the last type first, so that grouping has to look past every type.
        for (int id = 1; id <= kAlbums; ++id)
            albums.append(QJsonObject{{"id", id}, {"name", QStringLiteral("专辑%1").arg(id)}, {"type", types - (id - 1) % types}});
        mStory->guides() = DevServerStoryGuides(QJsonObject{{"types", typeList}, {"albums", albums}});
        // Makes the server send the whole list whatever number was asked for, so the limit has to
        // be kept by the client.
        mStory->guides().setIgnoresCount(true);
        BTMachineGuideViewController *screen = open();
        QTRY_VERIFY(!screen->waitingView());
        const QStringList names = albumNames(screen);
        QCOMPARE(names.size(), int(kStoryListCount));
        // With a type for each album no two kept albums share a section, so there are as many
        // sections as albums.
        QCOMPARE(screen->numberOfSectionsInTableView(), types == 1 ? 1 : int(kStoryListCount));
        // The kept albums are the first ones sent, and they carry the highest types. Shown in the
        // types' order, the lowest of those types leads, and it belongs to the last album kept.
        // For a page of 20 that would be type 19981 and album 20.
        QCOMPARE(headerTexts(screen).first(), QStringLiteral("类%1").arg(types == 1 ? 1 : types - int(kStoryListCount) + 1));
        QCOMPARE(names.first(), QStringLiteral("专辑%1").arg(types == 1 ? 1 : int(kStoryListCount)));
        QZ_RecycledRowList *list = screen->tableView();
        // An upper bound for the rows in view: those that would fit if all were headers, plus
        // those that would fit if all were albums, plus 4. A list 600 high with rows of 35 and 60
        // gives 17 + 10 + 4 = 31.
        const int cellsInSight = list->height() / BTMachineGuideViewController::kHeaderHeight
                                 + list->height() / BTMachineGuideViewController::kRowHeight + 4;
        QVERIFY2(list->cellCount() <= cellsInSight, qPrintable(QString::number(list->cellCount())));

        QZ_ScreenFactoryTable::shared().registerNamedScreen(
            BTMachineGuideViewController::kStoryListScreen, [](const QVariantMap &args) {
                auto *albumScreen = new AlbumScreen;
                // The album travels inside a QVariant. If the argument were missing or of another
                // type, value() would return a default album and the name check at the end would
                // fail.
                albumScreen->album = args.value(BTMachineGuideViewController::kGuideDataArgument).value<BTGuideAlbumData>();
                return albumScreen;
            });
        const int lastSection = screen->numberOfSectionsInTableView() - 1;
        const int lastRow = screen->numberOfRowsInSection(lastSection) - 1;
        // The last row is one that only scrolling brings into view, so the tap also proves that a
        // reused cell opens the album it now shows.
        WindowInput::tap(shownRow(screen, screen->tableRowOf(lastSection, lastRow)));
        QZ_Timing::advance(1000);
        auto *opened = qobject_cast<AlbumScreen *>(w.navigation->topViewController());
        // The factory is removed before the checks, because a failing check leaves the function at
        // once. A factory left behind would break the test that expects a tap to open nothing.
        QZ_ScreenFactoryTable::shared().registerNamedScreen(BTMachineGuideViewController::kStoryListScreen, nullptr);
        QVERIFY(opened);
        QCOMPARE(opened->album.strName, names.last());
    }

    // Over a screen whose bar shows a picture title, only the guide's own title shows.
    void theTitleReplacesAPictureTitle()
    {
        QPixmap logo(60, 20);
        logo.fill(Qt::blue);
        // The picture title belongs to the screen underneath, so it has to be in place before the
        // guide is pushed over it.
        w.navigation->topViewController()->setTitlePicture(logo);
        BTMachineGuideViewController *screen = open();
        auto *barTitle = w.window->findChild<QLabel *>(QStringLiteral("naviTitleLabel"));
        QVERIFY(barTitle);
        // The bar's own label must lose its picture and its text and be hidden as well; the
        // guide's title is a second label, looked up below.
        QVERIFY(barTitle->pixmap().isNull());
        QVERIFY(barTitle->text().isEmpty());
        QVERIFY(!barTitle->isVisible());
        auto *title = w.window->findChild<QLabel *>(QStringLiteral("BTNavTitleLabel"));
        QVERIFY(title && title->isVisible());
        QCOMPARE(title->text(), QStringLiteral("好习惯引导"));
        QWidget *back = screen->leftItemButton();
        QVERIFY(back && back->isVisible());
        // childAt() returns the topmost widget at the point, so getting the button itself shows
        // that nothing in the bar covers it and swallows its taps.
        QWidget *under = w.window->childAt(WindowInput::pointOver(back));
        QVERIFY2(under == back, qPrintable(under ? under->metaObject()->className() + QStringLiteral(" ") + under->objectName() : QStringLiteral("none")));
    }

    void reopenedWithinSevenDaysAsksNothing_data()
    {
        QTest::addColumn<qint64>("laterSecs");
        QTest::addColumn<int>("requests");
        // Six days are 518400 seconds and eight are 691200; the limit of seven days, 604800, lies
        // between them.
        QTest::newRow("six days on: the cached guide") << qint64(6 * 86400) << 1;
        QTest::newRow("eight days on: asked again") << qint64(8 * 86400) << 2;
    }
    void reopenedWithinSevenDaysAsksNothing()
    {
        QFETCH(qint64, laterSecs);
        QFETCH(int, requests);
        BTMachineGuideViewController *screen = open();
        QTRY_VERIFY(!screen->waitingView());
        // The first screen is left through its back button and a new one is opened later, so a
        // guide shown without a request comes from the shared cache and not from the old screen.
        WindowInput::tap(screen->leftItemButton());
        QZ_Timing::advance(1000);
        // The clock is moved in milliseconds, while the column and the cache stamp are in seconds.
        QZ_Clock::advance(laterSecs * 1000);
        screen = open();
        QTRY_VERIFY(!screen->waitingView());
        QCOMPARE(guideRequests(), requests);
        QCOMPARE(screen->numberOfSectionsInTableView(), 3);
    }

    void groupsAsCached_data()
    {
        QTest::addColumn<QList<BTGuideGroup>>("groups");
        QTest::addColumn<QStringList>("headers");
        // The second group does have an album, yet nothing is shown: an empty first group leaves
        // the whole list empty, headers included.
        QTest::newRow("a first group without albums: no section at all")
            << QList<BTGuideGroup>{{}, {album(1, "学习习惯", "爱上阅读")}} << QStringList();
        // A missing type text does not drop the section; it keeps its header row, with no text in
        // it.
        QTest::newRow("an album without a type text: an empty header")
            << QList<BTGuideGroup>{{album(1, {}, "无类型")}, {album(2, "安全习惯", "过马路")}}
            << QStringList{QString(), "安全习惯"};
    }
    void groupsAsCached()
    {
        QFETCH(QList<BTGuideGroup>, groups);
        QFETCH(QStringList, headers);
        cacheGuide(groups);
        BTMachineGuideViewController *screen = open();
        // Checked without running the event loop, so a cached guide has to be on screen as soon as
        // the screen opens.
        QVERIFY(!screen->waitingView());
        QCOMPARE(guideRequests(), 0);
        QCOMPARE(headerTexts(screen), headers);
        // Two sections with one album each make 2 headers + 2 albums = 4 table rows.
        QCOMPARE(screen->tableView()->rowCount(), headers.isEmpty() ? 0 : 4);
    }

    void anIconThatIsNotHttpKeepsTheDefault()
    {
        // The first icon names a local file and the second an address on the content host that
        // yields no picture. Both rows end with the default, but only the second may cause a
        // request.
        cacheGuide({{album(1, "生活习惯", "早睡早起", QStringLiteral("file:///etc/passwd")),
                     album(2, "生活习惯", "饭前洗手",
                           QStringLiteral("https://127.0.0.1:%1%2icon/notapicture.png").arg(mContent->port()).arg(DevServerStoryContent::kGuideFolder))}});
        BTMachineGuideViewController *screen = open();
        BTNetImageView *local = screen->cellAt(0, 0)->iconView();
        BTNetImageView *garbage = screen->cellAt(0, 1)->iconView();
        // Only the second icon is waited for, as it is the one that starts a download.
        QTRY_VERIFY(!garbage->isLoading());
        QCOMPARE(local->image(), local->defaultImage());
        QCOMPARE(garbage->image(), garbage->defaultImage());
        QCOMPARE(mContent->requested(), QStringList{DevServerStoryContent::kGuideFolder + "icon/notapicture.png"});
    }

    // A reply that does not read: the error view; a tap, the loading view while the reply is held,
    // then the sections.
    void errorThenRetry()
    {
        // The order is given before the screen opens, since opening sends the request. It spoils a
        // single reply: the retry below is answered properly without a further command.
        QCOMPARE(mStory->execute({"garbage"}).constLast(), QStringLiteral("ok"));
        BTMachineGuideViewController *screen = open();
        QTRY_VERIFY(screen->errorView());
        QVERIFY(screen->errorView()->isVisible());
        QCOMPARE(screen->errorView()->label()->text(), BTNewErrorView::textForError(std::nullopt));
        QCOMPARE(screen->numberOfSectionsInTableView(), 0);

        // Holding the reply keeps the loading view up for as long as the checks need; otherwise
        // they would race with the server.
        QCOMPARE(mStory->execute({"hold"}).constLast(), QStringLiteral("ok"));
        WindowInput::tap(screen->errorView(), QPoint(180, 500));
        QVERIFY(screen->waitingView() && screen->waitingView()->isVisible());
        QVERIFY(!screen->errorView());
        // The retry has to reach the server before the release, or there would be no held call to
        // let go and the count in the answer would not be 1.
        QTRY_COMPARE(mStory->heldCalls(), 1);
        QCOMPARE(mStory->execute({"release"}).constFirst(), QStringLiteral("released 1"));
        QTRY_VERIFY(!screen->waitingView());
        QCOMPARE(screen->numberOfSectionsInTableView(), 3);
    }

    void tappingAnAlbumOpensItsStories()
    {
        BTMachineGuideViewController *screen = open();
        QTRY_VERIFY(!screen->waitingView());
        // Until the story list is known by name, a tap opens nothing.
        WindowInput::tap(shownRow(screen, screen->tableRowOf(1, 1)));
        QZ_Timing::advance(1000);
        QCOMPARE(w.navigation->topViewController(), screen);

        // Registering the name is what makes the tap work. The album is passed by value, so the
        // new screen has its own copy.
        QZ_ScreenFactoryTable::shared().registerNamedScreen(
            BTMachineGuideViewController::kStoryListScreen, [](const QVariantMap &args) {
                auto *list = new AlbumScreen;
                list->album = args.value(BTMachineGuideViewController::kGuideDataArgument).value<BTGuideAlbumData>();
                return list;
            });
        // A tap on a header opens nothing either.
        WindowInput::tap(sectionHeader(screen, 1));
        QZ_Timing::advance(1000);
        QCOMPARE(w.navigation->topViewController(), screen);
        // The second album of the second section is table row 6: header 0, albums 1 to 3, header
        // 4, then albums 5 and 6.
        WindowInput::tap(shownRow(screen, screen->tableRowOf(1, 1)));
        QZ_Timing::advance(1000);
        auto *opened = qobject_cast<AlbumScreen *>(w.navigation->topViewController());
        QVERIFY(opened);
        QCOMPARE(opened->album.strName, QStringLiteral("爱上阅读"));
        // The id is checked besides the name, because the name alone could have been taken from
        // the visible label.
        QCOMPARE(opened->album.uID, qint64(202));
        // Back: the same rows, no new request.
        w.navigation->popViewController();
        QZ_Timing::advance(1000);
        // The guide screen stayed in the navigation stack below the story list, so going back
        // shows the same object and a second request would be a reload.
        QCOMPARE(guideRequests(), 1);
        QCOMPARE(screen->numberOfSectionsInTableView(), 3);
        QZ_ScreenFactoryTable::shared().registerNamedScreen(BTMachineGuideViewController::kStoryListScreen, nullptr);
    }

    void theTalkBarStaysHidden()
    {
        BTMachineGuideViewController *screen = open();
        QTRY_VERIFY(!screen->waitingView());
        BTGuideTalkBar *bar = screen->bottomView();
        // The bar is built although it is hidden, so its parts can be looked at here without
        // showing it.
        QVERIFY(bar && !bar->isVisible());
        QVERIFY(bar->bgView() && !bar->bgView()->isVisible());
        QCOMPARE(bar->voiceButton()->text(), QStringLiteral("按住说话"));
        // The bar starts without a timer; createTimer() and destroyTimer() are a pair, and
        // hasTimer() follows them.
        QVERIFY(!bar->hasTimer());
        bar->createTimer();
        QVERIFY(bar->hasTimer());
        bar->destroyTimer();
        QVERIFY(!bar->hasTimer());
        QCOMPARE(BTGuideTalkBar::recordsPath(), QZ_Paths::documentsSubfolder(QStringLiteral("zeviRevoz/recorders")));
        // A file that does not exist answers -1, so it cannot be taken for one with a length of 0.
        QCOMPARE(BTGuideTalkBar::getFileSize(mDir.filePath("none")), qint32(-1));
    }

    // Cancelling deletes the recording's files and never the folder, whatever the copy's name.
    void cancellingDeletesOnlyTheRecordingsFiles_data()
    {
        QTest::addColumn<QString>("copyName");
        QTest::addColumn<QStringList>("left");
        // "soundtouch" and "guide.mp3" are in none of the expected lists: they are deleted in each
        // case, while the copy goes only when its name is set.
        QTest::newRow("no copy name: the folder stays") << QString() << QStringList{"keep.txt", "copy.mp3"};
        QTest::newRow("the copy") << "copy.mp3" << QStringList{"keep.txt"};
        // The name points to a file beside the folder. It must survive, and copy.mp3 stays too
        // because it was not the name given.
        QTest::newRow("a name leading out of the folder") << "../outside.txt" << QStringList{"keep.txt", "copy.mp3"};
    }
    void cancellingDeletesOnlyTheRecordingsFiles()
    {
        QFETCH(QString, copyName);
        QFETCH(QStringList, left);
        QDir folder(BTGuideTalkBar::recordsPath());
        // The folder is created if needed, and the files are put in place before the bar exists.
        // The last name in the list lands one level up.
        QVERIFY(folder.mkpath("."));
        for (const QString &name : {"soundtouch", "guide.mp3", "keep.txt", "copy.mp3", "../outside.txt"}) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
        BTGuideTalkBar *bar = open()->bottomView();
        bar->setRecoderCopyName(copyName);
        // Y grows downwards, so a smaller y means the finger has moved up. From 400, a move to 360
        // is 40 up and does not cancel; 340 is 60 up and does.
        bar->setFirstTouchPoint(QPointF(100, 400));
        bar->mayCancelRecord(QPointF(100, 360));
        QVERIFY(!bar->isCanceling());
        bar->mayCancelRecord(QPointF(100, 340));
        // mayCancelRecord() does the deleting itself, so the folder can be read straight after it.
        QVERIFY(bar->isCanceling());
        QVERIFY(folder.exists());
        // The listing is sorted by name, so the expected list is sorted as well and the order
        // written in the data rows does not matter.
        QStringList remaining = folder.entryList(QDir::Files, QDir::Name);
        std::sort(left.begin(), left.end());
        QCOMPARE(remaining, left);
        // The listing covers the folder alone, so the file one level up needs a check of its own.
        QVERIFY(QFile::exists(folder.filePath("../outside.txt")));
    }
};

QZ_TEST_REGISTER(TestStoryGuideScreen)
#include "tst_storyguidescreen.moc"
