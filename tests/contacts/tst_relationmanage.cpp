/*
 * Runs the member screen of a watch through taps while the simulated server answers, and compares
 * what the screen shows, what reaches the server and what the client has cached. Before each case
 * init() makes the vq71 the current watch and keeps its imei. openAndList() must come next, since
 * the row and button helpers dereference screen without a check. A change then takes the same
 * path: tapEdit() uncovers the columns, tapColumn() raises a question, an alert button is pressed
 * by index, and the case waits for a word at the server or for its answer at the client.
 */
#include "FamilyNumbersFixture.h"
#include "QZ_RelationManageCell.h"
#include "QZ_RelationManageViewController.h"
#include "QZ_Timing.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

// The members of the vq71 as its administrator meets them against the simulator: the panel and
// the numbered rows, the hand-over and the removal each after its confirmation, and what a
// refusal, a cancel or a member record without its ids leave.
class TstRelationManage : public QObject {
    Q_OBJECT
    FamilyNumbersFixture f;
    QString imei;
    // Turns null by itself when the screen object is deleted, so a screen that closed in one case
    // leaves no dangling pointer for the next.
    QPointer<QZ_RelationManageViewController> screen;

    // True once the server has received the list query and the client has read the answer. Waiting
    // for the answer matters, because the rows are filled from it. A screen that failed to open
    // ends the chain before either wait starts.
    bool openAndList()
    {
        screen = f.open<QZ_RelationManageViewController>("QZ_RelationManageViewController", {});
        return screen && f.app.server.waitForWord("WEARER_GET_ALL_BINDINGS") && f.app.waitForRead("R_WEARER_GET_ALL_BINDINGS");
    }
    // Reads labels until cellForRow() returns null, so the length of the result is the screen's
    // own row count. With no row at all the list is empty. rowNames() walks the same way.
    QStringList rowNumbers() const
    {
        QStringList numbers;
        for (int row = 0; screen->cellForRow(row); ++row)
            numbers << screen->cellForRow(row)->mIndexLabel()->text();
        return numbers;
    }
    QStringList rowNames() const
    {
        QStringList names;
        for (int row = 0; screen->cellForRow(row); ++row)
            names << screen->cellForRow(row)->mNameLabel()->text();
        return names;
    }
    // Toggles editing with the first item of the navigation bar. That item exists only when there
    // is a member besides the administrator, and constFirst() must not be called on an empty list.
    void tapEdit() { WindowInput::tap(screen->rightBarItems().constFirst()); }
    // Needs editing to be on, as the buttons are hidden otherwise. The row counts from 0 without
    // the administrator: row 1 is the member numbered 3 on the screen.
    void tapColumn(int row, bool transfer)
    {
        QZ_RelationManageCell *cell = screen->cellForRow(row);
        WindowInput::tap(transfer ? cell->mTransferBtn() : cell->mUnbindBtn());
    }
    // Asks the client's cached device record. What the server holds is read separately with
    // serverMemberAdmin(), so a case can tell whether both sides changed.
    bool isAdminOfVq71() const
    {
        return QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(imei).value("isAdmin").toBool();
    }
    // Returns the id inside the nested member record, which is a different number from the entry's
    // wearerId. Empty when no entry is flagged as administrator.
    static QString serverMemberAdmin(const QVariantList &members)
    {
        for (const QVariant &m : members)
            if (m.toMap().value("isAdmin").toBool())
                return m.toMap().value("member").toMap().value("id").toString();
        return {};
    }

private slots:
    void initTestCase() { QVERIFY(f.start()); }
    void init()
    {
        QVERIFY(f.setUp());
        const QVariantMap vq71 = FamilyNumbersFixture::watchOf("vq71");
        imei = vq71.value("imei").toString();
        QZ_GlobalData::shareQZData()->setMCurDeviceInfo(vq71);
        // Fixes the starting point: without it the later check that the role is gone could pass on
        // a watch that never had it.
        QVERIFY(isAdminOfVq71());
    }
    void cleanup() { f.tearDown(); }

