/*
 * Exercises the phone book screen by tapping its rows, then compares the frames sent and the lists
 * held by the simulator with what the screen shows. open() seeds contacts and friends, opens the
 * screen and returns once the list reply is read, so a test starts with its rows in place.
 * Contacts and friends share one run of rows but are saved differently: a contact change sends the
 * complete list, a friend change sends a frame about that friend. Deleting either kind passes
 * through an alert, and the frame leaves after its confirm button is pressed.
 */
#include "PhoneBookFixture.h"
#include "QZ_AddBtnTableViewCell.h"
#include "QZ_AddContactViewController.h"
#include "QZ_ContactTableViewCell.h"
#include "QZ_ContactViewController.h"
#include "QZ_InputBuddyNameView.h"
#include "QZ_RecycledRowList.h"
#include "QZ_ViewStyle.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {
// Keys in more are inserted last and replace basic ones of the same name, as QMap::insert does
// with a whole map.
QVariantMap contact(int no, const QString &name, const QString &mobile, const QVariantMap &more = {})
{
    QVariantMap entry{{"no", no}, {"name", name}, {"mobile", mobile}};
    entry.insert(more);
    return entry;
}
const QVariantMap kFriend{{"id", 77}, {"imei", "860000000000045"}, {"name", "小刚"}, {"friendMobile", "13900000045"}};
} // namespace

// The phone book of the p3708 against the simulator: the rows from the MG_ALL_CTTS reply, the
// whole list sent by MS_CTTS on every change, and the watch's friends renamed and removed.
class TstPhoneBook : public QObject {
    Q_OBJECT
    PhoneBookFixture f;
    QString imei;

    QZ_ContactViewController *open(const QVariantList &contacts, const QVariantList &friends = {})
    {
        imei = PhoneBookFixture::p3708Imei();
        // Both lists must be in the simulator before the screen opens, because the screen asks for
        // them on opening. Friends are set even when empty, so that entries the simulator may
        // already hold cannot add rows.
        f.app.simulation->peoplePlaces().setContacts(imei, contacts);
        f.app.simulation->peoplePlaces().setFriends(imei, friends);
        auto *book = f.open<QZ_ContactViewController>("QZ_ContactViewController", {{"mHandleDevice", PhoneBookFixture::watchOf("p3708")}});
        // A missing reply gives nullptr, which is why each test checks the book before touching
        // its rows. This reply is the first of its word; tests that cause a reload wait for the
        // second.
        if (!f.app.waitForRead("R_MG_ALL_CTTS"))
            return nullptr;
        return book;
    }
    // Pictures are compared as QImage, whose equality looks at the pixels; QPixmap offers no such
    // comparison.
    static QImage shownHead(QZ_ContactTableViewCell *cell) { return cell->mHeadImgview()->pixmap().toImage(); }
    static QImage picture(const QString &name) { return QZ_ViewStyle::image(name).toImage(); }
    QVariantList savedLists() const
    {
        // One element for each MS_CTTS frame. Each list is wrapped in a QVariant, since appending
        // a bare QVariantList would add its elements and lose the border between two saves.
        QVariantList lists;
        for (const QVariant &body : f.bodiesOf("MS_CTTS"))
            lists << QVariant(body.toMap().value("ctts").toList());
        return lists;
    }
    void confirmDelete(QZ_ContactViewController *book, int row)
    {
        WindowInput::tap(book->cellForRow(row)->mClearBtn());
        // The newest alert is read, as earlier ones stay in the list of texts.
        QCOMPARE(f.app.alertTexts().last(), QString("温馨提示|确定删除联系人吗?"));
        QVERIFY(f.app.notifier.pressAlertButton(1));
    }

private slots:
    void initTestCase() { QVERIFY(f.start()); }
    void init() { QVERIFY(f.setUp()); }
    void cleanup() { f.tearDown(); }

