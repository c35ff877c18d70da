#include "AppDelegate.h"
#include "QZ_AddBtnTableViewCell.h"
#include "QZTest.h"
#include "QZ_PushService.h"
#include "QZ_RX27EditViewController.h"
#include "QZ_RX27RelationTableViewCell.h"
#include "QZ_RX27RelationViewController.h"
#include "QZ_RX27Screens.h"
#include "QZ_RecycledRowList.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SecondFamily.h"
#include "QZ_SystemConfig.h"
#include "QZ_AppEvent.h"
#include "RX27PhoneWindow.h"
#include "RX27ServiceWorld.h"
#include "WindowInput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>

namespace {
// The demo world's device the guardian administers: a waiting (奶奶), an approved (妈妈) and a
// refused (舅舅) guardian, a friend (小明) and two phone contacts (王老师, 李阿姨).
const QString kRelationsDevice = QStringLiteral("868000000000017");
// Administered by another guardian; this guardian is an approved member.
const QString kRelationsMemberDevice = QStringLiteral("868000000000025");
// Badge colours by standing: orange for the administrator and for a guardian in an unlisted state,
// blue for approved guardians and contacts, grey for waiting or refused guardians.
const QColor kOrange(254, 109, 15);
const QColor kRelationBlue(55, 169, 248);
// QColor stores 0.8 as 52428 in a 16-bit channel (0.8 x 65535), the same value that "#cccccc"
// gives (204 x 257), so comparing it with a colour read from a style sheet is exact.
const QColor kGrey = QColor::fromRgbF(0.8, 0.8, 0.8);

// Wraps the entries in the envelope of a successful answer to request 3: error 0 and the entries
// under "list". Tests pass the result to scriptRawReply, which uses it in place of the service's
// own answer.
QByteArray listReply(const QJsonArray &list)
{
    return QJsonDocument(QJsonObject{{"error", 0}, {"msg", ""}, {"list", list}}).toJson(QJsonDocument::Compact);
}

// Reads the colour out of the label's style sheet. The pattern needs six lower-case hex digits
// after "background: "; without a match the captured text is empty, the QColor is invalid and the
// comparison in the test fails.
QColor backgroundOf(QLabel *label)
{
    static const QRegularExpression background(QStringLiteral("background: (#[0-9a-f]{6})"));
    return QColor(background.match(label->styleSheet()).captured(1));
}

// Before "color:" the pattern accepts the start of the text or a character other than a hyphen. A
// property such as "border-color:" is passed over that way, and the text colour is what gets read.
QColor colorOf(QLabel *label)
{
    static const QRegularExpression color(QStringLiteral("(?:^|[^-])color: (#[0-9a-f]{6})"));
    return QColor(color.match(label->styleSheet()).captured(1));
}

// Joins the kind of push and the device number with a colon in key2, for example
// "RX27Auth:868000000000025". The number after the colon decides whether an open screen is
// concerned.
QVariantMap customPush(const QString &key, const QString &imei)
{
    return {{"key1", "go_custom"}, {"key2", key + ":" + imei}};
}
} // namespace

// The relations screen in a phone window, opened by name as the home tab opens it, against the
// simulated service: the header and the rows by kind, edit mode, the confirmations and what they
// send, the add-contact and edit screens it opens, and the pushes.
class TstRX27Relations : public QObject {
    Q_OBJECT

    RX27ServiceWorld world;
    RX27PhoneWindow phone;
    QZ_RecordingNotifier &notifier = QZTestWorld::notifier();
    QList<QPair<QString, QVariantMap>> mOpened;

    QVariantMap device(const QString &imei = kRelationsDevice) const { return RX27PhoneWindow::deviceRecord(world, imei); }

    // Where opening sends a query, its answer has been handled on return; tests read header and
    // rows without a wait of their own.
    QZ_RX27RelationViewController *open(const QVariantMap &record)
    {
        return phone.push<QZ_RX27RelationViewController>(QStringLiteral("QZ_RX27RelationViewController"), record);
    }

    // Copies the matching requests in order of arrival, so size() tells how often an operation was
    // sent and first() gives the earliest.
    QList<DevServerSecondFamily::Received> receivedOf(int opt) const
    {
        QList<DevServerSecondFamily::Received> of;
        for (const auto &in : world.service.received())
            if (in.opt == opt)
                of << in;
        return of;
    }

    static QZ_RX27RelationTableViewCell *row(QZ_RX27RelationViewController *screen, int index)
    {
        return qobject_cast<QZ_RX27RelationTableViewCell *>(screen->cellForRow(index));
    }

