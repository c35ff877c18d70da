/*
 * Works the contact list and the contact editor by tap and key and compares what the service
 * received with what the screens then show. init gives two devices fixed relations; a test opens
 * the list, and saving or deleting sends operation 25, 26 or 27, after which the list is asked for
 * again with operation 3. An answer is waited for with waitForSlot on the screen that sent the
 * request, so a successful change takes two waits, one for the change and one for the list. Where
 * a request is compared as a whole object, an extra key fails the test as a missing one does.
 */
#include "AppDelegate.h"
#include "DevServerSecondFamilyControl.h"
#include "QZTest.h"
#include "QZ_PushService.h"
#include "QZ_RX27AddContactViewController.h"
#include "QZ_RX27ContactListViewController.h"
#include "QZ_RX27ContactTableViewCell.h"
#include "QZ_RX27Screens.h"
#include "QZ_SwipeDeleteRow.h"
#include "RX27PhoneWindow.h"
#include "RX27ServiceWorld.h"
#include "WindowInput.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The demo world: the guardian administers the first device and only follows the second.
const QString kContactsAdministered = QStringLiteral("868000000000017");
const QString kContactsFollowed = QStringLiteral("868000000000025");
const QColor kGreen(151, 223, 45);
const QColor kBlue(0, 148, 255);
const QColor kYellow(252, 217, 0);
const QColor kRed(233, 71, 54);
} // namespace

// The second family's contact list and contact editor in a phone window, opened by name against
// the simulated service: which entries are listed and how, who may add, change and delete, and the
// device's unbinding push.
class TstRX27Contacts : public QObject {
    Q_OBJECT

    RX27ServiceWorld world;
    RX27PhoneWindow phone;
    QZ_RecordingNotifier &notifier = QZTestWorld::notifier();

    // The screen is created by its registered name, so registerScreens must have run. The tests
    // read rows and the sent query right after this returns, so the push has to include waiting
    // for the first answer.
    QZ_RX27ContactListViewController *openList(const QString &imei = kContactsAdministered)
    {
        return phone.push<QZ_RX27ContactListViewController>(QStringLiteral("QZ_RX27ContactListViewController"),
                                                            RX27PhoneWindow::deviceRecord(world, imei));
    }

    // Null when another screen is on top, so checking the result also checks that the editor
    // opened.
    QZ_RX27AddContactViewController *topEditor() const
    {
        return qobject_cast<QZ_RX27AddContactViewController *>(phone.base->topViewController());
    }

    static QStringList shownRows(QZ_RX27ContactListViewController *list)
    {
        QStringList shown;
        for (int row = 0; list->cellForRow(row); ++row) {
            QZ_RX27ContactTableViewCell *cell = list->cellForRow(row);
            // Builds texts such as "奶 奶奶   13900001004 x": badge letter, then name and number,
            // then a mark for a visible delete button. isVisible needs the list itself to be on
            // screen, so take the rows while it is on top.
            shown << cell->mAbnameLabel()->text() + " " + cell->mNicknameLabel()->text()
                         + (cell->mDeleteBtn()->isVisible() ? " x" : "");
        }
        return shown;
    }

    QList<int> receivedOpts() const
    {
        QList<int> opts;
        for (const auto &in : world.service.received())
            opts << in.opt;
        return opts;
    }

    // Searches from the newest request back and hands out a reference into the service's log; the
    // callers read it within the same statement, before another request can arrive.
    const DevServerSecondFamily::Received &lastPost(int opt) const
    {
        // Static because a reference to it is returned; its empty info makes a comparison fail
        // plainly when no such request came.
        static const DevServerSecondFamily::Received none;
        // The index is signed: with an empty log it starts at -1 and the loop does not run.
        for (qsizetype i = world.service.received().size() - 1; i >= 0; --i)
            if (world.service.received().at(i).opt == opt)
                return world.service.received().at(i);
        return none;
    }

    // Taps the row's delete button and answers the confirmation.
    void deleteRow(QZ_RX27ContactListViewController *list, int row, int button)
    {
        WindowInput::tap(list->cellForRow(row)->mDeleteBtn());
        RX27PhoneWindow::settle();
        QCOMPARE(notifier.textsOfKind("alert").last(), QStringLiteral("确定删除该联系人吗?"));
        // Fixes the meaning of the index passed in: 0 cancels, 1 confirms.
        QCOMPARE(notifier.shownOfKind("alert").last().buttons, (QStringList{"取消", "确定"}));
        QVERIFY(notifier.pressAlertButton(button));
    }