    void rowsFromTheReply()
    {
        // The reply holds number 2 before number 1, and the rows come out sorted by number, so 老师
        // is row 0.
        QZ_ContactViewController *book = open({contact(2, "", "13900000002", {{"picId", 4}}),
                                                contact(1, "老师", "13700000001", {{"familyMobile", "6601"}, {"picId", 11}, {"source", 1}})},
                                               {kFriend});
        QVERIFY(book);
        // Two contacts, one friend and the add row make four.
        QCOMPARE(book->rowCount(), 4);
        QZ_ContactTableViewCell *teacher = book->cellForRow(0);
        QCOMPARE(teacher->mNameLabel()->text(), QString("老师"));
        // A family number is joined to the mobile with a slash.
        QCOMPARE(teacher->mPhoneLabel()->text(), QString("13700000001/6601"));
        // picId 11 falls back to the default contact picture.
        QCOMPARE(shownHead(teacher), picture("qzcontact_default.png"));
        QCOMPARE(teacher->mContactType(), 1);
        QZ_ContactTableViewCell *nameless = book->cellForRow(1);
        QCOMPARE(nameless->mNameLabel()->text(), QString("自定义1"));
        // The file's number is one above the picture's: picId 4 shows the image ending in 5.
        QCOMPARE(shownHead(nameless), picture("qzadd_relation_vq71v64_5.png"));
        QCOMPARE(nameless->mContactType(), 0);
        QZ_ContactTableViewCell *buddy = book->cellForRow(2);
        // Friends continue the contacts' numbering, so the first friend after two contacts is
        // number 3.
        QCOMPARE(buddy->mIndexLabel()->text(), QString("3"));
        QCOMPARE(buddy->mNameLabel()->text(), QString("小刚"));
        QCOMPARE(buddy->mPhoneLabel()->text(), QString("13900000045"));
        QCOMPARE(shownHead(buddy), picture("qz_defaultHead.png")); // a friend without a picture
        QCOMPARE(buddy->mContactType(), 0);
        QVERIFY(book->addRow());
    }

    // The limit counts contacts and leaves friends out: 599 contacts and one friend still have an
    // add row, 600 contacts have none.
    void theAddRowWhileThereIsRoom_data()
    {
        QTest::addColumn<int>("contacts");
        QTest::addColumn<bool>("addRow");
        QTest::newRow("599") << 599 << true;
        QTest::newRow("600") << 600 << false;
    }
    void theAddRowWhileThereIsRoom()
    {
        QFETCH(int, contacts);
        QFETCH(bool, addRow);
        QVariantList many;
        for (int i = 0; i < contacts; ++i)
            many << contact(i + 1, QString("c%1").arg(i), QString("137%1").arg(i, 8, 10, QChar('0')));
        QZ_ContactViewController *book = open(many, {kFriend});
        QVERIFY(book);
        // Both cases come to 601 rows: 599 + 1 + 1 with the add row, 600 + 1 + 0 without it.
        QCOMPARE(book->rowCount(), contacts + 1 + (addRow ? 1 : 0));
        // Reused cells: only the rows in sight have one.
        QVERIFY(book->mContactTableView()->cellCount() < 20);
        // A row below the visible part has no cell to return, so the list must be scrolled to its
        // end before the add row and the last friend are looked up.
        QScrollBar *bar = book->mContactTableView()->verticalScrollBar();
        bar->setValue(bar->maximum());
        QCOMPARE(bool(book->addRow()), addRow);
        // Contacts take the indexes 0 to contacts - 1, so this index is the friend's.
        QZ_ContactTableViewCell *last = book->cellForRow(contacts);
        QVERIFY(last);
        QCOMPARE(last->mNameLabel()->text(), QString("小刚"));
        QCOMPARE(last->mIndexLabel()->text(), QString::number(contacts + 1));
        QVERIFY(book->mContactTableView()->cellCount() < 30);
    }

    void anEditSendsTheWholeListNumbered()
    {
        // The numbers 3 and 7 leave a gap on purpose; the save must close it.
        QZ_ContactViewController *book = open({contact(3, "舅舅", "13700000002", {{"picId", 2}, {"ring", "x"}}),
                                                contact(7, "老师", "13700000001", {{"picId", 1}, {"source", 2}})});
        QVERIFY(book);
        WindowInput::tap(book->cellForRow(1)->mNameLabel());
        auto *editor = qobject_cast<QZ_AddContactViewController *>(f.top());
        QVERIFY(editor);
        QCOMPARE(editor->mNameField()->text(), QString("老师"));
        // The field needs the focus before keys can erase and replace its text.
        WindowInput::tap(editor->mNameField());
        FamilyNumbersFixture::eraseAll();
        FamilyNumbersFixture::type("Wang");
        FamilyNumbersFixture::tapSave(editor);
        QVERIFY(f.app.waitForRead("R_MS_CTTS"));
        // value(0) yields an invalid QVariant when nothing was sent, so the size check fails
        // cleanly where an index would run past the end.
        const QVariantList sent = savedLists().value(0).toList();
        QCOMPARE(sent.size(), 2);
        // The untouched contact changes its number from 3 to 1 and nothing else; its ring key goes
        // back to the server as it came.
        QCOMPARE(sent.at(0).toMap(), contact(1, "舅舅", "13700000002", {{"picId", 2}, {"ring", "x"}}));
        // The edited contact passes through the editor, which writes a familyMobile key even when
        // it is empty. Its source and picId are carried over.
        QCOMPARE(sent.at(1).toMap(), contact(2, "Wang", "13700000001", {{"picId", 1}, {"source", 2}, {"familyMobile", ""}}));
        QCOMPARE(book->cellForRow(1)->mNameLabel()->text(), QString("Wang"));
        QCOMPARE(f.app.simulation->peoplePlaces().contacts(imei).size(), 2);
    }

