#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_FMDBEngine.h"
#include "QZ_FMDBSchema.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationController.h"
#include "QZ_PeerText.h"
#include "QZ_PushMsgTableViewCell.h"
#include "QZ_PushMsgViewController.h"
#include "QZ_RecycledRowList.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SocketObject.h"
#include "WindowInput.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

namespace {
constexpr qint64 kFirstTime = 1765700000000; // the oldest notice; each later one a minute on

QVariantMap notice(int n, double lat = 0, double lon = 0)
{
    return {{"id", 1000 + n},           {"title", QStringLiteral("标题%1").arg(n)},
            {"content", QStringLiteral("内容%1").arg(n)}, {"functionName", QStringLiteral("安全区域")},
            {"imei", "860000000000011"}, {"latitude", lat},
            {"longitude", lon},          {"operationTime", QString::number(kFirstTime + n * 60000)},
            {"type", 1}};
}

void storeNotices(int count)
{
    QVariantList records;
    for (int n = 1; n <= count; ++n)
        records << notice(n);
    QZ_FMDBEngine::shareQZFMDBEngine()->insertPushMsgArr(records);
}

// As the socket's applier does: stored, then posted.
void pushNotice(const QVariantMap &record)
{
    QZ_FMDBEngine::shareQZFMDBEngine()->insertPushMsgArr({record});
    QZ_SocketObject::postSocketReadNotification({{"cmd", "P_TRACKER_NOTICE_TO_MEMBER"}, {"para", record}});
}
} // namespace

// The notice list: its pages and "更多" row, read marks, deletion, a pushed notice, the row texts,
// the place picker for a notice with coordinates, and only the signed-in account's notices.
class TstPushMsgList : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    QPointer<QZ_NavigationController> navigation;
    QPointer<QZ_PushMsgViewController> list;

    QZ_PushMsgViewController *open()
    {
        list = new QZ_PushMsgViewController;
        navigation = new QZ_NavigationController(list);
        navigation->presentIn(window.get());
        return list;
    }
    // The notice numbers shown, top down.
    QList<int> shown() const
    {
        QList<int> numbers;
        for (const QVariant &record : list->mMsgArr())
            numbers << record.toMap().value("id").toInt() - 1000;
        return numbers;
    }
    // Scrolls to the "更多" row and taps it through the window; false when there is none to tap.
    bool tapMore() const
    {
        if (list->isReadAll())
            return false;
        list->table()->scrollToRow(list->numberOfRows() - 1);
        QPushButton *more = list->moreRow();
        if (!more || !more->isVisible() || more->text() != QStringLiteral("更多"))
            return false;
        WindowInput::tap(more);
        return true;
    }
    static QList<int> newestFirst(int from, int to)
    {
        QList<int> numbers;
        for (int n = from; n >= to; --n)
            numbers << n;
        return numbers;
    }