    // Keys for Latin text, an input method's commit for Chinese.
    static void type(QLineEdit *field, const QString &text)
    {
        WindowInput::tap(field);
        // The first character decides for the whole text. An empty text is tested first, which
        // keeps at(0) from being called on it, and then types nothing.
        if (text.isEmpty() || text.at(0).unicode() < 0x80) {
            QTest::keyClicks(field, text);
            return;
        }
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(field, &commit);
    }

    // The administered device's guardian and contacts, whose ids show every badge colour, with a
    // nameless contact and one without a number.
    static QJsonArray administeredRelations()
    {
        // Six relations give five rows: the entry with id 48 has no number and is left out. Ids 4,
        // 15, 26 and 37 end in the digits for green, blue, yellow and red; relationshipType 3
        // marks phone contacts and 2 a friend, while the guardian's entry carries a memberId
        // instead of an id.
        return {QJsonObject{{"memberId", RX27ServiceWorld::kGuardianUid}, {"relationshipName", "爸爸"},
                            {"relationshipMobile", "13800000000"}, {"relationshipEnable", 1}, {"isAdmin", true}},
                QJsonObject{{"id", 4}, {"relationshipType", 3}, {"relationshipName", "奶奶"}, {"relationshipMobile", "13900001004"}},
                QJsonObject{{"id", 15}, {"relationshipType", 3}, {"relationshipName", "爷爷"}, {"relationshipMobile", "13900001015"}},
                QJsonObject{{"id", 26}, {"relationshipType", 3}, {"relationshipName", ""}, {"relationshipMobile", "13900001026"}},
                QJsonObject{{"id", 37}, {"relationshipType", 2}, {"relationshipName", "小明"}, {"relationshipMobile", "13900001037"}},
                QJsonObject{{"id", 48}, {"relationshipType", 3}, {"relationshipName", "王老师"}, {"relationshipMobile", ""}}};
    }

private slots:
    void initTestCase() { QVERIFY(world.start()); }
    void init()
    {
        world.setUp();
        world.service.setRelationsOf(kContactsAdministered, administeredRelations());
        // Here 10002 is the administrator and the guardian's own entry has isAdmin false; the one
        // phone contact, id 61, lets the tests check what a follower may do with it.
        world.service.setRelationsOf(kContactsFollowed, QJsonArray{
            QJsonObject{{"memberId", "10002"}, {"relationshipName", "妈妈"}, {"relationshipMobile", "13800000002"},
                        {"relationshipEnable", 1}, {"isAdmin", true}},
            QJsonObject{{"memberId", RX27ServiceWorld::kGuardianUid}, {"relationshipName", "叔叔"},
                        {"relationshipMobile", "13800000000"}, {"relationshipEnable", 1}, {"isAdmin", false}},
            QJsonObject{{"id", 61}, {"relationshipType", 3}, {"relationshipName", "外婆"}, {"relationshipMobile", "13900002061"}}});
        RX27ServiceWorld::logIn();
        QZ_RX27Screens::registerScreens();
        phone.open();
    }
    void cleanup()
    {
        phone.close();
        world.tearDown();
    }

