#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_FMDBEngine.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationController.h"
#include "QZ_PushMsgTableViewCell.h"
#include "QZ_PushMsgViewController.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SocketObject.h"

#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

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
                list->moreRow()->click();
            QCOMPARE(list->mMsgArr().size(), shownAfterEachTap.at(step));
            QCOMPARE(list->moreRow()->isVisible(), moreAfterEachTap.at(step));
            QCOMPARE(list->numberOfRows(), shownAfterEachTap.at(step) + (moreAfterEachTap.at(step) ? 1 : 0));
        }
        QCOMPARE(shown(), newestFirst(stored, stored - shownAfterEachTap.last() + 1));
    }

    void deletingKeepsTheNextPageInStep()
    {
        storeNotices(40);
        open();
        list->commitDeleteRow(4);
        QCOMPARE(list->mMsgArr().size(), 29);
        list->moreRow()->click();
        QCOMPARE(shown().at(29), 40 - 30); // the 31st newest
        QCOMPARE(shown().size(), 39);
        QVERIFY(!shown().contains(36));
        QVERIFY(!list->moreRow()->isVisible());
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
        list->moreRow()->click();
        QCOMPARE(list->mMsgArr().size(), 35);
        QZ_FMDBEngine::shareQZFMDBEngine()->insertPushMsgArr({notice(36)});
        QZ_SocketObject::postSocketReadNotification({{"cmd", "OTHER"}, {"para", notice(36)}});
        QCOMPARE(list->mMsgArr().size(), 35);
        QZ_SocketObject::postSocketReadNotification({{"cmd", "P_TRACKER_NOTICE_TO_MEMBER"}, {"para", notice(36)}});
        QCOMPARE(shown(), newestFirst(36, 1));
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
        QVERIFY(list->moreRow()->isVisible());
        for (int row = 0; row < 30; ++row)
            QVERIFY(list->cellAt(row)->showsRead());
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