    void panelAndNumberedRows()
    {
        QVERIFY(openAndList());
        QCOMPARE(screen->mManageNameLabel()->text(), QString("爸爸"));
        QCOMPARE(screen->mManagePhoneLabel()->text(), QString("13800000000"));
        // Numbering starts at 2 because the administrator stands in the panel above and takes no
        // row.
        QCOMPARE(rowNumbers(), (QStringList{"2", "3", "4"}));
        QCOMPARE(rowNames(), (QStringList{"妈妈", "爷爷", "奶奶"}));
        const QStringList colours{"#fe6d0f", "#fe6d0f", "#37a9f8"};
        // The row number is passed as the failure text, so a wrong colour tells which row it was
        // in.
        for (int row = 0; row < 3; ++row)
            QVERIFY2(screen->cellForRow(row)->mIndexLabel()->styleSheet().contains(colours.at(row)), qPrintable(QString::number(row)));
        QCOMPARE(QZ_RelationManageViewController::relationPictureName(FamilyNumbersFixture::watchOf("vq71"), 2),
                 QString("qzadd_relation_vq71v64_2.png"));
        // Not editing: the columns are hidden and the member panel starts at the left edge.
        QVERIFY(!screen->cellForRow(0)->mRightView()->isVisible());
        QCOMPARE(screen->cellForRow(0)->mMiddelView()->x(), 0);
        tapEdit();
        QVERIFY(screen->mIsEditing());
        QVERIFY(screen->cellForRow(0)->mUnbindBtn()->isVisible());
        QCOMPARE(screen->cellForRow(0)->mLeftView()->x(), 0);
        QCOMPARE(screen->cellForRow(0)->mMiddelView()->x(), QZ_RelationManageCell::kColumnWidth);
        // QRect::right() is the last pixel inside, left + width - 1. A view at x 10 that is 100
        // wide has right() 109, and its neighbour without gap or overlap starts at 110.
        QCOMPARE(screen->cellForRow(0)->mMiddelView()->geometry().right() + 1, screen->cellForRow(0)->mRightView()->x());
        // The columns' captions ("设为管理员", "解绑") read whole on one line, in type of 11 px at least.
        for (const QLabel *caption : {screen->cellForRow(0)->mLeftTitleLabel(), screen->cellForRow(0)->rightTitleLabel()}) {
            // QFontInfo gives the size of the font really in use, which may differ from the size
            // asked for in the QFont.
            QVERIFY2(QFontInfo(caption->font()).pixelSize() >= 11,
                     qPrintable(caption->text() + QStringLiteral(" in %1 px").arg(QFontInfo(caption->font()).pixelSize())));
            QVERIFY2(QFontMetrics(caption->font()).horizontalAdvance(caption->text()) <= caption->width(), qPrintable(caption->text()));
        }
        tapEdit(); // now "完成"
        QVERIFY(!screen->mIsEditing());
        QVERIFY(!screen->cellForRow(0)->mUnbindBtn()->isVisible());
    }

    void handOverClosesHalfASecondAfterSuccess()
    {
        QVERIFY(openAndList());
        tapEdit();
        tapColumn(1, true);
        QCOMPARE(f.app.alertTexts(), QStringList{"转让管理员|转让后,您将不能管理家庭成员,确定转让管理员?"});
        // Index 1 confirms and index 0 cancels, in this question and in the one for a removal.
        QVERIFY(f.app.notifier.pressAlertButton(1));
        QVERIFY(f.app.server.waitForWord("WEARER_CHANGE_ADMIN"));
        // Taken directly after the wait, while the hand-over is still the newest frame the server
        // has received.
        const DevServerFrame sent = f.app.server.receivedFrames().constLast();
        QCOMPARE(sent.field(1), imei);
        // Row 1 stands for wearerId 5102, and this is the id the request names. The same person's
        // member id, 10003, turns up below as the new administrator on the server.
        QCOMPARE(f.bodiesOf("WEARER_CHANGE_ADMIN").constFirst().toMap(), (QVariantMap{{"imei", imei}, {"wearerId", "5102"}}));
        // Lies between the server's receipt and the client's reading of the answer, the span in
        // which the screen has to be busy.
        QVERIFY(screen->isBusy());
        QVERIFY(f.app.waitForRead("R_WEARER_CHANGE_ADMIN"));
        QVERIFY(!screen->isBusy());
        QVERIFY(!isAdminOfVq71());
        QCOMPARE(serverMemberAdmin(f.app.simulation->peoplePlaces().members(imei)), QString("10003"));
        // Stops 1 ms short of the delay and then adds that millisecond, which pins the closing to
        // the exact moment. Depth 2 is this screen on top of the one below it, depth 1 means it
        // has gone.
        QZ_Timing::advance(QZ_RelationManageViewController::kBackDelayMsecs - 1);
        QCOMPARE(f.depth(), 2);
        QZ_Timing::advance(1);
        QCOMPARE(f.depth(), 1);
    }