    // Entries with a phone number in the service's order; the name or "联系人", the badge letter,
    // the type icon, and delete buttons on phone contacts for the administrator only.
    void listsEntriesWithAPhoneNumber_data()
    {
        QTest::addColumn<QString>("imei");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("adds");
        // The badge shows the last character of the name: 小明 gives 明, and the nameless contact is
        // listed as 联系人 and gives 人. The friend's row has no x, although the administrator is
        // looking.
        QTest::newRow("administrator") << kContactsAdministered
                                       << QStringList{"爸 爸爸   13800000000", "奶 奶奶   13900001004 x", "爷 爷爷   13900001015 x",
                                                      "人 联系人   13900001026 x", "明 小明   13900001037"}
                                       << true;
        QTest::newRow("follower") << kContactsFollowed
                                  << QStringList{"妈 妈妈   13800000002", "叔 叔叔   13800000000", "婆 外婆   13900002061"}
                                  << false;
    }
    void listsEntriesWithAPhoneNumber()
    {
        QFETCH(QString, imei);
        QFETCH(QStringList, rows);
        QFETCH(bool, adds);
        QZ_RX27ContactListViewController *list = openList(imei);
        QVERIFY(list);
        QCOMPARE(list->title(), QStringLiteral("联系人"));
        QCOMPARE(lastPost(3).info, (QJsonObject{{"imei", imei}, {"relationshipId", RX27ServiceWorld::kGuardianUid}}));
        QCOMPARE(shownRows(list), rows);
        // For a follower the button is null and not just hidden, so code using mAddBtn has to
        // allow for that.
        QCOMPARE(list->mAddBtn() != nullptr, adds);
        if (imei != kContactsAdministered)
            return;
        // App user, phone contact and friend show their own icons, side by side with the button.
        QZ_RX27ContactTableViewCell *contact = list->cellForRow(1);
        QCOMPARE(contact->height(), 50);
        QCOMPARE(contact->mDeleteBtn()->geometry(), QRect(contact->width() - 50, 0, 50, 50));
        // QRect::right() is x plus width minus 1, so the added 1 gives the first free column,
        // where the button has to start.
        QCOMPARE(contact->mTypeImgview()->geometry().right() + 1, contact->mDeleteBtn()->x());
        for (int row : {0, 1, 4})
            QVERIFY(!list->cellForRow(row)->mTypeImgview()->pixmap().isNull());
        QVERIFY(list->cellForRow(0)->mTypeImgview()->pixmap().toImage() != contact->mTypeImgview()->pixmap().toImage());
        QCOMPARE(list->cellForRow(1)->badgeColor(), kGreen); // id 4
        QCOMPARE(list->cellForRow(2)->badgeColor(), kBlue);  // id 15
        QCOMPARE(list->cellForRow(3)->badgeColor(), kYellow); // id 26
        QCOMPARE(list->cellForRow(4)->badgeColor(), kRed);   // id 37
        // A swipe offers nothing of the friend rows' own.
        WindowInput::drag(contact, QPoint(300, 25), QPoint(-120, 0));
        QVERIFY(!contact->swipe()->deleteButton()->isVisible());
    }

    void badgeColourComesFromTheIdsLastDigit_data()
    {
        QTest::addColumn<QVariant>("id");
        QTest::addColumn<QColor>("colour");
        // The rows fit the last digit modulo 4: 0 green, 1 blue, 2 yellow, 3 red. For 15 the digit
        // 5 leaves 1, blue.
        QTest::newRow("4") << QVariant(4) << kGreen;
        QTest::newRow("15") << QVariant(15) << kBlue;
        QTest::newRow("26") << QVariant(26) << kYellow;
        QTest::newRow("37") << QVariant(37) << kRed;
        QTest::newRow("27") << QVariant(27) << kRed;
        QTest::newRow("6") << QVariant(6) << kYellow;
        // Separates the last digit from the whole id: 14 modulo 4 is 2, yellow, while its digit 4
        // leaves 0, green.
        QTest::newRow("14") << QVariant(14) << kGreen;
        QTest::newRow("10") << QVariant(10) << kGreen;
        // In C++ -3 % 10 is -3, so the sign has to be dropped before the colour is picked.
        QTest::newRow("-3 as its digit 3") << QVariant(-3) << kRed;
        QTest::newRow("-7 as its digit 7") << QVariant(-7) << kRed;
        QTest::newRow("-2 as its digit 2") << QVariant(-2) << kYellow;
        // The id is -9223372036854775808, whose positive counterpart does not fit in a signed
        // 64-bit number. Negating the whole id would overflow, while its last digit 8 can be made
        // positive; 8 modulo 4 is 0, green.
        QTest::newRow("smallest 64-bit id, digit 8") << QVariant(std::numeric_limits<qint64>::min()) << kGreen;
        QTest::newRow("digits in a text") << QVariant("15") << kBlue;
        // Text that is no number and a missing id get green, the colour of digit 0.
        QTest::newRow("not a number") << QVariant("abc") << kGreen;
        QTest::newRow("no id") << QVariant() << kGreen;
    }
    void badgeColourComesFromTheIdsLastDigit()
    {
        QFETCH(QVariant, id);
        QFETCH(QColor, colour);
        QCOMPARE(QZ_RX27ContactTableViewCell::badgeColorOf(QZ_RX27Id::fromVariant(id)), colour);
    }

