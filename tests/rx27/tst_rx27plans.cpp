/*
 * Taps and types its way through two connected screens, then compares what they show with what a
 * simulated service was sent. Requests are told apart by number: 32 asks for the list, 33 adds a
 * plan, 34 changes one and 35 deletes one. A test opens a screen by name, acts on it through
 * WindowInput, settles or waits for the pending reply, and then reads labels, recorded alerts and
 * received requests. The service world, the notifier and the fixed clock are shared between tests,
 * so init and cleanup set them up and release them in a fixed order around each test.
 */
#include "AppDelegate.h"
#include "DevServerSecondFamilyControl.h"
#include "GVXMedicationRemindActionSheetView.h"
#include "QZTest.h"
#include "QZ_Clock.h"
#include "QZ_PickerPanel.h"
#include "QZ_PickerWheel.h"
#include "QZ_PushService.h"
#include "QZ_RX27ContactTableViewCell.h"
#include "QZ_RX27PlanAddViewController.h"
#include "QZ_RX27PlanViewController.h"
#include "QZ_RX27Screens.h"
#include "RX27PhoneWindow.h"
#include "RX27ServiceWorld.h"
#include "WindowInput.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
// A demo device whose plans have the ids 15, 27, 14 and 6 in time order. The delete test relies on
// 15 being the first row, the change test on 27 being the second.
const QString kPlansDevice = QStringLiteral("868000000000017");
const QColor kBadgeGreen(151, 223, 45);
const QColor kBadgeBlue(0, 148, 255);
const QColor kBadgeYellow(252, 217, 0);
const QColor kBadgeRed(233, 71, 54);
} // namespace

// The second family's plan list and plan editor in a phone window, opened by name against the
// simulated service: order and rows, deleting, the time panel, the weekday sheet and its mask,
// and what a save sends.
class TstRX27Plans : public QObject {
    Q_OBJECT

    RX27ServiceWorld world;
    RX27PhoneWindow phone;
    QZ_RecordingNotifier &notifier = QZTestWorld::notifier();

    QVariantMap device() const { return RX27PhoneWindow::deviceRecord(world, kPlansDevice); }

    QZ_RX27PlanViewController *openList()
    {
        return phone.push<QZ_RX27PlanViewController>(QStringLiteral("QZ_RX27PlanViewController"), device());
    }

    // Null when the screen on top is of another class. Tests use that both ways: non-null shows
    // that the editor opened or stayed, null shows that a save closed it.
    QZ_RX27PlanAddViewController *topEditor() const
    {
        return qobject_cast<QZ_RX27PlanAddViewController *>(phone.base->topViewController());
    }

    // Opens the editor without the list below it, so no list query appears among the received
    // requests. An empty map leaves out the "plan" argument altogether, which is how the editor
    // learns that the plan is new.
    QZ_RX27PlanAddViewController *openEditor(const QVariantMap &plan)
    {
        QVariantMap args{{"device", device()}};
        if (!plan.isEmpty())
            args.insert("plan", plan);
        phone.base->pushViewController(
            QZ_ScreenFactoryTable::shared().createNamedScreen(QStringLiteral("QZ_RX27PlanAddViewController"), args));
        RX27PhoneWindow::settle();
        return topEditor();
    }

    // Joins badge letter and name for each row, as in "床 起床", where the badge is the last
    // character of the name. The loop ends at the first row without a cell, so the list's length
    // is checked together with its content.
    static QStringList shownRows(QZ_RX27PlanViewController *list)
    {
        QStringList shown;
        for (int row = 0; list->cellForRow(row); ++row)
            shown << list->cellForRow(row)->mAbnameLabel()->text() + " " + list->cellForRow(row)->mNicknameLabel()->text();
        return shown;
    }

    QList<int> receivedOpts() const
    {
        QList<int> opts;
        for (const auto &in : world.service.received())
            opts << in.opt;
        return opts;
    }