    void handOverMakesTheOtherGuardianAdministrator()
    {
        const QVariantMap p3708 = FamilyNumbersFixture::watchOf("p3708");
        const QString p3708Imei = p3708.value("imei").toString();
        // Replaces the vq71 chosen by init(). It has to happen before the screen opens, because
        // the screen lists the members of the current watch.
        QZ_GlobalData::shareQZData()->setMCurDeviceInfo(p3708);
        QVERIFY(openAndList());
        QCOMPARE(rowNames(), QStringList{"妈妈"});
        tapEdit();
        tapColumn(0, true);
        QVERIFY(f.app.notifier.pressAlertButton(1));
        QVERIFY(f.app.waitForRead("R_WEARER_CHANGE_ADMIN"));
        // The world's guardians swapped roles: the mother administers the watch now.
        QVERIFY(!f.app.server.world().account("13800000002")->memberOf.contains(p3708Imei));
        // The account that gave the role away now has the watch in memberOf while the new
        // administrator has lost it there, so memberOf leaves out the watches an account
        // administers.
        QVERIFY(f.app.server.world().account("13800000000")->memberOf.contains(p3708Imei));
    }

    void removalQueriesAgainAndEndsEditing()
    {
        QVERIFY(openAndList());
        tapEdit();
        tapColumn(0, false);
        QCOMPARE(f.app.alertTexts(), QStringList{"解除绑定|解绑后,该用户将无法查看手表信息,确定解除绑定?"});
        // Opening the screen already sent one list query. Unless it is cleared, the wait for the
        // repeated query below would be met by that old frame.
        f.app.server.clearReceived();
        QVERIFY(f.app.notifier.pressAlertButton(1));
        QVERIFY(f.app.server.waitForWord("WEARER_ADMIN_DELETE"));
        QCOMPARE(f.bodiesOf("WEARER_ADMIN_DELETE").constFirst().toMap(),
                 (QVariantMap{{"imei", imei}, {"wearerId", "5101"}, {"memberId", "10002"}}));
        QVERIFY(f.app.server.waitForWord("WEARER_GET_ALL_BINDINGS"));
        // Clearing the server's frames does not reset the client's count of answers, so the answer
        // to the repeated query is the second one.
        QVERIFY(f.app.waitForRead("R_WEARER_GET_ALL_BINDINGS", 2));
        QCOMPARE(rowNames(), (QStringList{"爷爷", "奶奶"}));
        // The remaining members move up and are numbered from 2 again; the gap left by the removed
        // one is not kept.
        QCOMPARE(rowNumbers(), (QStringList{"2", "3"}));
        QVERIFY(!screen->mIsEditing());
        QVERIFY(!screen->cellForRow(0)->mUnbindBtn()->isVisible());
        QCOMPARE(f.depth(), 2);
    }

    // Qt Test runs the case once per row of this table, with init() and cleanup() around each run.
    void cancelSendsNothingAndKeepsTheRowSelected_data()
    {
        QTest::addColumn<bool>("transfer");
        QTest::newRow("hand-over") << true;
        QTest::newRow("removal") << false;
    }
    void cancelSendsNothingAndKeepsTheRowSelected()
    {
        QFETCH(bool, transfer);
        QVERIFY(openAndList());
        tapEdit();
        tapColumn(2, transfer);
        QVERIFY(f.app.notifier.pressAlertButton(0));
        // Keeps the event loop running for a moment, so that a request sent by mistake could still
        // arrive before the count.
        QTest::qWait(50);
        QCOMPARE(f.app.server.countOf("WEARER_CHANGE_ADMIN") + f.app.server.countOf("WEARER_ADMIN_DELETE"), 0);
        QCOMPARE(screen->mHandleIndex(), 2);
        QVERIFY(screen->cellForRow(2)->mMiddelView()->styleSheet().contains("#f2f0da"));
        QVERIFY(screen->cellForRow(2)->mLeftView()->styleSheet().contains("#fe6d0f"));
        // Selecting another row gives the first back its plain look.
        WindowInput::tap(screen->cellForRow(0)->mNameLabel());
        QCOMPARE(screen->mHandleIndex(), 0);
        QVERIFY(screen->cellForRow(2)->mMiddelView()->styleSheet().contains("#ffffff"));
    }