    // Searches the screen's entries, whose positions match the table's rows; the add row comes
    // after them. An absent name gives -1, which the deletion test uses as its proof. Other
    // callers pass the result straight on as an index, so their names must be in the list.
    static int rowNamed(QZ_RX27RelationViewController *screen, const QString &name)
    {
        for (int i = 0; i < screen->mRelationArray().size(); ++i)
            if (screen->mRelationArray().at(i).relationshipName == name)
                return i;
        return -1;
    }

    // Switches edit mode on or off, depending on the current state. A member's screen has no edit
    // button; the QVERIFY then fails the test and leaves this helper, but the calling test goes on
    // with its next line.
    static void tapEdit(QZ_RX27RelationViewController *screen)
    {
        QVERIFY(screen->mEditBtn());
        WindowInput::tap(screen->mEditBtn());
        RX27PhoneWindow::settle();
    }

    // The own entry of the device record and one more.
    QJsonArray ownAnd(const QVariantMap &record, const QJsonArray &more) const
    {
        // The id and the isAdmin flag are copied from the record, so that the screen recognises
        // this entry as the guardian's own and puts it in the header. A list with one further
        // entry therefore gives an mRelationArray of size 1.
        QJsonArray list{QJsonObject{{"relationshipId", record.value("relationshipId").toString()},
                                    {"relationshipType", 1},
                                    {"relationshipName", "爸爸"},
                                    {"relationshipEnable", 1},
                                    {"isAdmin", record.value("isAdmin").toBool()}}};
        for (const QJsonValue &entry : more)
            list.append(entry);
        return list;
    }

    void standInAddContactScreen()
    {
        QZ_ScreenFactoryTable::shared().registerNamedScreen(QStringLiteral("QZ_RX27AddContactViewController"),
                                                            [this](const QVariantMap &args) {
                                                                mOpened << qMakePair(QStringLiteral("QZ_RX27AddContactViewController"), args);
                                                                return new QZ_BaseViewController;
                                                            });
    }

private slots:
    void initTestCase() { QVERIFY(world.start()); }
    void init()
    {
        world.setUp();
        RX27ServiceWorld::logIn();
        QZ_RX27Screens::registerScreens();
        mOpened.clear();
        standInAddContactScreen();
        phone.open();
    }
    void cleanup()
    {
        phone.close();
        world.tearDown();
    }

    void headerAndRowsComeFromTheList()
    {
        QZ_RX27RelationViewController *screen = open(device());
        QVERIFY(screen);
        QCOMPARE(screen->title(), QStringLiteral("联系人"));
        const QList<DevServerSecondFamily::Received> queries = receivedOf(3);
        QCOMPARE(queries.size(), 1);
        QCOMPARE(queries.first().problem, QString());
        QCOMPARE(queries.first().info.value("relationshipId").toString(), RX27ServiceWorld::kGuardianUid);
        QCOMPARE(screen->mNameLabel()->text(), QStringLiteral("乐乐"));
        QCOMPARE(screen->mImeiLabel()->text(), kRelationsDevice);
        QCOMPARE(screen->mRelationNameLabel()->text(), QStringLiteral("爸爸"));
        QCOMPARE(screen->mRelationStatusLabel()->text(), QStringLiteral("管理员"));
        QCOMPARE(backgroundOf(screen->mIndexLabel()), kOrange);
        // The guardian's own entry is the header, never a row; guardians first, then the friend and
        // the phone contacts, numbered from 2, and the add row last.
        QStringList names;
        for (const QZ_RX27RelationEntry &entry : screen->mRelationArray())
            names << entry.relationshipName;
        QCOMPARE(names, (QStringList{"奶奶", "妈妈", "舅舅", "小明", "王老师", "李阿姨"}));
        // Six entries and the add row make seven. A row's number is its index plus 2, so row 0
        // shows 2 and row 5 shows 7.
        QCOMPARE(screen->numberOfRows(), 7);
        QCOMPARE(row(screen, 0)->mIndexLabel()->text(), QStringLiteral("2"));
        QCOMPARE(row(screen, 5)->mIndexLabel()->text(), QStringLiteral("7"));
        QVERIFY(qobject_cast<QZ_AddBtnTableViewCell *>(screen->cellForRow(6)));
        QCOMPARE(row(screen, 5)->rightTitleLabel()->text(), QStringLiteral("删除"));
    }