    // Only phone contacts open the editor, for a follower too, who may change one.
    void aPhoneContactOpensTheEditorForAnyGuardian()
    {
        QZ_RX27ContactListViewController *list = openList(kContactsAdministered);
        WindowInput::tap(list->cellForRow(4)); // a friend
        WindowInput::tap(list->cellForRow(0)); // an app user
        RX27PhoneWindow::settle();
        QCOMPARE(phone.base->topViewController(), list);
        phone.base->popViewController();
        RX27PhoneWindow::settle();

        list = openList(kContactsFollowed);
        WindowInput::tap(list->cellForRow(2));
        RX27PhoneWindow::settle();
        QZ_RX27AddContactViewController *editor = topEditor();
        QVERIFY(editor);
        // The title is the one for adding even when a contact is being changed; the difference
        // lies in the filled fields and in the operation sent.
        QCOMPARE(editor->title(), QStringLiteral("添加联系人"));
        QCOMPARE(editor->mNameFiled()->text(), QStringLiteral("外婆"));
        QCOMPARE(editor->mPhoneFiled()->text(), QStringLiteral("13900002061"));
        // The text already there stays and the character lands behind it, giving 外婆奶 in the
        // request.
        type(editor->mNameFiled(), QStringLiteral("奶"));
        WindowInput::tap(editor->mSaveBtn());
        QVERIFY(RX27PhoneWindow::waitForSlot(editor));
        // Operation 26 carries the contact's id next to the texts; operation 25 for a new contact
        // has none.
        QCOMPARE(lastPost(26).info, (QJsonObject{{"imei", kContactsFollowed},
                                                 {"relationshipId", RX27ServiceWorld::kGuardianUid},
                                                 {"relationshipName", "外婆奶"},
                                                 {"relationshipMobile", "13900002061"},
                                                 {"id", 61}}));
        // A successful save closes the editor, and the list then asks again; the row is read after
        // that second answer.
        QCOMPARE(phone.base->topViewController(), list);
        QVERIFY(RX27PhoneWindow::waitForSlot(list));
        QCOMPARE(shownRows(list).last(), QStringLiteral("奶 外婆奶   13900002061"));
    }