    // Searches from the newest request back, since the same opt can arrive several times. Without
    // a match it returns an empty object, so a comparison with expected fields fails instead of
    // crashing. The index has to be signed: with nothing received it starts at -1 and the loop is
    // skipped.
    QJsonObject lastInfo(int opt) const
    {
        for (qsizetype i = world.service.received().size() - 1; i >= 0; --i)
            if (world.service.received().at(i).opt == opt)
                return world.service.received().at(i).info;
        return {};
    }

    // Moves the timing clock past the panel's slide, with 10 ms to spare, so that isUp() and row
    // positions are read after the movement has ended. The weekday sheet is given the same wait.
    static void slide()
    {
        QZ_Timing::advance(QZ_PickerPanel::kSlideMsecs + 10);
        RX27PhoneWindow::settle();
    }

    // visualItemRect gives coordinates of the list's viewport, so the tap goes to the viewport and
    // not to the list widget, whose frame could shift the point. On a ticked row the tap removes
    // the tick.
    static void tapSheetRow(GVXMedicationRemindActionSheetView *sheet, int row)
    {
        QListWidget *list = sheet->mainTableView();
        WindowInput::tap(list->viewport(), list->visualItemRect(list->item(row)).center());
        RX27PhoneWindow::settle();
    }

    // An input method's commit, as a Chinese name arrives.
    static void type(QLineEdit *field, const QString &text)
    {
        // The tap gives the field focus as a touch would. The commit is inserted at the cursor and
        // does not clear earlier text, so the callers use it on a new plan's empty name field.
        WindowInput::tap(field);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(field, &commit);
    }

    // Waits only while a request is pending, because a save that is stopped before sending has no
    // reply to wait for. A QVERIFY that fails here marks the test as failed but returns from this
    // helper alone, so the caller's next lines still run.
    void save(QZ_RX27PlanAddViewController *editor)
    {
        WindowInput::tap(editor->mSaveBtn());
        RX27PhoneWindow::settle();
        if (editor->mHttpHandler())
            QVERIFY(RX27PhoneWindow::waitForSlot(editor));
    }

private slots:
    void initTestCase() { QVERIFY(world.start()); }
    void init()
    {
        world.setUp();
        // The world's set-up puts the real clock back: the day is fixed after it.
        QZ_Clock::setFixedNow(QDateTime(QDate(2026, 3, 2), QTime(12, 34)));
        RX27ServiceWorld::logIn();
        QZ_RX27Screens::registerScreens();
        phone.open();
    }
    // The window goes first, so that its screens are gone before the service they talk to. The
    // clock is reset last, or the fixed day would carry over into whatever runs next.
    void cleanup()
    {
        phone.close();
        world.tearDown();
        QZ_Clock::reset();
    }