    void eachKindHasItsLook_data()
    {
        // An empty status means that the label is hidden. leftInEdit and deleteInEdit say which of
        // the two button columns edit mode brings out: both for a guardian who is not the
        // administrator, the delete column alone for contacts, neither for the administrator.
        QTest::addColumn<QJsonObject>("entry");
        QTest::addColumn<QColor>("badge");
        QTest::addColumn<QString>("leftTitle");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("statusColor");
        QTest::addColumn<bool>("leftInEdit");
        QTest::addColumn<bool>("deleteInEdit");
        const QColor accent = QZ_SystemConfig::shareSystemConfig()->mCustomTextBlueColor;
        QTest::newRow("administrator") << QJsonObject{{"relationshipId", "9001"}, {"relationshipType", 1}, {"isAdmin", true}, {"relationshipEnable", 1}}
                                       << kOrange << "" << "(管理员)" << kOrange << false << false;
        QTest::newRow("waiting") << QJsonObject{{"relationshipId", "9001"}, {"relationshipType", 1}, {"relationshipEnable", 0}}
                                 << kGrey << "审批" << "(待审核)" << accent << true << true;
        QTest::newRow("approved") << QJsonObject{{"relationshipId", "9001"}, {"relationshipType", 1}, {"relationshipEnable", 1}}
                                  << kRelationBlue << "转让" << "(审核通过)" << accent << true << true;
        // Type and state arrive as text here, "1" and "2", and must be read like the numbers in
        // the rows above.
        QTest::newRow("refused") << QJsonObject{{"relationshipId", "9001"}, {"relationshipType", "1"}, {"relationshipEnable", "2"}}
                                 << kGrey << "无效" << "(无效关系)" << accent << true << true;
        QTest::newRow("another state keeps the row's defaults")
            << QJsonObject{{"relationshipId", "9001"}, {"relationshipType", 1}, {"relationshipEnable", 7}} << kOrange << "设为管理员" << ""
            << accent << true << true;
        QTest::newRow("friend") << QJsonObject{{"id", 11}, {"relationshipType", 2}} << kRelationBlue << "" << "(联系人)" << accent << false << true;
        QTest::newRow("phone contact") << QJsonObject{{"id", 12}, {"relationshipType", 3}} << kRelationBlue << "" << "(联系人)" << accent << false
                                       << true;
        QTest::newRow("no type at all") << QJsonObject{{"id", 13}} << kRelationBlue << "" << "(联系人)" << accent << false << true;
    }
    void eachKindHasItsLook()
    {
        QFETCH(QJsonObject, entry);
        QFETCH(QColor, badge);
        QFETCH(QString, leftTitle);
        QFETCH(QString, status);
        QFETCH(QColor, statusColor);
        QFETCH(bool, leftInEdit);
        QFETCH(bool, deleteInEdit);
        entry.insert("relationshipName", "某人");
        const QVariantMap record = device();
        world.service.scriptRawReply(3, listReply(ownAnd(record, {entry})));
        QZ_RX27RelationViewController *screen = open(record);
        QCOMPARE(screen->mRelationArray().size(), 1);
        QZ_RX27RelationTableViewCell *cell = row(screen, 0);
        QVERIFY(cell);
        QCOMPARE(backgroundOf(cell->mIndexLabel()), badge);
        QCOMPARE(cell->mLeftTitleLabel()->text(), leftTitle);
        QCOMPARE(cell->mStatusLabel()->isVisible(), !status.isEmpty());
        if (!status.isEmpty()) {
            QCOMPARE(cell->mStatusLabel()->text(), status);
            QCOMPARE(colorOf(cell->mStatusLabel()), statusColor);
            // The status follows the name on its line.
            QCOMPARE(cell->mStatusLabel()->x(), cell->mNameLabel()->geometry().right() + 1 + 10);
        }
        // Out of edit mode no row shows a button; the type icon stands over the delete column.
        QVERIFY(!cell->mRightView()->isVisible());
        // Outside edit mode the left column is parked beyond the cell's left edge, at a negative
        // x, and edit mode brings it to x 0. The position is therefore what gets checked, while
        // the right column is checked by its visibility.
        QVERIFY(cell->mLeftView()->x() < 0);
        QCOMPARE(cell->mTypeImageview()->x(),
                 cell->mRightView()->x() + (QZ_RelationManageCell::kColumnWidth - QZ_RX27RelationTableViewCell::kTypeIconSide) / 2);
        tapEdit(screen);
        QVERIFY(screen->mIsEditing());
        // The cell is fetched again after the switch instead of relying on the earlier pointer,
        // since the list hands out cells for its rows and may replace them.
        cell = row(screen, 0);
        QCOMPARE(cell->mLeftView()->x() == 0, leftInEdit);
        QCOMPARE(cell->mRightView()->isVisible(), deleteInEdit);
        // In edit mode the icon moves aside and ends where the delete column begins. right() is
        // the last pixel inside a rectangle, hence the + 1 here and in the status check above: a
        // part at x 60 that is 30 wide has right() 89, and the next free pixel is 90.
        if (deleteInEdit)
            QCOMPARE(cell->mTypeImageview()->geometry().right() + 1, cell->mRightView()->x());
        // "完成" ends edit mode.
        tapEdit(screen);
        QVERIFY(!screen->mIsEditing());
        QVERIFY(!row(screen, 0)->mRightView()->isVisible());
    }