    // The texts go out as they stand; the service decides, and a refusal keeps the screen open.
    void addingSendsTheTextsAsTheyStand_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a new contact") << "姑姑" << "13900001111" << "";
        // With both missing, the one alert expected is about the name, so the name is judged
        // before the number.
        QTest::newRow("both empty") << "" << "" << "请输入联系人名称";
        QTest::newRow("no number") << "姑姑" << "" << "请输入正确的手机号码";
    }
    void addingSendsTheTextsAsTheyStand()
    {
        QFETCH(QString, name);
        QFETCH(QString, mobile);
        QFETCH(QString, refusal);
        QZ_RX27ContactListViewController *list = openList();
        WindowInput::tap(list->mAddBtn());
        RX27PhoneWindow::settle();
        QZ_RX27AddContactViewController *editor = topEditor();
        QVERIFY(editor);
        QVERIFY(editor->mNameFiled()->text().isEmpty());
        type(editor->mNameFiled(), name);
        type(editor->mPhoneFiled(), mobile);
        WindowInput::tap(editor->mSaveBtn());
        QVERIFY(RX27PhoneWindow::waitForSlot(editor));
        QCOMPARE(lastPost(25).info, (QJsonObject{{"imei", kContactsAdministered},
                                                 {"relationshipId", RX27ServiceWorld::kGuardianUid},
                                                 {"relationshipName", name},
                                                 {"relationshipMobile", mobile}}));
        if (!refusal.isEmpty()) {
            QCOMPARE(notifier.textsOfKind("alert"), QStringList{refusal});
            QCOMPARE(topEditor(), editor);
            return;
        }
        QCOMPARE(phone.base->topViewController(), list);
        QVERIFY(RX27PhoneWindow::waitForSlot(list));
        QCOMPARE(shownRows(list).last(), QStringLiteral("姑 姑姑   13900001111 x"));
    }

    // Typed or composed text stops at 20 characters; a finished name is cleaned.
    void fieldsKeepTwentyCharacters_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::newRow("typed past 20") << "keys" << QString(25, u'a') << QString(20, u'a');
        QTest::newRow("composed past 20") << "compose" << QString(24, u'张') << QString(20, u'张');
        // Typing and composing cut at 20, but a paste of 21 leaves the field empty instead of
        // keeping the first 20.
        QTest::newRow("a paste past 20 refused whole") << "paste" << QString(21, u'1') << "";
    }
    void fieldsKeepTwentyCharacters()
    {
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(QString, kept);
        openList();
        // Created by hand with a device and no contact, so both fields start empty and the kept
        // text is the input's alone.
        auto *editor = qobject_cast<QZ_RX27AddContactViewController *>(
            QZ_ScreenFactoryTable::shared().createNamedScreen(QStringLiteral("QZ_RX27AddContactViewController"),
                                                              {{"device", RX27PhoneWindow::deviceRecord(world, kContactsAdministered)}}));
        phone.base->pushViewController(editor);
        RX27PhoneWindow::settle();
        for (QLineEdit *field : {editor->mNameFiled(), editor->mPhoneFiled()}) {
            WindowInput::tap(field);
            if (how == "keys") {
                QTest::keyClicks(field, text);
            } else if (how == "paste") {
                QGuiApplication::clipboard()->setText(text);
                QTest::keySequence(field, QKeySequence::Paste);
            } else {
                // Composing text is not part of text() until it is committed; the commit replaces
                // zhang with the characters, and the limit is measured on those.
                QInputMethodEvent composing("zhang", {});
                QApplication::sendEvent(field, &composing);
                QInputMethodEvent commit;
                commit.setCommitString(text);
                QApplication::sendEvent(field, &commit);
            }
            QCOMPARE(field->text(), kept);
        }
    }

    // Deleting asks first; "确定" sends the contact's id and asks for the list again, and no row
    // goes before the answer.
    void deleteAsksThenQueriesAgain()
    {
        QZ_RX27ContactListViewController *list = openList();
        // Button 0 cancels: after it the log still holds just the query from opening the list.
        deleteRow(list, 1, 0);
        RX27PhoneWindow::settle();
        QCOMPARE(receivedOpts(), QList<int>{3});
        deleteRow(list, 1, 1);
        QCOMPARE(list->mContactArr().size(), 5);
        QVERIFY(RX27PhoneWindow::waitForSlot(list)); // the delete
        QCOMPARE(lastPost(27).info,
                 (QJsonObject{{"imei", kContactsAdministered}, {"relationshipId", RX27ServiceWorld::kGuardianUid}, {"id", 4}}));
        // The query starts after the delete is answered, so it needs a wait of its own.
        QVERIFY(RX27PhoneWindow::waitForSlot(list)); // the list again
        QCOMPARE(receivedOpts(), (QList<int>{3, 27, 3}));
        QCOMPARE(shownRows(list).size(), 4);
        QVERIFY(!shownRows(list).join(",").contains("奶奶"));
    }

    // The confirmation names the contact it was asked for even when the list changed under it.
    void aConfirmationKeepsItsContact()
    {
        QZ_RX27ContactListViewController *list = openList();
        WindowInput::tap(list->cellForRow(1)->mDeleteBtn()); // 奶奶, id 4
        RX27PhoneWindow::settle();
        // Meanwhile 奶奶 goes, and the list comes back from the editor without her.
        QJsonArray administered = administeredRelations();
        administered.removeAt(1);
        world.service.setRelationsOf(kContactsAdministered, administered);
        WindowInput::tap(list->mAddBtn());
        RX27PhoneWindow::settle();
        phone.base->topViewController()->naviBackBtnAction();
        RX27PhoneWindow::settle();
        // Coming back to the list makes it ask again; without this wait the row read next would be
        // the old one.
        QVERIFY(RX27PhoneWindow::waitForSlot(list));
        // Row 1 is now the contact with id 15, so a confirmation that remembered the row would
        // delete the wrong one.
        QCOMPARE(list->cellForRow(1)->mNicknameLabel()->text(), QStringLiteral("爷爷   13900001015"));
        QVERIFY(notifier.pressAlertButton(1));
        QVERIFY(RX27PhoneWindow::waitForSlot(list));
        QCOMPARE(lastPost(27).info.value("id").toInt(), 4);
        // The service no longer knows id 4 and refuses; the rows stay the four left after the
        // reload.
        QCOMPARE(notifier.textsOfKind("alert").last(), QStringLiteral("联系人不存在"));
        QCOMPARE(shownRows(list).size(), 4);
    }

    // A list without a phone number anywhere is empty; a reply without a list keeps the rows.
    void repliesThatListNoContacts()
    {
        QZ_RX27ContactListViewController *list = openList();
        // One entry lacks relationshipMobile and the other has it empty; both are left out. The
        // reply is scripted after openList, so it answers the query made on return from the
        // editor.
        world.service.scriptRawReply(3, R"({"error":0,"msg":"","list":[{"id":1,"relationshipType":3,"relationshipName":"甲"},)"
                                        R"({"id":2,"relationshipType":3,"relationshipMobile":""}]})");
        WindowInput::tap(list->mAddBtn());
        RX27PhoneWindow::settle();
        phone.base->topViewController()->naviBackBtnAction();
        RX27PhoneWindow::settle();
        QVERIFY(RX27PhoneWindow::waitForSlot(list));
        QVERIFY(shownRows(list).isEmpty());
        world.service.scriptRawReply(3, R"({"error":0,"msg":""})");
        WindowInput::tap(list->mAddBtn());
        RX27PhoneWindow::settle();
        phone.base->topViewController()->naviBackBtnAction();
        RX27PhoneWindow::settle();
        QVERIFY(RX27PhoneWindow::waitForSlot(list));
        QVERIFY(shownRows(list).isEmpty());
        QCOMPARE(receivedOpts(), (QList<int>{3, 3, 3}));
    }

    // An operation missing a value it must send sends nothing.
    void missingValuesSendNothing()
    {
        QVariantMap device = RX27PhoneWindow::deviceRecord(world, kContactsAdministered);
        device.remove("imei");
        // Without an imei the list sends no query, so the last argument false keeps push from
        // waiting for an answer.
        phone.push<QZ_RX27ContactListViewController>(QStringLiteral("QZ_RX27ContactListViewController"), device, false);
        // The contact given has no id, which changing one needs; the name is still shown, but
        // saving sends nothing.
        auto *editor = qobject_cast<QZ_RX27AddContactViewController *>(QZ_ScreenFactoryTable::shared().createNamedScreen(
            QStringLiteral("QZ_RX27AddContactViewController"),
            {{"device", RX27PhoneWindow::deviceRecord(world, kContactsAdministered)}, {"contact", QVariantMap{{"relationshipName", "甲"}}}}));
        phone.base->pushViewController(editor);
        RX27PhoneWindow::settle();
        QCOMPARE(editor->mNameFiled()->text(), QStringLiteral("甲"));
        WindowInput::tap(editor->mSaveBtn());
        RX27PhoneWindow::settle();
        // No handler means that no request was begun, so the empty log below is not just early.
        QVERIFY(!editor->mHttpHandler());
        QVERIFY(world.service.received().isEmpty());
    }

    // The device's unbinding push closes the flow back to the root; another device's leaves it.
    void anUnbindingPushForThisDeviceClosesTheFlow_data()
    {
        QTest::addColumn<QString>("unbound");
        QTest::addColumn<bool>("closes");
        QTest::newRow("this device") << kContactsAdministered << true;
        QTest::newRow("another device") << kContactsFollowed << false;
    }
    void anUnbindingPushForThisDeviceClosesTheFlow()
    {
        QFETCH(QString, unbound);
        QFETCH(bool, closes);
        QZ_BaseViewController *root = phone.base->topViewController();
        QZ_RX27ContactListViewController *list = openList();
        WindowInput::tap(list->cellForRow(1));
        RX27PhoneWindow::settle();
        QVERIFY(topEditor());
        // The simulated unbinding answers with the push as JSON first and a status last; the test
        // delivers the push itself.
        const QStringList answer = DevServerSecondFamilyControl::execute(world.service, {"unbind", unbound, "10001"});
        QCOMPARE(answer.last(), QStringLiteral("ok"));
        const QJsonObject push = QJsonDocument::fromJson(answer.first().toUtf8()).object();
        AppDelegate delegate;
        QZ_PushService::shared()->feedRemoteNotification(push.value("payload").toObject().toVariantMap());
        RX27PhoneWindow::settle();
        QCOMPARE(phone.base->topViewController() == root, closes);
        // Open are the root, the list and the editor: a push for this device leaves 1, another's
        // leaves all 3.
        QCOMPARE(int(phone.base->viewControllers().size()), closes ? 1 : 3);
    }
};

QZ_TEST_REGISTER(TstRX27Contacts)
#include "tst_rx27contacts.moc"
