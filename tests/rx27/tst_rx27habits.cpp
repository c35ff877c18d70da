/*
 * Drives the good-habit screens from the category list through a category's habits to the add
 * screen, tapping real widgets and checking what the simulated service received. The screens lie
 * on one navigation stack above a plain root. Each screen keeps its running request in
 * mHttpHandler, so a test taps, waits for that request to finish, lets deferred work run and then
 * reads the rows. Notices go to a recording notifier, whose alert buttons the tests press by
 * index.
 */
#include "QZTest.h"
#include "QZ_AddBtnTableViewCell.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationController.h"
#include "QZ_RX27AddCustomHabitViewController.h"
#include "QZ_RX27HabitListViewController.h"
#include "QZ_RX27HabitSubListViewController.h"
#include "QZ_RX27HabitSubTableViewCell.h"
#include "QZ_RX27HabitTableViewCell.h"
#include "QZ_RecycledRowList.h"
#include "QZ_RX27Screens.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SecondFamily.h"
#include "QZ_Timing.h"
#include "QZ_AppEvent.h"
#include "RX27ServiceWorld.h"
#include "WindowInput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The demo world's devices: the guardian administers the first and only follows the second.
const QString kHabitsAdministered = QStringLiteral("868000000000017");
const QString kHabitsFollowed = QStringLiteral("868000000000025");
// The demo world's categories: two fixed ones, then "我的习惯" (type 1) with three habits.
constexpr int kEditableCategory = 2;
} // namespace

// The good-habit screens in a phone window, opened by name as the home tab opens them, against
// the simulated service: categories, who may edit, sending, deleting and adding habits, driven
// through the window.
class TstRX27Habits : public QObject {
    Q_OBJECT

    RX27ServiceWorld world;
    QZ_RecordingNotifier &notifier = QZTestWorld::notifier();
    std::unique_ptr<QWidget> mWindow;
    // The window owns the controller, so this pointer turns null when cleanup destroys the window.
    QPointer<QZ_NavigationController> mBase;