    void refusalChangesNothing()
    {
        QVERIFY(openAndList());
        // Someone else took over meanwhile: the server refuses this guardian.
        QVariantList members = f.app.simulation->peoplePlaces().members(imei);
        // Entry 0 is the administrator. The change is made on the server alone, so the client
        // still believes it has the role and offers the hand-over. Lists and maps are copies here,
        // hence the writing back into members and then into the simulation.
        QVariantMap first = members.at(0).toMap();
        first.insert("isAdmin", false);
        members[0] = first;
        f.app.simulation->peoplePlaces().setMembers(imei, members);
        tapEdit();
        tapColumn(0, true);
        QVERIFY(f.app.notifier.pressAlertButton(1));
        QVERIFY(f.app.waitForRead("R_WEARER_CHANGE_ADMIN"));
        QVERIFY(!screen->isBusy());
        QVERIFY(isAdminOfVq71());
        // Twice the closing delay: a close scheduled despite the refusal would have happened by
        // now.
        QZ_Timing::advance(QZ_RelationManageViewController::kBackDelayMsecs * 2);
        QCOMPARE(f.depth(), 2);
        QCOMPARE(rowNames(), (QStringList{"妈妈", "爷爷", "奶奶"}));
        QVERIFY(screen->mIsEditing());
    }

    // A hand-over sends only the wearerId, a removal the wearerId and the member id, which is why
    // the member id is missing in removal rows alone. In the last row member is a plain string,
    // and toMap() on it yields an empty map without an id.
    void membersWithoutTheirIdsSendNothing_data()
    {
        QTest::addColumn<bool>("transfer");
        QTest::addColumn<QVariantMap>("member");
        QTest::newRow("hand-over, no wearerId") << true << QVariantMap{{"member", QVariantMap{{"id", "10003"}}}};
        QTest::newRow("removal, no wearerId") << false << QVariantMap{{"member", QVariantMap{{"id", "10003"}}}};
        QTest::newRow("removal, no member id") << false << QVariantMap{{"wearerId", "5101"}, {"member", QVariantMap{}}};
        QTest::newRow("removal, member not a record") << false << QVariantMap{{"wearerId", "5101"}, {"member", "10003"}};
    }
    void membersWithoutTheirIdsSendNothing()
    {
        QFETCH(bool, transfer);
        QFETCH(QVariantMap, member);
        member.insert("relationshipName", "舅舅");
        // Keeps the administrator in front, so the incomplete member becomes row 0 and the Edit
        // button is there to tap.
        f.app.simulation->peoplePlaces().setMembers(
            imei, {f.app.simulation->peoplePlaces().members(imei).constFirst(), member});
        QVERIFY(openAndList());
        QCOMPARE(rowNames(), QStringList{"舅舅"});
        tapEdit();
        tapColumn(0, transfer);
        QVERIFY(f.app.notifier.pressAlertButton(1));
        QTest::qWait(50);
        QCOMPARE(f.app.server.countOf("WEARER_CHANGE_ADMIN") + f.app.server.countOf("WEARER_ADMIN_DELETE"), 0);
        QVERIFY(!screen->isBusy());
    }

    void listWithoutAdministratorKeepsThePanel()
    {
        QVERIFY(openAndList());
        // The portrait as the first answer left it, kept for comparison after a list that names no
        // administrator.
        const QPixmap before = screen->mManagePotraitImgview()->pixmap();
        f.app.simulation->peoplePlaces().setMembers(
            imei, {QVariantMap{{"wearerId", "5104"}, {"member", QVariantMap{{"id", "10009"}}}, {"relationshipName", "外婆"}}});
        screen->socketCall_GetTrackerBinds();
        QVERIFY(f.app.waitForRead("R_WEARER_GET_ALL_BINDINGS", 2));
        QCOMPARE(rowNames(), QStringList{"外婆"});
        QCOMPARE(screen->mManageNameLabel()->text(), QString("爸爸"));
        QCOMPARE(screen->mManagePhoneLabel()->text(), QString("13800000000"));
        // QPixmap has no comparison operator, so both are turned into images and compared by
        // content.
        QCOMPARE(screen->mManagePotraitImgview()->pixmap().toImage(), before.toImage());
    }

    void onlyTheAdministratorShowsNoEditButton()
    {
        // Set before the screen opens, so already the first answer holds nobody but the
        // administrator.
        f.app.simulation->peoplePlaces().setMembers(imei, {f.app.simulation->peoplePlaces().members(imei).constFirst()});
        QVERIFY(openAndList());
        QVERIFY(rowNames().isEmpty());
        QVERIFY(screen->rightBarItems().isEmpty());
        QCOMPARE(screen->mManageNameLabel()->text(), QString("爸爸"));
    }
};

// The moc include stands after the class because the generated code needs the full class
// definition.
QZ_TEST_REGISTER(TstRelationManage)
#include "tst_relationmanage.moc"