    void deletingTheLastContactSendsAnEmptyList()
    {
        QZ_ContactViewController *book = open({contact(1, "老师", "13700000001")});
        QVERIFY(book);
        confirmDelete(book, 0);
        QVERIFY(f.app.waitForRead("R_MS_CTTS"));
        // One save whose list is empty, which differs from no save at all; the outer list counts
        // the frames.
        QCOMPARE(savedLists(), QVariantList{QVariant(QVariantList())});
        QCOMPARE(book->mTotalContactArr(), QVariantList());
        // The add row is what remains.
        QCOMPARE(book->rowCount(), 1);
    }

    void aRefusedSaveKeepsTheList()
    {
        QZ_ContactViewController *book = open({contact(1, "老师", "13700000001"), contact(2, "舅舅", "13700000002")});
        QVERIFY(book);
        // The refusal has to be in place before the delete is confirmed, as it answers the very
        // next MS_CTTS.
        f.app.server.answer("MS_CTTS", {"R_MS_CTTS&1&0&too many"});
        confirmDelete(book, 0);
        QVERIFY(f.app.waitForRead("R_MS_CTTS"));
        // The screen drops the entry when the server accepts the save, so a refusal leaves both
        // contacts without anything to undo.
        QCOMPARE(book->mTotalContactArr().size(), 2);
        QCOMPARE(book->cellForRow(0)->mNameLabel()->text(), QString("老师"));
        // A refusal must end the busy state too, or the screen would stay blocked.
        QVERIFY(!book->isBusy());
    }