    // Deferred deletions normally wait for the event loop, which a test function does not return
    // to between its steps. Sending them here makes closed screens and ended requests really go
    // away.
    static void settle()
    {
        QZ_Timing::advance(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // False when the screen has no request or it does not finish in time. True says only that it
    // finished, not that it succeeded.
    static bool waitForSlot(QZ_BaseHttpViewController *screen)
    {
        QZ_HttpJob *job = screen->mHttpHandler();
        if (!job)
            return false;
        QSignalSpy done(job, &QZ_HttpJob::finished);
        const bool ended = done.wait(QZTest::kEventMsecs);
        settle();
        return ended;
    }

    // Read from the service's own data and not from the app's device list. An unknown imei gives
    // an empty record.
    QVariantMap deviceRecord(const QString &imei) const
    {
        for (const QJsonValue &device : world.service.devicesOf(RX27ServiceWorld::kGuardianUid))
            if (device.toObject().value("imei").toString() == imei)
                return device.toObject().toVariantMap();
        return {};
    }

    // The request starts when the screen appears, so the stack has to settle before there is
    // anything to wait for. The result of the wait is dropped; callers check the rows or the
    // notices. Null means the factory did not create this kind of screen.
    QZ_RX27HabitListViewController *openCategories(const QString &imei = kHabitsAdministered)
    {
        QZ_BaseViewController *screen = QZ_ScreenFactoryTable::shared().createNamedScreen(
            QStringLiteral("QZ_RX27HabitListViewController"), {{"device", deviceRecord(imei)}});
        mBase->pushViewController(screen);
        settle();
        auto *list = qobject_cast<QZ_RX27HabitListViewController *>(screen);
        if (list)
            waitForSlot(list);
        return list;
    }

    // Rows of another kind, such as the add row, and rows without a cell are left out. An index
    // into the result is therefore a row number only while the wanted rows come first without
    // gaps.
    template <typename Row>
    static QList<Row *> rowsOf(QZ_RecycledRowList *list)
    {
        QList<Row *> rows;
        for (int row = 0; row < list->rowCount(); ++row)
            if (auto *typed = qobject_cast<Row *>(list->cellForRow(row)))
                rows << typed;
        return rows;
    }

    // Null when there is no such category row, or when the tap did not bring up a habit screen.
    QZ_RX27HabitSubListViewController *openCategory(QZ_RX27HabitListViewController *categories, int row)
    {
        const auto rows = rowsOf<QZ_RX27HabitTableViewCell>(categories->mHabitsTableview());
        if (row >= rows.size())
            return nullptr;
        WindowInput::tap(rows.at(row));
        settle();
        return qobject_cast<QZ_RX27HabitSubListViewController *>(mBase->topViewController());
    }

    // Joins number and name with one blank, as in "1 自己整理书包". A habit without a name leaves the
    // blank at the end: "2 ".
    static QStringList shownHabits(QZ_RX27HabitSubListViewController *habits)
    {
        QStringList shown;
        for (auto *row : rowsOf<QZ_RX27HabitSubTableViewCell>(habits->mHabitsTableview()))
            shown << row->mIndexLabel()->text() + " " + row->mNameLabel()->text();
        return shown;
    }

    // The add row, scrolled into sight where there is one.
    static QZ_AddBtnTableViewCell *addRow(QZ_RX27HabitSubListViewController *habits)
    {
        QZ_RecycledRowList *list = habits->mHabitsTableview();
        list->scrollToRow(list->rowCount() - 1);
        // The add row can only be the last one. Where a habit stands there instead, the cast gives
        // null, which the tests read as "not editable".
        return qobject_cast<QZ_AddBtnTableViewCell *>(list->cellForRow(list->rowCount() - 1));
    }

    // Counts from 0 while the labels count from 1: row 2 shows "3". Out of range gives null.
    static QZ_RX27HabitSubTableViewCell *habitRow(QZ_RX27HabitSubListViewController *habits, int row)
    {
        return rowsOf<QZ_RX27HabitSubTableViewCell>(habits->mHabitsTableview()).value(row);
    }

    // In order of arrival. In these tests 16 asks for the categories, 17 adds a habit, 18 deletes
    // one and 19 sends one to the device.
    QList<int> receivedOpts() const
    {
        QList<int> opts;
        for (const auto &in : world.service.received())
            opts << in.opt;
        return opts;
    }

    QZ_RX27HabitSubListViewController *openEditable()
    {
        QZ_RX27HabitListViewController *categories = openCategories();
        return categories ? openCategory(categories, kEditableCategory) : nullptr;
    }

    // Needs a habit screen that has an add row, since the row is used without a check.
    QZ_RX27AddCustomHabitViewController *openAddScreen(QZ_RX27HabitSubListViewController *habits)
    {
        WindowInput::tap(addRow(habits)->mAddBtn());
        settle();
        return qobject_cast<QZ_RX27AddCustomHabitViewController *>(mBase->topViewController());
    }

private slots:
    void initTestCase() { QVERIFY(world.start()); }
    void init()
    {
        world.setUp();
        RX27ServiceWorld::logIn();
        // Has to come before a screen is opened, because openCategories creates its screen by
        // name.
        QZ_RX27Screens::registerScreens();
        mWindow = std::make_unique<QWidget>();
        mWindow->resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
        QZ_KeyWindow::setWindow(mWindow.get());
        // The plain root stays at the bottom of the stack, so with categories, habits and the add
        // screen open the stack holds four controllers.
        mBase = new QZ_NavigationController(new QZ_BaseViewController, mWindow.get());
        mBase->setGeometry(mWindow->rect());
        mWindow->show();
        settle();
    }
    void cleanup()
    {
        // The key window is cleared first, so that it does not point to a destroyed widget.
        // Settling afterwards finishes deferred deletions before the world is torn down.
        QZ_KeyWindow::setWindow(nullptr);
        mWindow.reset();
        settle();
        world.tearDown();
    }

    void categoriesAreAskedForOnEveryAppearance()
    {
        QZ_RX27HabitListViewController *categories = openCategories();
        QVERIFY(categories);
        QCOMPARE(categories->title(), QStringLiteral("好习惯"));
        // The whole object is compared, so the request may carry nothing besides the imei.
        QCOMPARE(world.service.received().first().info, (QJsonObject{{"imei", kHabitsAdministered}}));
        QStringList titles;
        for (auto *row : rowsOf<QZ_RX27HabitTableViewCell>(categories->mHabitsTableview()))
            titles << row->mTitleLabel()->text();
        QCOMPARE(titles, (QStringList{"生活习惯", "学习习惯", "我的习惯"}));
        QZ_RX27HabitSubListViewController *habits = openCategory(categories, 1);
        QVERIFY(habits);
        QCOMPARE(habits->title(), QStringLiteral("学习习惯"));
        mBase->topViewController()->naviBackBtnAction();
        settle();
        // Coming back makes the category screen visible again. The wait succeeds only if that
        // started a new request, which is the second 16 below.
        QVERIFY(waitForSlot(categories));
        QCOMPARE(receivedOpts(), (QList<int>{16, 16}));
    }

    // Both conditions are needed: the rows drop one of them at a time, the editable category first
    // and then the administrator's right.
    void editingOnlyForTheAdministratorInAnEditableCategory_data()
    {
        QTest::addColumn<QString>("imei");
        QTest::addColumn<int>("category");
        QTest::addColumn<bool>("editable");
        QTest::newRow("administrator, fixed category") << kHabitsAdministered << 0 << false;
        QTest::newRow("administrator, editable category") << kHabitsAdministered << kEditableCategory << true;
        QTest::newRow("follower, editable category") << kHabitsFollowed << kEditableCategory << false;
    }
    void editingOnlyForTheAdministratorInAnEditableCategory()
    {
        QFETCH(QString, imei);
        QFETCH(int, category);
        QFETCH(bool, editable);
        QZ_RX27HabitSubListViewController *habits = openCategory(openCategories(imei), category);
        QVERIFY(habits);
        QCOMPARE(habits->isEditable(), editable);
        QCOMPARE(addRow(habits) != nullptr, editable);
        if (editable) {
            // The add button stands in the middle of the row as wide as the screen.
            QZ_AddBtnTableViewCell *add = addRow(habits);
            QCOMPARE(add->width(), habits->width());
            // One pixel of play, because the centre of an integer rectangle is rounded.
            QVERIFY(qAbs(add->mAddBtn()->geometry().center().x() - add->width() / 2) <= 1);
        }
        const QStringList shown = shownHabits(habits);
        QVERIFY(!shown.isEmpty());
        QVERIFY(shown.first().startsWith("1 "));
        for (auto *row : rowsOf<QZ_RX27HabitSubTableViewCell>(habits->mHabitsTableview()))
            QCOMPARE(row->mDeleteBtn()->isVisible(), editable);
        // Anyone sends a habit to the device.
        WindowInput::tap(habitRow(habits, 0));
        QVERIFY(waitForSlot(habits));
        QCOMPARE(notifier.textsOfKind("toast"), QStringList{"请求成功,请等待..."});
        const DevServerSecondFamily::Received sent = world.service.received().last();
        QCOMPARE(sent.opt, 19);
        QCOMPARE(sent.problem, QString());
        QCOMPARE(sent.info.value("imei").toString(), imei);
        // Cuts the leading "1 " off the shown text, which leaves the bare name.
        QCOMPARE(sent.info.value("habitName").toString(), shown.first().mid(2));
        // isDouble is true for every JSON number, so an id sent as text would fail here.
        QVERIFY(sent.info.value("habitId").isDouble());
    }

    // An undefined value leaves the key out of the JSON object, so the first row stands for a
    // category without detailList and the second for one with an empty list.
    void oddCategoriesShowWhatTheyCan_data()
    {
        QTest::addColumn<QJsonValue>("detailList");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("no list") << QJsonValue(QJsonValue::Undefined) << QStringList{};
        QTest::newRow("empty") << QJsonValue(QJsonArray{}) << QStringList{};
        QTest::newRow("a habit without id, one without name")
            << QJsonValue(QJsonArray{QJsonObject{{"habitName", "无编号"}}, QJsonObject{{"id", 7}}})
            << QStringList{"1 无编号", "2 "};
    }
    void oddCategoriesShowWhatTheyCan()
    {
        QFETCH(QJsonValue, detailList);
        QFETCH(QStringList, shown);
        const QJsonObject category{{"id", 9}, {"title", "其他"}, {"type", 1}, {"detailList", detailList}};
        // Scripted before the screen opens, because the request goes out as soon as it appears.
        world.service.scriptRawReply(16, QJsonDocument(QJsonObject{{"error", 0}, {"data", QJsonArray{category}}}).toJson());
        QZ_RX27HabitSubListViewController *habits = openCategory(openCategories(), 0);
        QVERIFY(habits);
        QCOMPARE(shownHabits(habits), shown);
        // The add row depends on the category and the device, not on there being any habits, so it
        // is there even when the list is empty or missing.
        QVERIFY(addRow(habits));
        // Habits lacking an id or a name are never sent.
        for (int row = 0; row < shown.size(); ++row)
            WindowInput::tap(habitRow(habits, row));
        settle();
        // Still only the request for the categories, whatever was tapped.
        QCOMPARE(receivedOpts(), QList<int>{16});
    }

    // A category whose habits are not a list of records makes the whole reply malformed: no
    // category is shown, and the failure is told.
    void malformedCategoriesShowNothing_data()
    {
        // The expected problem gives the path to the wrong value: the list itself in the first
        // row, its element at index 1 in the second, after a valid element 0.
        QTest::addColumn<QJsonValue>("detailList");
        QTest::addColumn<QString>("problem");
        QTest::newRow("habits that are no list") << QJsonValue("none") << R"("data[0].detailList" is a text, not a list)";
        QTest::newRow("a habit that is no record") << QJsonValue(QJsonArray{QJsonObject{{"habitName", "无编号"}}, 5})
                                                   << R"("data[0].detailList[1]" is a number, not a record)";
    }
    void malformedCategoriesShowNothing()
    {
        QFETCH(QJsonValue, detailList);
        QFETCH(QString, problem);
        const QJsonObject category{{"id", 9}, {"title", "其他"}, {"type", 1}, {"detailList", detailList}};
        world.service.scriptRawReply(16, QJsonDocument(QJsonObject{{"error", 0}, {"data", QJsonArray{category}}}).toJson());
        // The path contains brackets and dots, which mean something else in a regular expression,
        // so it is escaped. The closing "$" lets nothing follow it.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("failed: reply of operation 16: " + QRegularExpression::escape(problem) + "$"));
        QZ_RX27HabitListViewController *categories = openCategories();
        QVERIFY(categories);
        QVERIFY(rowsOf<QZ_RX27HabitTableViewCell>(categories->mHabitsTableview()).isEmpty());
        QCOMPARE(notifier.textsOfKind("toast"), QStringList{"网络请求失败"});
    }

    // Numbers follow the position: once the second of three habits is gone, "3 少看电视" becomes "2
    // 少看电视". A refused delete leaves rows and numbers as they were.
    void deleteRemovesTheRowAndRenumbers_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("deleted") << false << QStringList{"1 自己整理书包", "2 少看电视"};
        QTest::newRow("refused") << true << QStringList{"1 自己整理书包", "2 帮忙做家务", "3 少看电视"};
    }
    void deleteRemovesTheRowAndRenumbers()
    {
        QFETCH(bool, fails);
        QFETCH(QStringList, after);
        QZ_RX27HabitSubListViewController *habits = openEditable();
        QVERIFY(habits);
        if (fails) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed: error 1"));
            // Makes the coming delete fail with error 1, while the earlier request for the
            // categories has already been answered.
            world.service.failNext(18);
        }
        WindowInput::tap(habitRow(habits, 1)->mDeleteBtn());
        QCOMPARE(notifier.textsOfKind("alert"), QStringList{"确认删除该习惯吗?"});
        QCOMPARE(notifier.shownOfKind("alert").first().buttons, (QStringList{"取消", "确认"}));
        // Buttons are counted from 0 in the order shown, so 1 is "确认" and 0 is "取消".
        QVERIFY(notifier.pressAlertButton(1));
        // Holds the row of the delete under way and goes back to -1 when the request ends, also
        // after a failure.
        QCOMPARE(habits->mDeleteIndex(), 1);
        QVERIFY(waitForSlot(habits));
        QCOMPARE(shownHabits(habits), after);
        QCOMPARE(habits->mDeleteIndex(), -1);
        const DevServerSecondFamily::Received del = world.service.received().last();
        QCOMPARE(del.opt, 18);
        // The id of the habit in the tapped row, not its row index 1 or its shown number 2.
        QCOMPARE(del.info.value("id").toInt(), 302);
        QCOMPARE(del.info.value("memberId").toString(), deviceRecord(kHabitsAdministered).value("relationshipId").toString());
        QCOMPARE(del.info.value("imei").toString(), kHabitsAdministered);
    }