private slots:
    void init()
    {
        QZTestWorld::reset();
        QZ_GlobalData::shareQZData()->setMLoginUidStr(QStringLiteral("10001"));
        window = std::make_unique<QWidget>();
        window->resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
        QZ_KeyWindow::setWindow(window.get());
        window->show();
    }
    void cleanup()
    {
        delete navigation.data();
        QZ_KeyWindow::setWindow(nullptr);
        window.reset();
    }

    void pagesOfThirtyWithAMoreRow_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QList<int>>("shownAfterEachTap"); // rows after opening, then after each "更多"
        QTest::addColumn<QList<bool>>("moreAfterEachTap");
        QTest::newRow("75") << 75 << QList<int>{30, 60, 75} << QList<bool>{true, true, false};
        QTest::newRow("exactly 30: the tap reads nothing") << 30 << QList<int>{30, 30} << QList<bool>{true, false};
        QTest::newRow("29") << 29 << QList<int>{29} << QList<bool>{false};
        QTest::newRow("none") << 0 << QList<int>{0} << QList<bool>{false};
    }
    void pagesOfThirtyWithAMoreRow()
    {
        QFETCH(int, stored);
        QFETCH(QList<int>, shownAfterEachTap);
        QFETCH(QList<bool>, moreAfterEachTap);
        storeNotices(stored);
        open();
        for (qsizetype step = 0; step < shownAfterEachTap.size(); ++step) {
            if (step > 0)
                QVERIFY(tapMore());
            QCOMPARE(list->mMsgArr().size(), shownAfterEachTap.at(step));
            QCOMPARE(!list->isReadAll(), moreAfterEachTap.at(step));
            QCOMPARE(list->numberOfRows(), shownAfterEachTap.at(step) + (moreAfterEachTap.at(step) ? 1 : 0));
        }
        QCOMPARE(shown(), newestFirst(stored, stored - shownAfterEachTap.last() + 1));
    }


    // A full history paged through "更多" to its end lists every stored notice once, in the store's
    // order (newest first, the later stored first among equal times), also when notices come while
    // it pages and the bound on the history drops the oldest stored ones, already shown or not.
    void everyStoredNoticeOnceToTheEnd_data()
    {
        QTest::addColumn<int>("sameTimeRun"); // that many notices in a row share one time
        QTest::addColumn<bool>("storedNewestFirst");
        QTest::addColumn<int>("pushedWhilePaging"); // one after each tap, each newer than all
        QTest::newRow("equal times across the page boundaries") << 7 << false << 0;
        QTest::newRow("one time for all") << QZ_FMDBSchema::kPushHistoryPerAccount << false << 0;
        QTest::newRow("the bound drops unread ones") << 1 << false << 22;
        QTest::newRow("the bound drops shown ones") << 1 << true << 22;
        QTest::newRow("the bound drops shown ones of equal times") << 7 << true << 22;
    }
    void everyStoredNoticeOnceToTheEnd()
    {
        QFETCH(int, sameTimeRun);
        QFETCH(bool, storedNewestFirst);
        QFETCH(int, pushedWhilePaging);
        const int stored = QZ_FMDBSchema::kPushHistoryPerAccount;
        QVariantList records;
        for (int n = 1; n <= stored; ++n) {
            QVariantMap record = notice(n);
            record.insert("operationTime", QString::number(kFirstTime + n / sameTimeRun * 60000));
            records << record;
        }
        if (storedNewestFirst)
            std::reverse(records.begin(), records.end());
        QZ_FMDBEngine::shareQZFMDBEngine()->insertPushMsgArr(records);
        open();
        int taps = 0;
        while (tapMore()) {
            QVERIFY(++taps <= stored / QZ_PushMsgViewController::kPageSize + pushedWhilePaging);
            if (taps <= pushedWhilePaging)
                pushNotice(notice(stored + taps));
        }
        QList<int> inStore;
        for (const QVariant &record : QZ_FMDBEngine::shareQZFMDBEngine()->readPushMsgWithRowNum(0, 2 * stored))
            inStore << record.toMap().value("id").toInt() - 1000;
        QCOMPARE(inStore.size(), stored);
        // Rows the bound dropped after they were shown may stay; no row shows twice.
        const QList<int> listed = shown();
        QCOMPARE(QSet<int>(listed.cbegin(), listed.cend()).size(), listed.size());
        const QSet<int> kept(inStore.cbegin(), inStore.cend());
        QList<int> listedAndKept;
        std::copy_if(listed.cbegin(), listed.cend(), std::back_inserter(listedAndKept), [&kept](int n) { return kept.contains(n); });
        QCOMPARE(listedAndKept, inStore);
    }

    void deletingKeepsTheNextPageInStep()
    {
        storeNotices(40);
        open();
        list->commitDeleteRow(4);
        QCOMPARE(list->mMsgArr().size(), 29);
        QVERIFY(tapMore());
        QCOMPARE(shown().at(29), 40 - 30); // the 31st newest
        QCOMPARE(shown().size(), 39);
        QVERIFY(!shown().contains(36));
        QVERIFY(list->isReadAll());
        QVERIFY(!list->moreRow());
    }

    void swipeDeletesAMessageRow()
    {
        storeNotices(3);
        open();
        QZ_PushMsgTableViewCell *cell = list->cellAt(0);
        QTest::mousePress(cell, Qt::LeftButton, {}, QPoint(300, 30));
        QTest::mouseRelease(cell, Qt::LeftButton, {}, QPoint(200, 30));
        QVERIFY(cell->findChild<QPushButton *>()->isVisible());
        cell->findChild<QPushButton *>()->click();
        QCOMPARE(shown(), (QList<int>{2, 1}));
    }

    void pushedNoticeShowsOnTop()
    {
        storeNotices(35);
        open();
        QVERIFY(tapMore());
        QCOMPARE(list->mMsgArr().size(), 35);
        QZ_FMDBEngine::shareQZFMDBEngine()->insertPushMsgArr({notice(36)});
        QZ_SocketObject::postSocketReadNotification({{"cmd", "OTHER"}, {"para", notice(36)}});
        QCOMPARE(list->mMsgArr().size(), 35);
        QZ_SocketObject::postSocketReadNotification({{"cmd", "P_TRACKER_NOTICE_TO_MEMBER"}, {"para", notice(36)}});
        QCOMPARE(shown(), newestFirst(36, 1));
    }

    // A pushed notice is one row more at its place: the cells of the rows in sight stay and move
    // with their rows (none is made again), the rows in sight stay where they are unless the list
    // is at its top, where the newest shows; one older than every row shown while more are stored
    // comes with its page, once.
    void aPushedNoticeInsertsOneRow_data()
    {
        QTest::addColumn<int>("pushed");
        QTest::addColumn<int>("scrolledTo");
        QTest::addColumn<int>("insertedAt"); // -1: not yet shown
        QTest::newRow("the newest, the list at its top") << 41 << 0 << 0;
        QTest::newRow("the newest, the list scrolled down") << 41 << 12 << 0;
        QTest::newRow("between two rows") << 2000 << 0 << 6; // a time between notices 34 and 35
        QTest::newRow("older than every row shown") << 0 << 0 << -1;
    }
    void aPushedNoticeInsertsOneRow()
    {
        QFETCH(int, pushed);
        QFETCH(int, scrolledTo);
        QFETCH(int, insertedAt);
        storeNotices(40);
        open();
        QZ_RecycledRowList *table = list->table();
        table->scrollToRow(scrolledTo);
        if (scrolledTo > 0)
            table->verticalScrollBar()->setValue(table->rowTop(scrolledTo));
        QHash<int, QWidget *> cells;
        QHash<int, int> topOf; // where each row in sight stands in the view
        for (int row = 0; row < list->numberOfRows(); ++row)
            if (QWidget *cell = table->cellForRow(row)) {
                cells.insert(row, cell);
                topOf.insert(row, cell->y());
            }
        const int cellsMade = table->cellCount();
        QVariantMap record = notice(pushed);
        if (pushed == 2000)
            record.insert("operationTime", QString::number(kFirstTime + 34 * 60000 + 30000));
        pushNotice(record);
        if (insertedAt < 0) {
            QCOMPARE(list->mMsgArr().size(), 30);
            QCOMPARE(shown(), newestFirst(40, 11));
            QVERIFY(tapMore());
            QCOMPARE(shown(), newestFirst(40, 0));
            return;
        }
        QCOMPARE(list->mMsgArr().size(), 31);
        QCOMPARE(shown().at(insertedAt), pushed);
        QCOMPARE(table->rowCount(), 32);
        QVERIFY(table->cellCount() <= cellsMade + 1);
        const int shift = scrolledTo == 0 ? QZ_PushMsgTableViewCell::kRowHeight : 0;
        for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
            const int row = it.key() < insertedAt ? it.key() : it.key() + 1;
            if (QWidget *cell = table->cellForRow(row)) {
                QCOMPARE(cell, it.value());
                QCOMPARE(cell->y(), topOf.value(it.key()) + (row > it.key() ? shift : 0));
            }
        }
        if (scrolledTo == 0) {
            QCOMPARE(table->verticalScrollBar()->value(), 0);
            QCOMPARE(list->cellAt(insertedAt)->mContentLabel()->text(), QStringLiteral("内容%1").arg(pushed));
        }
        // The next page follows on from the rows shown: no row twice, none left out.
        QVERIFY(tapMore());
        QList<int> all = newestFirst(40, 1);
        all.insert(insertedAt, pushed);
        QCOMPARE(shown(), all);
    }

    void rowTexts()
    {
        QVariantMap untitled = notice(1);
        untitled.insert("content", QString());
        untitled.insert("operationTime", "1765700999999"); // .999 of a second
        QZ_FMDBEngine::shareQZFMDBEngine()->insertPushMsgArr({untitled});
        open();
        QZ_PushMsgTableViewCell *cell = list->cellAt(0);
        QCOMPARE(cell->mTitleLbael()->text(), QStringLiteral("安全区域"));
        QCOMPARE(cell->mContentLabel()->text(), QStringLiteral("标题1"));
        QCOMPARE(cell->mDateLabel()->text(),
                 QDateTime::fromSecsSinceEpoch(1765700999).toString("yyyy-MM-dd HH:mm:ss"));
        QVERIFY(!cell->showsRead());
    }

    // The title and the content's lines stand as one block in the row's middle, as much room
    // above the title as below the content's last line, however many lines the content takes.
    void rowTextsStandInTheMiddle_data()
    {
        QTest::addColumn<QString>("content");
        QTest::newRow("one line") << QStringLiteral("小明离开了安全区域");
        QTest::newRow("two lines") << QStringLiteral("小明离开了安全区域,手表当前位置在深圳市福田区深南大道附近,请留意孩子的安全");
    }

    void rowTextsStandInTheMiddle()
    {
        QFETCH(QString, content);
        QVariantMap record = notice(1);
        record.insert("content", content);
        QZ_FMDBEngine::shareQZFMDBEngine()->insertPushMsgArr({record});
        open();
        QZ_PushMsgTableViewCell *cell = list->cellAt(0);
        const QLabel *text = cell->mContentLabel();
        const int lines = QFontMetrics(text->font())
                              .boundingRect(QRect(0, 0, text->width(), 1000), Qt::TextWordWrap, text->text())
                              .height();
        QVERIFY2(lines <= text->height(), qPrintable(QStringLiteral("%1 px of lines in %2").arg(lines).arg(text->height())));
        const int above = cell->mTitleLbael()->y();
        const int below = QZ_PushMsgTableViewCell::kRowHeight - (text->y() + lines);
        QVERIFY2(qAbs(above - below) <= 2, qPrintable(QStringLiteral("%1 px above, %2 px below").arg(above).arg(below)));
    }

    // A megabyte of text in a notice: its row's label holds what a row shows.
    void aMegabyteNoticeIsCutForItsRow()
    {
        QVariantMap huge = notice(1);
        huge.insert("content", QString(1000000, QLatin1Char('x')));
        QZ_FMDBEngine::shareQZFMDBEngine()->insertPushMsgArr({huge});
        open();
        QCOMPARE(list->cellAt(0)->mContentLabel()->text(), QString(QZ_PeerText::kMaxCharacters, QLatin1Char('x')));
    }

    void tapMarksReadAndOpensAPosition_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<bool>("opens");
        QTest::newRow("coordinates") << 22.54 << 114.06 << true;
        QTest::newRow("latitude only") << 22.54 << 0.0 << true;
        QTest::newRow("0, 0: read only") << 0.0 << 0.0 << false;
    }
    void tapMarksReadAndOpensAPosition()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(bool, opens);
        QVariantMap given;
        QZ_ScreenFactoryTable::shared().registerNamedScreen("QZ_ArrivalMarkLocationViewController", [&given](const QVariantMap &args) {
            given = args;
            return new QZ_BaseViewController;
        });
        QZ_FMDBEngine::shareQZFMDBEngine()->insertPushMsgArr({notice(1, lat, lon), notice(2)});
        open();
        list->tableViewDidSelectRow(1);
        QVERIFY(list->cellAt(1)->showsRead());
        QVERIFY(!list->cellAt(0)->showsRead());
        QCOMPARE(navigation->viewControllers().size(), opens ? 2 : 1);
        if (opens) {
            QCOMPARE(given.value("state").toInt(), 1007);
            QCOMPARE(given.value("mExternalStr").toString(), QStringLiteral("内容1"));
            QCOMPARE(given.value("locationCoordinate").toMap().value("lat").toDouble(), lat);
        }
        // Read marks are stored: a new list shows them.
        QVERIFY(QZ_FMDBEngine::shareQZFMDBEngine()->readPushMsgWithRowNum(1, 1).first().toMap().value("isReaded").toBool());
    }

    void readAllKeepsTheRows()
    {
        storeNotices(45);
        open();
        list->readAllButton()->click();
        QCOMPARE(list->mMsgArr().size(), 30);
        QVERIFY(!list->isReadAll());
        for (int row = 0; row < 30; ++row) {
            QVERIFY(list->mMsgArr().at(row).toMap().value("isReaded").toBool());
            list->table()->scrollToRow(row);
            QVERIFY(list->cellAt(row)->showsRead());
        }
    }

    void onlyTheSignedInAccountsNotices()
    {
        storeNotices(3);
        QZ_GlobalData::shareQZData()->setMLoginUidStr(QStringLiteral("20002"));
        QZ_FMDBEngine::shareQZFMDBEngine()->insertPushMsgArr({notice(9)});
        open();
        QCOMPARE(shown(), QList<int>{9});
    }

    void newestFirstByTimeAsANumber()
    {
        QVariantMap older = notice(1);
        older.insert("operationTime", "999999999999"); // 12 digits: earlier, though later as a text
        QZ_FMDBEngine::shareQZFMDBEngine()->insertPushMsgArr({older, notice(2)});
        open();
        QCOMPARE(shown(), (QList<int>{2, 1}));
    }
};

QZ_TEST_REGISTER(TstPushMsgList)
#include "tst_pushmsglist.moc"
