/*
 * Feeds oversized raw replies to the simulated service, opens the screen that asks for them and
 * checks what its row list holds. The data-driven tests check the row count and the length of
 * label text; the last test walks from a category row into its habits and taps one. A reply has to
 * be scripted before the screen opens, since opening is what fetches it. The service world and the
 * phone window are shared members, set up and taken down around each run.
 */
#include "DevServerSecondFamilyControl.h"
#include "QZTest.h"
#include "QZ_Clock.h"
#include "QZ_PeerText.h"
#include "QZ_RX27HabitOps.h"
#include "QZ_RX27MessageOps.h"
#include "QZ_RX27OperateLogViewController.h"
#include "QZ_RX27PlanOps.h"
#include "QZ_RX27RelationOps.h"
#include "QZ_RX27ContactTableViewCell.h"
#include "QZ_RX27HabitSubListViewController.h"
#include "QZ_RX27HabitSubTableViewCell.h"
#include "QZ_RX27Screens.h"
#include "QZ_RX27UsageOps.h"
#include "QZ_RecycledRowList.h"
#include "RX27PhoneWindow.h"
#include "RX27ServiceWorld.h"
#include "WindowInput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

namespace {
const QString kHostileListsDevice = QStringLiteral("868000000000017");
const QDateTime kHostileListsNow(QDate(2026, 12, 15), QTime(10, 0));
constexpr int kHostileItems = 10000;

// A reply whose list under key holds the item many times over, each with an id of its own where
// the item has one.
QByteArray flood(const QString &key, const QJsonObject &item)
{
    QJsonArray list;
    for (int i = 0; i < kHostileItems; ++i) {
        QJsonObject copy = item;
        // The ids run from 1 to 10000, so a list that drops repeated ids would still see that many
        // items. An item without an id, such as the empty one used for day records, is repeated
        // unchanged.
        if (copy.contains("id"))
            copy.insert("id", i + 1);
        list.append(copy);
    }
    return QJsonDocument(QJsonObject{{"error", 0}, {"msg", ""}, {key, list}}).toJson(QJsonDocument::Compact);
}
} // namespace

// Each second-family list against a service that answers ten thousand items: the screen keeps
// and shows no more than the list's bound, through a screenful of reused rows.
class TstRX27HostileLists : public QObject {
    Q_OBJECT

    RX27ServiceWorld world;
    RX27PhoneWindow phone;

    // Returns the opened screen, or null when it did not come up. A negative dayColumn pushes the
    // named screen itself; otherwise the week screen is pushed, that column's button is tapped,
    // and the controller returned is the one the tap left on top.
    QZ_BaseViewController *open(const QString &screen, int dayColumn)
    {
        const QVariantMap device = RX27PhoneWindow::deviceRecord(world, kHostileListsDevice);
        if (dayColumn < 0)
            return phone.push<QZ_BaseHttpViewController>(screen, device);
        auto *week = phone.push<QZ_RX27OperateLogViewController>(screen, device);
        if (!week)
            return nullptr;
        WindowInput::tap(week->mBtnArr().at(dayColumn));
        RX27PhoneWindow::settle();
        auto *day = qobject_cast<QZ_BaseHttpViewController *>(phone.base->topViewController());
        if (day)
            RX27PhoneWindow::waitForSlot(day);
        return day;
    }

private slots:
    void initTestCase() { QVERIFY(world.start()); }
    // QtTest runs this before each data row as well as each plain test, so a reply scripted for
    // one row meets a fresh set-up in the next.
    void init()
    {
        world.setUp();
        QZ_Clock::setFixedNow(kHostileListsNow);
        RX27ServiceWorld::logIn();
        QZ_RX27Screens::registerScreens();
        phone.open();
    }
    void cleanup()
    {
        phone.close();
        world.tearDown();
        QZ_Clock::reset();
    }