    // Pressing "取消" must leave the three habits in place and send nothing beyond the first request
    // for the categories.
    void cancelledDeleteSendsNothing()
    {
        QZ_RX27HabitSubListViewController *habits = openEditable();
        WindowInput::tap(habitRow(habits, 0)->mDeleteBtn());
        QVERIFY(notifier.pressAlertButton(0));
        settle();
        QCOMPARE(receivedOpts(), QList<int>{16});
        QCOMPARE(shownHabits(habits).size(), 3);
    }

    void aDeleteInFlightBlocksSends()
    {
        QZ_RX27HabitSubListViewController *habits = openEditable();
        WindowInput::tap(habitRow(habits, 2)->mDeleteBtn());
        QVERIFY(notifier.pressAlertButton(1));
        // Kept so that it can be compared after the taps: the same pointer shows that no tap
        // replaced the running request with its own.
        QZ_HttpJob *deletion = habits->mHttpHandler();
        QVERIFY(deletion && deletion->isRunning());
        WindowInput::tap(habitRow(habits, 0));
        WindowInput::tap(habitRow(habits, 0)->mDeleteBtn());
        QCOMPARE(habits->mHttpHandler(), deletion);
        QVERIFY(waitForSlot(habits));
        // One delete and no 19: the tap on the habit was dropped, not queued until the delete had
        // ended.
        QCOMPARE(receivedOpts(), (QList<int>{16, 18}));
        QCOMPARE(shownHabits(habits), (QStringList{"1 自己整理书包", "2 帮忙做家务"}));
        // The second delete button did not even ask for confirmation while the first delete was
        // running.
        QCOMPARE(notifier.textsOfKind("alert").size(), 1);
    }