    void theAddRowIsTheAdministratorsBelow600_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("addRow");
        // The limit counts the entries without the guardian's own. With 599 the add row brings the
        // table to 600 rows; with 600 there is no add row and the count is 600 as well, so the
        // class of the last cell is checked in addition to the number.
        QTest::newRow("administrator, 599") << true << 599 << true;
        QTest::newRow("administrator, 600") << true << 600 << false;
        QTest::newRow("member, 3") << false << 3 << false;
    }
    void theAddRowIsTheAdministratorsBelow600()
    {
        QFETCH(bool, admin);
        QFETCH(int, entries);
        QFETCH(bool, addRow);
        QVariantMap record = device();
        // Set before ownAnd reads the record, so that the device record and the own entry in the
        // scripted answer agree on the role.
        record.insert("isAdmin", admin);
        QJsonArray more;
        for (int i = 0; i < entries; ++i)
            more.append(QJsonObject{{"id", 20000 + i}, {"relationshipType", 3}, {"relationshipName", QString::number(i)}});
        world.service.scriptRawReply(3, listReply(ownAnd(record, more)));
        QZ_RX27RelationViewController *screen = open(record);
        QCOMPARE(screen->mRelationArray().size(), entries);
        QCOMPARE(screen->numberOfRows(), entries + (addRow ? 1 : 0));
        QCOMPARE(bool(screen->mEditBtn()), admin);
        // The list's end is what the finger brings into view.
        QZ_RecycledRowList *list = screen->mRelationTableview();
        list->scrollToRow(screen->numberOfRows() - 1);
        QCOMPARE(bool(qobject_cast<QZ_AddBtnTableViewCell *>(screen->cellForRow(screen->numberOfRows() - 1))), addRow);
        // Even with 600 rows fewer than 20 cells exist, which shows that the table does not build
        // one cell per row.
        QVERIFY(list->cellCount() < 20);
    }

    void confirmationsSendTheirOperation_data()
    {
        // The fields column is sorted by name, because QJsonObject::keys() returns the keys in
        // that order. Comparing it whole rejects missing and extra fields alike. "opratorId" is
        // spelled as it is sent.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("leftButton");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("opt");
        QTest::addColumn<QStringList>("fields");
        // The left button sends 6 for a waiting guardian and 15 for an approved one. The delete
        // button sends 9 for a guardian and 27 for a friend or a phone contact.
        QTest::newRow("approve the waiting guardian") << "奶奶" << true << "确定审批\"奶奶\"吗?" << 6
                                                     << QStringList{"adminId", "imei", "relationshipEnable", "relationshipId"};
        QTest::newRow("hand the role to the approved one")
            << "妈妈" << true << "转让后,您将不能管理设备,确定转让管理员给\"妈妈\"吗?" << 15 << QStringList{"imei", "memberId", "targetId"};
        QTest::newRow("remove a guardian") << "舅舅" << false << "确定删除\"舅舅\"吗?" << 9
                                          << QStringList{"imei", "opratorId", "relationshipId"};
        QTest::newRow("remove a phone contact") << "李阿姨" << false << "确定删除\"李阿姨\"吗?" << 27
                                               << QStringList{"id", "imei", "relationshipId"};
        QTest::newRow("remove the friend") << "小明" << false << "确定删除\"小明\"吗?" << 27 << QStringList{"id", "imei", "relationshipId"};
    }
    void confirmationsSendTheirOperation()
    {
        QFETCH(QString, name);
        QFETCH(bool, leftButton);
        QFETCH(QString, message);
        QFETCH(int, opt);
        QFETCH(QStringList, fields);
        const QVariantMap record = device();
        QZ_RX27RelationViewController *screen = open(record);
        tapEdit(screen);
        const int index = rowNamed(screen, name);
        // Copied before anything is sent, because a confirmed operation can make the screen read
        // the list again, and the row may then hold someone else.
        const QVariantMap entry = screen->mRelationArray().at(index).toJson().toVariantMap();
        QZ_RX27RelationTableViewCell *cell = row(screen, index);
        WindowInput::tap(leftButton ? cell->mTransferBtn() : cell->mUnbindBtn());
        QCOMPARE(notifier.textsOfKind("alert"), QStringList{message});
        QCOMPARE(notifier.shownOfKind("alert").first().buttons, (QStringList{"取消", "确定"}));
        // "取消" sends nothing.
        notifier.pressAlertButton(0);
        RX27PhoneWindow::settle();
        QVERIFY(receivedOf(opt).isEmpty());
        WindowInput::tap(leftButton ? cell->mTransferBtn() : cell->mUnbindBtn());
        notifier.pressAlertButton(1);
        QVERIFY(RX27PhoneWindow::waitForSlot(screen));
        QCOMPARE(receivedOf(opt).size(), 1);
        const DevServerSecondFamily::Received sent = receivedOf(opt).first();
        QCOMPARE(sent.problem, QString());
        QCOMPARE(sent.info.keys(), fields);
        QCOMPARE(sent.info.value("imei").toString(), kRelationsDevice);
        const QString ownId = record.value("relationshipId").toString();
        // The guardian's own id travels under a different key for each operation: adminId for 6,
        // memberId for 15, opratorId for 9. For 27 relationshipId names the guardian, while the
        // contact to delete is given by its numeric id.
        switch (opt) {
        case 6:
            QCOMPARE(sent.info.value("relationshipId").toString(), entry.value("relationshipId").toString());
            QCOMPARE(sent.info.value("adminId").toString(), ownId);
            QCOMPARE(sent.info.value("relationshipEnable"), QJsonValue("1"));
            break;
        case 15:
            QCOMPARE(sent.info.value("targetId").toString(), entry.value("relationshipId").toString());
            QCOMPARE(sent.info.value("memberId").toString(), ownId);
            break;
        case 9:
            QCOMPARE(sent.info.value("relationshipId").toString(), entry.value("relationshipId").toString());
            QCOMPARE(sent.info.value("opratorId").toString(), ownId);
            break;
        case 27:
            QCOMPARE(sent.info.value("relationshipId").toString(), RX27ServiceWorld::kGuardianUid);
            QCOMPARE(sent.info.value("id"), QJsonValue(entry.value("id").toLongLong()));
            break;
        }
    }

    void anInvalidRowsLeftButtonAsksNothing()
    {
        QZ_RX27RelationViewController *screen = open(device());
        tapEdit(screen);
        QZ_RX27RelationTableViewCell *cell = row(screen, rowNamed(screen, "舅舅"));
        // The button is visible, so the missing question comes from the row's state and not from a
        // tap on something hidden.
        QVERIFY(cell->mTransferBtn()->isVisible());
        WindowInput::tap(cell->mTransferBtn());
        RX27PhoneWindow::settle();
        QVERIFY(notifier.shownOfKind("alert").isEmpty());
        QVERIFY(!screen->mHttpHandler());
    }

    void entriesWithoutIdsSendNothing_data()
    {
        QTest::addColumn<QJsonObject>("entry");
        QTest::addColumn<bool>("leftButton");
        QTest::newRow("a waiting guardian without relation id") << QJsonObject{{"relationshipType", 1}, {"relationshipEnable", 0}} << true;
        QTest::newRow("a guardian without relation id") << QJsonObject{{"relationshipType", 1}, {"relationshipEnable", 1}} << false;
        // A contact is identified by its id when it is deleted; having a relationshipId does not
        // make up for a missing id.
        QTest::newRow("a contact without id") << QJsonObject{{"relationshipType", 3}, {"relationshipId", "5999"}} << false;
    }
    void entriesWithoutIdsSendNothing()
    {
        QFETCH(QJsonObject, entry);
        QFETCH(bool, leftButton);
        entry.insert("relationshipName", "无号");
        const QVariantMap record = device();
        world.service.scriptRawReply(3, listReply(ownAnd(record, {entry})));
        QZ_RX27RelationViewController *screen = open(record);
        tapEdit(screen);
        QZ_RX27RelationTableViewCell *cell = row(screen, 0);
        WindowInput::tap(leftButton ? cell->mTransferBtn() : cell->mUnbindBtn());
        // Drops the query sent on opening, so that the empty list checked at the end speaks for
        // the confirmation alone.
        world.service.clearReceived();
        // ignoreMessage also demands the message: Qt Test fails the test if no matching warning is
        // logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("nothing sent"));
        notifier.pressAlertButton(1);
        RX27PhoneWindow::settle();
        QVERIFY(!screen->mHttpHandler());
        QVERIFY(world.service.received().isEmpty());
    }

    // The list read again between the question and "确定" puts other people in the rows.
    void aConfirmationActsOnThePersonAskedAbout_data()
    {
        QTest::addColumn<bool>("stillListed");
        QTest::newRow("moved to another row") << true;
        QTest::newRow("gone from the list") << false;
    }
    void aConfirmationActsOnThePersonAskedAbout()
    {
        QFETCH(bool, stillListed);
        const QVariantMap record = device();
        QZ_RX27RelationViewController *screen = open(record);
        tapEdit(screen);
        const int index = rowNamed(screen, "奶奶");
        const QJsonObject grandma = screen->mRelationArray().at(index).toJson();
        WindowInput::tap(row(screen, index)->mTransferBtn());
        QCOMPARE(notifier.textsOfKind("alert").size(), 1);
        // Another waiting guardian takes the row; 奶奶 moves down or leaves.
        QJsonArray more{QJsonObject{{"relationshipId", "7777"}, {"relationshipType", 1}, {"relationshipEnable", 0}, {"relationshipName", "姑姑"}}};
        if (stillListed)
            more.append(grandma);
        world.service.scriptRawReply(3, listReply(ownAnd(record, more)));
        // The event makes the screen ask for the list while the question is still open. 奶奶 was in
        // row 0; now 姑姑 with the id 7777 is there, so a confirmation that went by row number would
        // approve the wrong person.
        QZ_AppEvent<QZ_SecondFamilyPush>::publish({QZ_SecondFamilyPush::Kind::Auth, kRelationsDevice});
        QVERIFY(RX27PhoneWindow::waitForSlot(screen));
        QCOMPARE(screen->mRelationArray().first().relationshipName, QStringLiteral("姑姑"));
        world.service.clearReceived();
        notifier.pressAlertButton(1);
        RX27PhoneWindow::settle();
        // With the person gone from the list there is nobody to approve, so the confirmation has
        // to end without a request.
        if (!stillListed) {
            QVERIFY(!screen->mHttpHandler());
            QVERIFY(world.service.received().isEmpty());
            return;
        }
        QVERIFY(RX27PhoneWindow::waitForSlot(screen));
        QCOMPARE(receivedOf(6).size(), 1);
        QCOMPARE(receivedOf(6).first().info.value("relationshipId").toString(), grandma.value("relationshipId").toString());
    }

    void approvingEndsEditModeAndAServerErrorKeepsIt()
    {
        QZ_RX27RelationViewController *screen = open(device());
        tapEdit(screen);
        const int index = rowNamed(screen, "奶奶");
        // The first attempt is refused and the second goes through from the same row. Edit mode
        // has to survive the refusal, or the second tap would not find its button.
        world.service.failNext(6);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed: error 1"));
        WindowInput::tap(row(screen, index)->mTransferBtn());
        notifier.pressAlertButton(1);
        QVERIFY(RX27PhoneWindow::waitForSlot(screen));
        QCOMPARE(notifier.textsOfKind("alert").last(), QStringLiteral("服务器繁忙,请稍后再试"));
        QVERIFY(screen->mIsEditing());
        // Removes the first question and the error alert, so that what is recorded from here on
        // belongs to the second attempt.
        notifier.clear();
        WindowInput::tap(row(screen, index)->mTransferBtn());
        notifier.pressAlertButton(1);
        QVERIFY(RX27PhoneWindow::waitForSlot(screen));
        QCOMPARE(notifier.textsOfKind("alert").last(), QStringLiteral("审批成功"));
        QVERIFY(!screen->mIsEditing());
        // The list is read again: 奶奶 is approved now, and her approval push is queued.
        QVERIFY(RX27PhoneWindow::waitForSlot(screen));
        QCOMPARE(screen->mRelationArray().at(rowNamed(screen, "奶奶")).relationshipEnable.value_or(-1), qint64(1));
        QCOMPARE(row(screen, rowNamed(screen, "奶奶"))->mStatusLabel()->text(), QStringLiteral("(审核通过)"));
        const QList<DevServerSecondFamily::Push> pushes = world.service.takeOutbox();
        // One push after two attempts: the refused approval queued none.
        QCOMPARE(pushes.size(), 1);
        QCOMPARE(pushes.first().payload.value("key2").toString(), "RX27Approval:" + kRelationsDevice);
    }

    void deletingAContactReadsTheListAgain()
    {
        QZ_RX27RelationViewController *screen = open(device());
        tapEdit(screen);
        WindowInput::tap(row(screen, rowNamed(screen, "王老师"))->mUnbindBtn());
        notifier.pressAlertButton(1);
        // This wait covers the deletion's reply, which ends edit mode. The second covers the new
        // list; before it arrives, the old entries could still be in the rows.
        QVERIFY(RX27PhoneWindow::waitForSlot(screen));
        QVERIFY(!screen->mIsEditing());
        QVERIFY(RX27PhoneWindow::waitForSlot(screen));
        QCOMPARE(rowNamed(screen, "王老师"), -1);
        QCOMPARE(screen->mRelationArray().size(), 5);
        QVERIFY(notifier.textsOfKind("alert").size() == 1); // the question alone
    }

    void theHandOverLeavesOneSecondAfterItsAlert()
    {
        QZ_RX27RelationViewController *screen = open(device());
        // The guard turns null when the screen is destroyed, so the end of the test can check for
        // that without touching a raw pointer that is no longer valid.
        QPointer<QZ_RX27RelationViewController> guard(screen);
        tapEdit(screen);
        WindowInput::tap(row(screen, rowNamed(screen, "妈妈"))->mTransferBtn());
        world.service.clearReceived();
        notifier.pressAlertButton(1);
        QVERIFY(RX27PhoneWindow::waitForSlot(screen));
        QCOMPARE(notifier.textsOfKind("alert").last(), QStringLiteral("转让成功"));
        // The family's list is read again (without a screen of its own to wait on).
        QTRY_COMPARE_WITH_TIMEOUT(receivedOf(2).size(), 1, QZTest::kEventMsecs);
        QCOMPARE(phone.base->topViewController(), screen);
        // Stops one millisecond short of the delay to show that the screen is still there, then
        // adds the last one. Checking the end alone would also accept a screen that left too
        // early.
        QZ_Timing::advance(QZ_RX27RelationViewController::kLeaveAfterTransferMsecs - 1);
        QCOMPARE(phone.base->topViewController(), screen);
        QZ_Timing::advance(1);
        RX27PhoneWindow::settle();
        QVERIFY(!guard);
        const QList<DevServerSecondFamily::Push> pushes = world.service.takeOutbox();
        QCOMPARE(pushes.size(), 1);
        QCOMPARE(pushes.first().memberId, QStringLiteral("10004"));
        QCOMPARE(pushes.first().payload.value("key2").toString(), "RX27Auth:" + kRelationsDevice);
    }

    void rowsAndTheAddRowOpenTheAddContactScreenByName_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::newRow("administrator") << true;
        QTest::newRow("member") << false;
    }
    void rowsAndTheAddRowOpenTheAddContactScreenByName()
    {
        QFETCH(bool, admin);
        QVariantMap record = device();
        record.insert("isAdmin", admin);
        QZ_RX27RelationViewController *screen = open(record);
        // A friend opens nothing; a phone contact opens in modify mode, for any guardian.
        WindowInput::tap(row(screen, rowNamed(screen, "小明")), QPoint(150, 32));
        RX27PhoneWindow::settle();
        QVERIFY(mOpened.isEmpty());
        const int teacher = rowNamed(screen, "王老师");
        const QVariantMap entry = screen->mRelationArray().at(teacher).toJson().toVariantMap();
        WindowInput::tap(row(screen, teacher), QPoint(150, 32));
        RX27PhoneWindow::settle();
        QCOMPARE(mOpened.size(), 1);
        // A contact beside the device is what marks the modify mode; the add row further down
        // passes the device alone.
        QCOMPARE(mOpened.first().second.keys(), (QStringList{"contact", "device"}));
        QCOMPARE(mOpened.first().second.value("contact").toMap(), entry);
        QCOMPARE(mOpened.first().second.value("device").toMap().value("imei").toString(), kRelationsDevice);
        QCOMPARE(phone.base->viewControllers().size(), 3);
        phone.base->popViewController();
        RX27PhoneWindow::waitForSlot(screen);
        if (!admin)
            return;
        screen->mRelationTableview()->scrollToRow(screen->numberOfRows() - 1);
        auto *add = qobject_cast<QZ_AddBtnTableViewCell *>(screen->cellForRow(screen->numberOfRows() - 1));
        QVERIFY(add);
        WindowInput::tap(add->mAddBtn());
        RX27PhoneWindow::settle();
        QCOMPARE(mOpened.size(), 2);
        QCOMPARE(mOpened.last().second.keys(), QStringList{"device"});
    }

    void theHeaderOpensTheEditScreen()
    {
        QZ_RX27RelationViewController *screen = open(device());
        WindowInput::tap(screen->mDeviceInfoBtn(), QPoint(200, 30));
        RX27PhoneWindow::settle();
        auto *edit = qobject_cast<QZ_RX27EditViewController *>(phone.base->topViewController());
        QVERIFY(edit);
        QCOMPARE(edit->mLastVC(), screen);
        QCOMPARE(edit->mHandleDic().value("imei").toString(), kRelationsDevice);
        QCOMPARE(edit->mHandleDic().value("relationshipName").toString(), QStringLiteral("爸爸"));
    }

    void aMembersHeader()
    {
        QZ_RX27RelationViewController *screen = open(device(kRelationsMemberDevice));
        // The header shows the state without brackets, unlike the rows, where it reads "(审核通过)".
        QCOMPARE(screen->mRelationStatusLabel()->text(), QStringLiteral("审核通过"));
        QCOMPARE(backgroundOf(screen->mIndexLabel()), kRelationBlue);
        QVERIFY(!screen->mEditBtn());
        QVERIFY(screen->rightBarItems().isEmpty());
        QCOMPARE(screen->numberOfRows(), 1); // the administrator, no add row
        QCOMPARE(row(screen, 0)->mStatusLabel()->text(), QStringLiteral("(管理员)"));
    }

    void aRecordWithoutImeiAsksNothing()
    {
        // The warning is required here, not just tolerated. Without a device number no query is
        // sent, and the header's name stays blank even though the record has a nickName.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("without \"imei\""));
        QZ_RX27RelationViewController *screen = open({{"nickName", "无号"}});
        QVERIFY(screen);
        QVERIFY(world.service.received().isEmpty());
        QCOMPARE(screen->mNameLabel()->text(), QString());
    }

    void pushesThroughThePushLayer_data()
    {
        // An authorising push for this device makes the screen ask for the list again, an
        // unbinding one makes it leave, and the same pushes about another device change nothing.
        // An approval leaves the screen as it is, even for its own device.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("imei");
        QTest::addColumn<bool>("asAdmin");
        QTest::addColumn<bool>("leaves");
        QTest::addColumn<bool>("asksAgain");
        QTest::addColumn<bool>("becomesAdmin");
        QTest::newRow("authorised: this device, as member") << "RX27Auth" << kRelationsMemberDevice << false << false << true << true;
        QTest::newRow("authorised: another device") << "RX27Auth" << kRelationsDevice << false << false << false << false;
        QTest::newRow("unbound: this device") << "RX27Delete" << kRelationsMemberDevice << false << true << false << false;
        QTest::newRow("unbound: another device") << "RX27Delete" << kRelationsDevice << false << false << false << false;
        QTest::newRow("approved: stays open") << "RX27Approval" << kRelationsMemberDevice << false << false << false << false;
    }
    void pushesThroughThePushLayer()
    {
        QFETCH(QString, key);
        QFETCH(QString, imei);
        QFETCH(bool, leaves);
        QFETCH(bool, asksAgain);
        QFETCH(bool, becomesAdmin);
        AppDelegate delegate;
        QZ_RX27RelationViewController *screen = open(device(kRelationsMemberDevice));
        QPointer<QZ_RX27RelationViewController> guard(screen);
        // The service made the guardian the administrator before it pushed.
        if (becomesAdmin)
            QVERIFY(!world.service.transferAdmin(kRelationsMemberDevice, RX27ServiceWorld::kGuardianUid).isEmpty());
        // Drops the query from opening, so that the count of request 3 below shows what the push
        // caused.
        world.service.clearReceived();
        QZ_PushService::shared()->feedRemoteNotification(customPush(key, imei));
        RX27PhoneWindow::settle();
        // The screen counts as gone if it was destroyed or is no longer on top. In that case the
        // raw pointer may be invalid, so the test returns before the lines that use it.
        QCOMPARE(!guard || phone.base->topViewController() != screen, leaves);
        if (leaves)
            return;
        if (asksAgain)
            QVERIFY(RX27PhoneWindow::waitForSlot(screen));
        QCOMPARE(receivedOf(3).size(), asksAgain ? 1 : 0);
        // Role and edit button change together while the screen stays open; without the new role
        // both remain as they were for a member.
        QCOMPARE(screen->mHandleDevice().value("isAdmin").toBool(), becomesAdmin);
        QCOMPARE(bool(screen->mEditBtn()), becomesAdmin);
    }
};

QZ_TEST_REGISTER(TstRX27Relations)
#include "tst_rx27relations.moc"