    // The bounds are read from the request classes, so changing one there moves the expectation
    // with it. A dayColumn of -1 marks a screen that is opened directly.
    void aFloodedReplyShowsAtMostTheBound_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("dayColumn");
        QTest::addColumn<int>("opt");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("bound");
        QTest::newRow("messages, a page")
            << "QZ_RX27MsgViewController" << -1 << 10
            << flood("list", {{"id", 1}, {"startTime", 1}, {"lastUpdatedTime", "2026-12-01 08:00:00"}, {"message", "x"}})
            << int(QZ_RX27QueryMessages::kMaxReplyMessages);
        // This row goes through the week screen, by a tap on column 6. Its items are empty
        // objects, so the bound has to hold for records without a single field.
        QTest::newRow("day records") << "QZ_RX27OperateLogViewController" << 6 << 23 << flood("data", {})
                                     << int(QZ_RX27QueryDayRecords::kMaxRecords);
        QTest::newRow("contacts")
            << "QZ_RX27ContactListViewController" << -1 << 3
            << flood("list", {{"id", 4}, {"relationshipType", 3}, {"relationshipName", "x"}, {"relationshipMobile", "13900001004"}})
            << int(QZ_RX27QueryRelations::kMaxEntries);
        QTest::newRow("plans") << "QZ_RX27PlanViewController" << -1 << 32 << flood("data", {{"id", 1}, {"title", "x"}, {"executionTime", "08:00"}, {"frequency", "1"}})
                               << int(QZ_RX27QueryPlans::kMaxPlans);
        QTest::newRow("habit categories") << "QZ_RX27HabitListViewController" << -1 << 16
                                          << flood("data", {{"id", 1}, {"title", "x"}, {"type", 0}})
                                          << int(QZ_RX27QueryHabits::kMaxCategories);
    }
    void aFloodedReplyShowsAtMostTheBound()
    {
        QFETCH(QString, screen);
        QFETCH(int, dayColumn);
        QFETCH(int, opt);
        QFETCH(QByteArray, reply);
        QFETCH(int, bound);
        world.service.scriptRawReply(opt, reply);
        QZ_BaseViewController *shown = open(screen, dayColumn);
        QVERIFY(shown);
        QCOMPARE(phone.base->topViewController(), shown);
        // A list of reused cells makes no more than a screenful of them.
        auto *list = shown->findChild<QZ_RecycledRowList *>();
        QVERIFY(list);
        // An exact match, not an upper limit: a screen that refused the whole reply and showed
        // nothing would fail here too.
        QCOMPARE(list->rowCount(), bound);
        // The 2 allows for a row cut off at the top and one at the bottom. With a height of 500
        // and rows of 60, say, 500 / 60 gives 8, so up to 10 cells may exist however many rows the
        // list has.
        QVERIFY2(list->cellCount() <= list->height() / QZ_RX27ContactTableViewCell::kRowHeight + 2,
                 qPrintable(QString::number(list->cellCount())));
    }

    // A megabyte of text in one message or one name (under the reply's cap): its row's labels
    // hold what a row shows, not the megabyte, so a repaint lays out no more than that.
    void aMegabyteTextReachesItsRowCut_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("opt");
        QTest::addColumn<QByteArray>("reply");
        const QString megabyte(1000000, QLatin1Char('x'));
        const auto one = [](const QString &key, const QJsonObject &item) {
            return QJsonDocument(QJsonObject{{"error", 0}, {"msg", ""}, {key, QJsonArray{item}}}).toJson(QJsonDocument::Compact);
        };
        QTest::newRow("a message") << "QZ_RX27MsgViewController" << 10
                                   << one("list", {{"id", 1}, {"startTime", 1}, {"lastUpdatedTime", "2026-12-01 08:00:00"},
                                                   {"message", megabyte}});
        QTest::newRow("a contact's name")
            << "QZ_RX27ContactListViewController" << 3
            << one("list", {{"id", 4}, {"relationshipType", 3}, {"relationshipName", megabyte}, {"relationshipMobile", "13900001004"}});
    }
    void aMegabyteTextReachesItsRowCut()
    {
        QFETCH(QString, screen);
        QFETCH(int, opt);
        QFETCH(QByteArray, reply);
        world.service.scriptRawReply(opt, reply);
        QZ_BaseViewController *shown = open(screen, -1);
        QVERIFY(shown);
        auto *list = shown->findChild<QZ_RecycledRowList *>();
        QVERIFY(list && list->cellForRow(0));
        const QString cut(QZ_PeerText::kMaxCharacters, QLatin1Char('x'));
        QStringList texts;
        for (const QLabel *label : list->cellForRow(0)->findChildren<QLabel *>()) {
            QVERIFY2(label->text().size() <= QZ_PeerText::kMaxCharacters, qPrintable(QString::number(label->text().size())));
            texts << label->text();
        }
        // Without this the size check above would also pass for a row of blank labels. The text
        // must be exactly the first kMaxCharacters letters, so an ellipsis added after the cut
        // would fail.
        QVERIFY(texts.contains(cut));
    }

    // A category of ten thousand habits, opened by a tap on its row: the screen lists the bound,
    // drawn by a screenful of rows, and a habit tapped at the list's end still goes to the device.
    void aFloodedCategoryShowsAtMostTheBoundAndTakesTaps()
    {
        QJsonArray habits;
        for (int i = 0; i < kHostileItems; ++i)
            habits.append(QJsonObject{{"id", i + 1}, {"habitName", QStringLiteral("habit %1").arg(i + 1)}});
        // The habits sit inside the category's detailList, so the one scripted answer to operation
        // 16 feeds both the category list and the habit list.
        const QJsonArray categories{QJsonObject{{"id", 1}, {"title", "flood"}, {"type", 0}, {"detailList", habits}}};
        world.service.scriptRawReply(16, QJsonDocument(QJsonObject{{"error", 0}, {"msg", ""}, {"data", categories}})
                                             .toJson(QJsonDocument::Compact));
        QZ_BaseViewController *shown = open(QStringLiteral("QZ_RX27HabitListViewController"), -1);
        QVERIFY(shown);
        auto *categoryList = shown->findChild<QZ_RecycledRowList *>();
        QVERIFY(categoryList && categoryList->cellForRow(0));
        WindowInput::tap(categoryList->cellForRow(0));
        RX27PhoneWindow::settle();
        auto *category = qobject_cast<QZ_RX27HabitSubListViewController *>(phone.base->topViewController());
        QVERIFY(category);
        QZ_RecycledRowList *list = category->mHabitsTableview();
        QCOMPARE(list->rowCount(), int(QZ_RX27QueryHabits::kMaxHabitsPerCategory));
        const int last = list->rowCount() - 1;
        // The scroll comes before the count, so that cells piling up on the way down would show.
        // It also brings the last row into view, where it can be looked up and tapped.
        list->scrollToRow(last);
        QVERIFY2(list->cellCount() <= list->height() / QZ_RX27HabitSubTableViewCell::kHeight + 2,
                 qPrintable(QString::number(list->cellCount())));
        auto *row = qobject_cast<QZ_RX27HabitSubTableViewCell *>(list->cellForRow(last));
        QVERIFY(row);
        // Rows count from 0 and habit names from 1: if the bound were 200, row 199 would read
        // habit 200. The match shows that the cell was filled for the row it now stands for.
        QCOMPARE(row->mNameLabel()->text(), QStringLiteral("habit %1").arg(last + 1));
        WindowInput::tap(row);
        QVERIFY(RX27PhoneWindow::waitForSlot(category));
        // The tap's request is the newest one received, which is why the wait has to succeed
        // before this is read. The name it carries must be that of the habit tapped, not of
        // another row.
        const DevServerSecondFamily::Received sent = world.service.received().last();
        QCOMPARE(sent.opt, 19);
        QCOMPARE(sent.info.value("habitName").toString(), QStringLiteral("habit %1").arg(last + 1));
    }
};

QZ_TEST_REGISTER(TstRX27HostileLists)
#include "tst_rx27hostilelists.moc"