    void customHabitIsTheLastRowAtOnce_data()
    {
        QTest::addColumn<bool>("answersId");
        QTest::newRow("the service answers its id") << true;
        QTest::newRow("no id: it cannot be sent") << false;
    }
    void customHabitIsTheLastRowAtOnce()
    {
        QFETCH(bool, answersId);
        // Must be set before the habit is saved, since it decides whether the reply to operation
        // 17 carries an id.
        world.service.setAddedHabitAnswersId(answersId);
        QZ_RX27HabitSubListViewController *habits = openEditable();
        QZ_RX27AddCustomHabitViewController *add = openAddScreen(habits);
        QVERIFY(add);
        QCOMPARE(add->title(), QStringLiteral("添加习惯"));
        // Typed with the keyboard still open: "保存" cleans the name before it goes.
        WindowInput::tap(add->mNameField());
        // The blanks at both ends must go while those inside the name stay: " read 30 min " is
        // sent as "read 30 min".
        QTest::keyClicks(add->mNameField(), QStringLiteral(" read 30 min "));
        QVERIFY(add->mNameField()->hasFocus());
        WindowInput::tap(add->mSaveBtn());
        // The add screen closes by itself after the reply, so the stack is polled until the habit
        // screen is on top again.
        QTRY_COMPARE_WITH_TIMEOUT(mBase->topViewController(), habits, QZTest::kEventMsecs);
        settle();
        QCOMPARE(notifier.textsOfKind("toast"), QStringList{"添加成功"});
        const DevServerSecondFamily::Received added = world.service.received().last();
        QCOMPARE(added.opt, 17);
        QCOMPARE(added.problem, QString());
        QCOMPARE(added.info.value("habitName").toString(), QStringLiteral("read 30 min"));
        // The id of the category, which is not the row number 2 it was opened by.
        QCOMPARE(added.info.value("parentId").toInt(), 3);
        QCOMPARE(added.info.value("imei").toString(), kHabitsAdministered);
        QCOMPARE(added.info.value("creater").toString(), deviceRecord(kHabitsAdministered).value("relationshipId").toString());
        // Three habits were there, so the new one is number 4. It is read from the screen without
        // asking for the categories again.
        QCOMPARE(shownHabits(habits).last(), QStringLiteral("4 read 30 min"));
        QCOMPARE(habits->mHabitsListArr().last().id.isPresent(), answersId);

        WindowInput::tap(habitRow(habits, 3));
        // Without an id the tap starts no request, and waiting for one would only fail. The last
        // request then remains the add, 17.
        if (answersId)
            QVERIFY(waitForSlot(habits));
        settle();
        QCOMPARE(world.service.received().last().opt, answersId ? 19 : 17);
    }