    // Sends the frame directly, because the screen hides its add row at 600 and offers no way to
    // reach 601.
    void theServiceRefusesMoreThan600()
    {
        imei = PhoneBookFixture::p3708Imei();
        // Taken from the simulator beforehand, so the final check shows that the refused list
        // replaced nothing, whatever was stored.
        const qsizetype held = f.app.simulation->peoplePlaces().contacts(imei).size();
        QVariantList many;
        for (int i = 0; i < 601; ++i)
            many << contact(i + 1, "c", "137");
        const QJsonObject body{{"imei", imei}, {"ctts", QJsonArray::fromVariantList(many)}};
        QVERIFY(f.app.roundTrip("MS_CTTS&20261214&" + QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)), "R_MS_CTTS"));
        QCOMPARE(f.app.alertTexts(), QStringList{"温馨提示|联系人不能超过600个"});
        QCOMPARE(f.app.simulation->peoplePlaces().contacts(imei).size(), held);
    }

    void aPendingDeleteActsOnItsEntryAfterAReload()
    {
        QZ_ContactViewController *book = open({contact(1, "老师", "13700000001"), contact(2, "舅舅", "13700000002")});
        QVERIFY(book);
        WindowInput::tap(book->cellForRow(1)->mClearBtn()); // 舅舅, answered after the push below
        // The new list puts 外婆 first and moves 舅舅 from row 1 to row 2. A delete that remembered
        // the row would now remove 老师; it has to remember the entry.
        f.app.simulation->peoplePlaces().setContacts(imei, {contact(1, "外婆", "13700000003"), contact(2, "老师", "13700000001"),
                                                            contact(3, "舅舅", "13700000002")});
        f.app.simulation->peoplePlaces().pushContacts(imei);
        QVERIFY(f.app.waitForRead("R_MG_ALL_CTTS", 2));
        QCOMPARE(book->mTotalContactArr().size(), 3);
        QVERIFY(f.app.notifier.pressAlertButton(1));
        QVERIFY(f.app.waitForRead("R_MS_CTTS"));
        const QVariantList sent = savedLists().value(0).toList();
        // The entry named in the open alert is gone, and the two left keep the numbers 1 and 2.
        QCOMPARE(sent, (QVariantList{contact(1, "外婆", "13700000003"), contact(2, "老师", "13700000001")}));
    }

    void aPushAsksAgain()
    {
        QZ_ContactViewController *book = open({contact(1, "老师", "13700000001")});
        QVERIFY(book);
        QCOMPARE(f.app.server.countOf("MG_ALL_CTTS"), 1);
        f.app.simulation->peoplePlaces().setContacts(imei, {contact(1, "老师", "13700000001"), contact(2, "外婆", "13700000003")});
        // The push does not deliver the contacts themselves: it makes the screen send a second
        // MG_ALL_CTTS, and the new row appears with that reply.
        f.app.simulation->peoplePlaces().pushContacts(imei);
        QVERIFY(f.app.waitForRead("R_MG_ALL_CTTS", 2));
        QCOMPARE(f.app.server.countOf("MG_ALL_CTTS"), 2);
        QCOMPARE(book->cellForRow(1)->mNameLabel()->text(), QString("外婆"));
    }

    void friendRename_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("sent");
        QTest::newRow("a new name") << "阿刚" << true;
        QTest::newRow("the same name") << "小刚" << false;
    }
    void friendRename()
    {
        QFETCH(QString, typed);
        QFETCH(bool, sent);
        QZ_ContactViewController *book = open({contact(1, "老师", "13700000001")}, {kFriend});
        QVERIFY(book);
        // Row 1 follows the single contact and is the friend. Tapping it opens the name pop-up,
        // where a contact's row opens the editor screen.
        WindowInput::tap(book->cellForRow(1)->mNameLabel());
        QZ_InputBuddyNameView *pop = book->mInputPopview();
        QVERIFY(pop);
        PhoneBookFixture::waitForCard(pop);
        QCOMPARE(pop->mInputFiled()->text(), QString("小刚"));
        WindowInput::tap(pop->mInputFiled());
        FamilyNumbersFixture::eraseAll(10);
        PhoneBookFixture::commitText(typed);
        QCOMPARE(pop->mInputFiled()->text(), typed);
        WindowInput::tap(pop->confirmButton());
        if (!sent) {
            // The absence of a frame cannot be waited for, so a later request is sent and answered
            // first; frames arrive in the order sent.
            QVERIFY(f.app.roundTrip("Q_FRI&x", "R_Q_FRI")); // anything sent before has arrived
            QCOMPARE(f.app.server.countOf("U_FRI"), 0);
            return;
        }
        QVERIFY(f.app.waitForRead("R_U_FRI"));
        QString payload;
        // The frame is put together again from its word, its first field and the rest, to check
        // that the watch's imei stands as a field of its own ahead of the JSON body. If several
        // match, the last one stays.
        for (const DevServerFrame &frame : f.app.server.receivedFrames())
            if (frame.word() == "U_FRI")
                payload = frame.word() + "&" + frame.field(1) + "&" + frame.field(2, true);
        QVERIFY(payload.startsWith("U_FRI&" + imei + "&{"));
        QCOMPARE(f.bodiesOf("U_FRI").value(0).toMap().value("name").toString(), typed);
        QCOMPARE(book->cellForRow(1)->mNameLabel()->text(), typed);
        QCOMPARE(FamilyNumbersFixture::toastsIn(book), QStringList{"renamed"}); // the server's own message
    }

    void friendRemoval()
    {
        QZ_ContactViewController *book = open({contact(1, "老师", "13700000001")}, {kFriend});
        QVERIFY(book);
        confirmDelete(book, 1);
        QVERIFY(f.app.waitForRead("R_D_FRI"));
        // The friend is named by imei, not by the id 77, and inside a list even when there is one.
        QCOMPARE(f.bodiesOf("D_FRI").value(0).toMap().value("friend").toStringList(), QStringList{"860000000000045"});
        QCOMPARE(book->mBluebuddyArr(), QVariantList());
        // The contact and the add row are left.
        QCOMPARE(book->rowCount(), 2);
        QCOMPARE(f.app.simulation->peoplePlaces().friends(imei), QVariantList());
    }
};

QZ_TEST_REGISTER(TstPhoneBook)
#include "tst_phonebook.moc"