    // By time of day, the name or "任务", the badge from the id, a delete button on every row.
    void listsPlansByTime()
    {
        QZ_RX27PlanViewController *list = openList();
        QVERIFY(list);
        QCOMPARE(list->title(), QStringLiteral("计划任务"));
        QCOMPARE(lastInfo(32), (QJsonObject{{"imei", kPlansDevice}}));
        QCOMPARE(shownRows(list), (QStringList{"床 起床", "读 晨读", "务 任务", "觉 睡觉"}));
        const QList<QColor> colours{kBadgeBlue, kBadgeRed, kBadgeGreen, kBadgeYellow}; // ids 15, 27, 14, 6
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(list->cellForRow(row)->badgeColor(), colours.at(row));
            QVERIFY(list->cellForRow(row)->mDeleteBtn()->isVisible());
            QVERIFY(list->cellForRow(row)->mTypeImgview()->pixmap().isNull());
        }
    }

    // The last row mixes usable and unusable times: 06:00 and 09:00 are sorted, while "7:5" (no
    // leading zeros), the empty text and "25:00" (no such hour) follow in their incoming order.
    // The sort therefore has to be stable for the unusable ones.
    void sortsByTheTimeText_data()
    {
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("text order is time order") << QStringList{"08:00", "07:30", "21:15"} << QStringList{"07:30", "08:00", "21:15"};
        QTest::newRow("midnight first") << QStringList{"23:59", "00:00"} << QStringList{"00:00", "23:59"};
        QTest::newRow("no HH:mm last, in order") << QStringList{"7:5", "09:00", "", "25:00", "06:00"}
                                                 << QStringList{"06:00", "09:00", "7:5", "", "25:00"};
    }
    void sortsByTheTimeText()
    {
        QFETCH(QStringList, times);
        QFETCH(QStringList, sorted);
        QList<QZ_RX27Plan> plans;
        for (const QString &time : times)
            plans << QZ_RX27Plan::fromJson({{"executionTime", time}});
        QStringList listed;
        for (const QZ_RX27Plan &plan : QZ_RX27PlanViewController::sortedByTime(plans))
            listed << plan.executionTime;
        QCOMPARE(listed, sorted);
    }

    // A title that is no text reads as empty, a time that is no text sorts last, an id that is no
    // number gives the green badge.
    void oddPlansStillList()
    {
        // The raw reply takes the place of the service's own answer to 32. Its order is the
        // reverse of the expected one: the plan with the number 900 as its time comes first and
        // must end up below the one at 13:00. The negative id -7 gets the same red badge as id 27
        // in the demo list.
        world.service.scriptRawReply(32, R"({"error":0,"msg":"","data":[{"id":"x","title":7,"executionTime":900},)"
                                         R"({"id":-7,"title":"午睡","executionTime":"13:00"}]})");
        QZ_RX27PlanViewController *list = openList();
        QCOMPARE(shownRows(list), (QStringList{"睡 午睡", "务 任务"}));
        QCOMPARE(list->cellForRow(0)->badgeColor(), kBadgeRed);
        QCOMPARE(list->cellForRow(1)->badgeColor(), kBadgeGreen);
    }

    // Deleting asks first, sends the plan's id, tells "删除成功" and asks for the list again.
    void deleteAsksThenQueriesAgain()
    {
        QZ_RX27PlanViewController *list = openList();
        WindowInput::tap(list->cellForRow(0)->mDeleteBtn());
        QCOMPARE(notifier.textsOfKind("alert"), QStringList{"确定删除该计划任务吗?"});
        QCOMPARE(notifier.shownOfKind("alert").first().buttons, (QStringList{"取消", "确定"}));
        QVERIFY(notifier.pressAlertButton(0));
        RX27PhoneWindow::settle();
        QCOMPARE(receivedOpts(), QList<int>{32});
        WindowInput::tap(list->cellForRow(0)->mDeleteBtn());
        QVERIFY(notifier.pressAlertButton(1));
        // This wait ends with the delete's reply, the next one with the reply to the repeated list
        // query. The toast is checked between them, the rows after the second, when the list has
        // been filled again.
        QVERIFY(RX27PhoneWindow::waitForSlot(list));
        QCOMPARE(lastInfo(35), (QJsonObject{{"imei", kPlansDevice}, {"memberId", RX27ServiceWorld::kGuardianUid}, {"id", 15}}));
        QCOMPARE(notifier.textsOfKind("toast"), QStringList{"删除成功"});
        QVERIFY(RX27PhoneWindow::waitForSlot(list));
        QCOMPARE(receivedOpts(), (QList<int>{32, 35, 32}));
        QCOMPARE(shownRows(list), (QStringList{"读 晨读", "务 任务", "觉 睡觉"}));
    }

    // A new plan: the time panel's time from the start, every day until the sheet says otherwise,
    // listed in time order after the save.
    void aNewPlanIsSavedAndListedInTimeOrder()
    {
        // Replaces the 12:34 from init before the editor opens, since a new plan takes its time
        // from the clock. 07:05 also sorts ahead of the demo plans, so the saved row has to appear
        // at the top.
        QZ_Clock::setFixedNow(QDateTime(QDate(2026, 3, 2), QTime(7, 5)));
        QZ_RX27PlanViewController *list = openList();
        WindowInput::tap(list->mAddBtn());
        RX27PhoneWindow::settle();
        QZ_RX27PlanAddViewController *editor = topEditor();
        QVERIFY(editor);
        type(editor->mNameField(), QStringLiteral("吃早饭"));
        save(editor);
        // Compared as a whole, so an extra field fails too. An added plan names its sender as
        // "creater" and carries no id, whereas a changed one uses "updater" and sends its id.
        QCOMPARE(lastInfo(33), (QJsonObject{{"imei", kPlansDevice},
                                            {"creater", RX27ServiceWorld::kGuardianUid},
                                            {"title", "吃早饭"},
                                            {"frequency", "1111111"},
                                            {"executionTime", "07:05"}}));
        QCOMPARE(phone.base->topViewController(), list);
        QVERIFY(RX27PhoneWindow::waitForSlot(list));
        QCOMPARE(shownRows(list), (QStringList{"饭 吃早饭", "床 起床", "读 晨读", "务 任务", "觉 睡觉"}));
    }

    // The editor's title, fields and time at first sight.
    void theEditorStartsFromThePlan_data()
    {
        // The panel column is the time the wheels stand on, kept apart from the button's text.
        // 23:59:30 shows as 23:59, with the seconds dropped. With "8点" the button keeps that text
        // while the panel falls back to the current time, 12:34.
        QTest::addColumn<QVariantMap>("plan");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QTime>("panel");
        QTest::newRow("new at 7:05") << QVariantMap() << QTime(7, 5) << "" << "07:05" << "每天" << QTime(7, 5);
        QTest::newRow("new at 23:59") << QVariantMap() << QTime(23, 59, 30) << "" << "23:59" << "每天" << QTime(23, 59);
        QTest::newRow("new at 0:00") << QVariantMap() << QTime(0, 0) << "" << "00:00" << "每天" << QTime(0, 0);
        QTest::newRow("a plan") << QVariantMap{{"id", 27}, {"title", "晨读"}, {"executionTime", "08:00"}, {"frequency", "1111100"}}
                                << QTime(12, 34) << "晨读" << "08:00" << "周一 至 周五" << QTime(8, 0);
        QTest::newRow("a time that is no HH:mm") << QVariantMap{{"id", 27}, {"title", "晨读"}, {"executionTime", "8点"}, {"frequency", "0010000"}}
                                                 << QTime(12, 34) << "晨读" << "8点" << "周三" << QTime(12, 34);
    }
    void theEditorStartsFromThePlan()
    {
        QFETCH(QVariantMap, plan);
        QFETCH(QTime, now);
        QFETCH(QString, name);
        QFETCH(QString, time);
        QFETCH(QString, repeat);
        QFETCH(QTime, panel);
        QZ_Clock::setFixedNow(QDateTime(QDate(2026, 3, 2), now));
        QZ_RX27PlanAddViewController *editor = openEditor(plan);
        QVERIFY(editor);
        QCOMPARE(editor->title(), QStringLiteral("添加计划任务"));
        QCOMPARE(editor->mNameField()->text(), name);
        QCOMPARE(editor->mTimeBtn()->text(), time);
        QCOMPARE(editor->mRepeatLabel()->text(), repeat);
        QCOMPARE(editor->mDatePickerBackView()->time(), panel);
    }

    // Opening the panel keeps a plan's time; turning it sets the button, which is what is sent.
    void aChangedPlanKeepsItsTimeUntilThePanelMoves()
    {
        QZ_RX27PlanViewController *list = openList();
        WindowInput::tap(list->cellForRow(1)); // 晨读 at 08:00
        RX27PhoneWindow::settle();
        QZ_RX27PlanAddViewController *editor = topEditor();
        QVERIFY(editor);
        QZ_PickerPanel *panel = editor->mDatePickerBackView();
        WindowInput::tap(editor->mTimeBtn());
        slide();
        QVERIFY(panel->isUp());
        QCOMPARE(editor->mTimeBtn()->text(), QStringLiteral("08:00"));
        QZ_PickerWheel *minutes = panel->wheels().at(1);
        // Tapping two row heights below the wheel's middle picks the minute two places further on:
        // from 00 to 02, hence 08:02 on the button.
        WindowInput::tap(minutes, QPoint(minutes->width() / 2, minutes->height() / 2 + 2 * QZ_PickerWheel::kRowHeight));
        RX27PhoneWindow::settle();
        QCOMPARE(editor->mTimeBtn()->text(), QStringLiteral("08:02"));
        // A touch on the screen beside the rows closes the panel.
        QTest::mouseClick(editor->window()->windowHandle(), Qt::LeftButton, {},
                          editor->mapTo(editor->window(), QPoint(editor->width() / 2, 200)));
        slide();
        QVERIFY(!panel->isUp());
        save(editor);
        QCOMPARE(lastInfo(34), (QJsonObject{{"imei", kPlansDevice},
                                            {"updater", RX27ServiceWorld::kGuardianUid},
                                            {"title", "晨读"},
                                            {"frequency", "1111100"},
                                            {"executionTime", "08:02"},
                                            {"id", 27}}));
        QCOMPARE(phone.base->topViewController(), list);
        QVERIFY(RX27PhoneWindow::waitForSlot(list));
        QCOMPARE(shownRows(list), (QStringList{"床 起床", "读 晨读", "务 任务", "觉 睡觉"}));
    }

    // Days ticked on the sheet (it opens on every day for a new plan) become the Monday-first mask
    // and its text; the mask is what the save sends.
    void theWeekdaySheetSetsTheMask_data()
    {
        // The sheet has Sunday at row 0, the mask has Monday at digit 0. Row 0 thus maps to the
        // last digit and any other row r to digit r - 1. Unticking rows 0 and 6 clears the last
        // two digits and leaves 1111100; unticking 2, 4, 5 and 6 leaves Sunday, Monday and
        // Wednesday, which is 1010001.
        QTest::addColumn<QList<int>>("untick"); // sheet rows, Sunday first
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        QTest::newRow("Monday to Friday") << QList<int>{0, 6} << "1111100" << "周一 至 周五";
        QTest::newRow("Saturday and Sunday") << QList<int>{1, 2, 3, 4, 5} << "0000011" << "周六 至 周日";
        QTest::newRow("Wednesday") << QList<int>{0, 1, 2, 4, 5, 6} << "0010000" << "周三";
        QTest::newRow("Monday, Wednesday, Sunday") << QList<int>{2, 4, 5, 6} << "1010001" << "周日、周一、周三";
        QTest::newRow("none") << QList<int>{0, 1, 2, 3, 4, 5, 6} << "0000000" << "无";
    }
    void theWeekdaySheetSetsTheMask()
    {
        QFETCH(QList<int>, untick);
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QZ_RX27PlanViewController *list = openList();
        WindowInput::tap(list->mAddBtn());
        RX27PhoneWindow::settle();
        QZ_RX27PlanAddViewController *editor = topEditor();
        QVERIFY(editor);
        QVERIFY(!editor->mSelectRepeatView());
        WindowInput::tap(editor->mRepeatBtn());
        slide();
        GVXMedicationRemindActionSheetView *sheet = editor->mSelectRepeatView();
        QVERIFY(sheet);
        // Seven ticks at the start are the reason why the table lists the rows to untick: each tap
        // below takes one day away.
        QCOMPARE(sheet->checkRowArray().size(), 7);
        for (int row : untick)
            tapSheetRow(sheet, row);
        WindowInput::tap(sheet->addButton());
        slide();
        QCOMPARE(editor->mRepeatTimeStr(), mask);
        QCOMPARE(editor->mRepeatLabel()->text(), text);
        type(editor->mNameField(), QStringLiteral("练琴"));
        save(editor);
        QCOMPARE(lastInfo(33).value("frequency").toString(), mask);
        // The sheet opened again on "0000000" ticks all seven.
        if (mask == "0000000") {
            QCOMPARE(topEditor(), nullptr);
            QZ_RX27PlanAddViewController *again = openEditor({{"id", 1}, {"title", "练琴"}, {"executionTime", "12:34"}, {"frequency", mask}});
            WindowInput::tap(again->mRepeatBtn());
            slide();
            QCOMPARE(again->mSelectRepeatView()->checkRowArray().size(), 7);
        }
    }

    // Saving checks the name only; a missing value it must send stops the save without a word.
    void savingNeedsANameAndEveryValue_data()
    {
        QTest::addColumn<QVariantMap>("plan");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("alert");
        // One complete plan with a single key taken out per row, so a save that stops can be
        // traced to that key. An empty alert column stands for the silent stop.
        const QVariantMap whole{{"id", 27}, {"title", "晨读"}, {"executionTime", "08:00"}, {"frequency", "1111100"}};
        QVariantMap noId = whole;
        noId.remove("id");
        QVariantMap noFrequency = whole;
        noFrequency.remove("frequency");
        QVariantMap noTime = whole;
        noTime.remove("executionTime");
        QTest::newRow("new, no name") << QVariantMap() << "" << "请输入任务名称";
        QTest::newRow("a plan without a title") << whole << "" << "请输入任务名称";
        QTest::newRow("no id") << noId << "晨读" << "";
        QTest::newRow("no frequency") << noFrequency << "晨读" << "";
        QTest::newRow("no time") << noTime << "晨读" << "";
    }
    void savingNeedsANameAndEveryValue()
    {
        QFETCH(QVariantMap, plan);
        QFETCH(QString, name);
        QFETCH(QString, alert);
        // A new plan has to stay an empty map here; inserting a title would make openEditor pass
        // it on as an existing plan.
        if (!plan.isEmpty())
            plan.insert("title", name);
        QZ_RX27PlanAddViewController *editor = openEditor(plan);
        QVERIFY(editor);
        // Tapped directly rather than through save(), because no request may start here and there
        // is nothing to wait for.
        WindowInput::tap(editor->mSaveBtn());
        RX27PhoneWindow::settle();
        QCOMPARE(notifier.textsOfKind("alert"), alert.isEmpty() ? QStringList() : QStringList{alert});
        if (!alert.isEmpty())
            QCOMPARE(notifier.shownOfKind("alert").first().title, QStringLiteral("温馨提示"));
        QVERIFY(!editor->mHttpHandler());
        QVERIFY(world.service.received().isEmpty());
        QCOMPARE(topEditor(), editor);
    }

    // A refusal keeps the editor open with its input.
    void aRefusalKeepsTheEditor()
    {
        QZ_RX27PlanAddViewController *editor = openEditor({});
        type(editor->mNameField(), QStringLiteral("练琴"));
        // Makes the service refuse the coming 33. The request still goes out and is answered, so
        // save() has a reply to wait for, unlike in the test above.
        world.service.failNext(33);
        save(editor);
        QCOMPARE(notifier.textsOfKind("alert"), QStringList{"服务器繁忙,请稍后再试"});
        QCOMPARE(topEditor(), editor);
        QCOMPARE(editor->mNameField()->text(), QStringLiteral("练琴"));
    }

    // The list does not follow second-family pushes.
    void theListIgnoresAnUnbindingPush()
    {
        QZ_RX27PlanViewController *list = openList();
        // The first line of the control's answer is JSON whose "payload" is the notification, so
        // the push has the form that the simulated service itself produces for an unbinding.
        const QStringList answer = DevServerSecondFamilyControl::execute(world.service, {"unbind", kPlansDevice, "10001"});
        const QJsonObject push = QJsonDocument::fromJson(answer.first().toUtf8()).object();
        AppDelegate delegate;
        QZ_PushService::shared()->feedRemoteNotification(push.value("payload").toObject().toVariantMap());
        RX27PhoneWindow::settle();
        QCOMPARE(phone.base->topViewController(), list);
    }
};

QZ_TEST_REGISTER(TstRX27Plans)
#include "tst_rx27plans.moc"