    // A blank name counts as missing, just like an empty one. The long name tests the field
    // itself: it takes 20 of the 25 typed characters.
    void addChecksTheName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("nothing") << "" << "";
        QTest::newRow("blanks only") << "   " << "";
        QTest::newRow("25 characters keep 20") << QString(25, u'a') << "";
    }
    void addChecksTheName()
    {
        QFETCH(QString, typed);
        QZ_RX27AddCustomHabitViewController *add = openAddScreen(openEditable());
        WindowInput::tap(add->mNameField());
        QTest::keyClicks(add->mNameField(), typed);
        // The limit already applies while typing, so this row ends here and saves nothing.
        if (typed.size() > 20) {
            QCOMPARE(add->mNameField()->text(), QString(20, u'a'));
            return;
        }
        WindowInput::tap(add->mSaveBtn());
        settle();
        QCOMPARE(notifier.textsOfKind("toast"), QStringList{"请输入名称"});
        // The name is checked before anything is sent: no 17 arrives, and the add screen stays
        // open for another try.
        QCOMPARE(receivedOpts(), QList<int>{16});
        QCOMPARE(mBase->topViewController(), add);
    }

    void deletePushClosesTheFlowForThisDevice_data()
    {
        QTest::addColumn<QString>("imei");
        QTest::addColumn<bool>("closes");
        QTest::newRow("this device") << kHabitsAdministered << true;
        QTest::newRow("another device") << kHabitsFollowed << false;
    }
    void deletePushClosesTheFlowForThisDevice()
    {
        QFETCH(QString, imei);
        QFETCH(bool, closes);
        QZ_RX27AddCustomHabitViewController *add = openAddScreen(openEditable());
        QVERIFY(add);
        // Publishes the event directly, without the push service, while all three habit screens
        // are open.
        QZ_AppEvent<QZ_SecondFamilyPush>::publish({QZ_SecondFamilyPush::Kind::Delete, imei});
        settle();
        // A matching imei closes the three habit screens together and leaves only the root.
        // Another device's imei leaves all four controllers in place.
        QCOMPARE(mBase->viewControllers().size(), closes ? 1 : 4);
    }
};

QZ_TEST_REGISTER(TstRX27Habits)
#include "tst_rx27habits.moc"
#include <QRegularExpression>
#include <QSignalSpy>
#include <QList>
