/*
 * Works the number editor through the list screen that opens it, and checks the name and phone
 * fields, the head buttons, the alerts and the list's entries after a save. edit() stores the
 * entries for the watch, opens the list and taps a row or the add button; retype() and tapHead()
 * then act as the guardian would. Saving in the editor changes only the list's working entries,
 * and the list's own save is what sends them with S_FN_EX. The screen depth tells the outcome: 3
 * while the editor is still open, 2 once it has returned to the list.
 */
#include "FamilyNumbersFixture.h"
#include "QZ_AddBtnTableViewCell.h"
#include "QZ_EditNewFnsViewController.h"
#include "QZ_NewFamilyNumViewController.h"
#include "QZ_NewFnsTableViewCell.h"
#include "QZ_Localizable.h"
#include "QZ_SystemConfig.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

namespace {
// picId is the index of the head the entry sits on, counted from 0, while no counts from 1.
QVariantMap number(int no, const QString &name, const QString &mobile, int picId)
{
    return {{"no", no}, {"name", name}, {"mobile", mobile}, {"picId", picId}};
}
} // namespace

// The extended-number editor as the list opens it: heads taken by other entries, names that
// follow a fixed head, the typing limits and the refusals of "保存" in their order.
class TstEditNewFns : public QObject {
    Q_OBJECT
    FamilyNumbersFixture f;
    QString imei;
    // Set by edit(). As a QPointer it turns null when the list screen is destroyed, so it can't
    // dangle from one case to the next.
    QPointer<QZ_NewFamilyNumViewController> list;

    // The list of these entries, and the editor of its row (the add row when row is the count).
    QZ_EditNewFnsViewController *edit(const QVariantList &entries, int row)
    {
        const QVariantMap vq71 = FamilyNumbersFixture::watchOf("vq71");
        imei = vq71.value("imei").toString();
        // The list screen is given only the device, so its entries have to be in the shared data
        // before it opens.
        QZ_GlobalData::shareQZData()->addOneDeviceFamilyNumWithImei(entries, imei);
        list = f.open<QZ_NewFamilyNumViewController>("QZ_NewFamilyNumViewController", {{"mHandleDevice", vq71}});
        // A row equal to the number of entries means the add button: edit({}, 0) opens the editor
        // for a first entry. The casts give both branches one pointer type.
        QWidget *target = row < entries.size() ? static_cast<QWidget *>(list->cellForRow(row)->mNameLabel())
                                               : static_cast<QWidget *>(list->addRow()->mAddBtn());
        // With many entries the target can lie below the visible part, where a tap would miss it.
        list->mNewFnsTableView()->ensureWidgetVisible(target);
        WindowInput::tap(target);
        // Null when the tap did not bring the editor to the top.
        return qobject_cast<QZ_EditNewFnsViewController *>(f.top());
    }
    // The tap moves the focus to the field, because erasing and typing go to whatever has it.
    static void retype(QLineEdit *field, const QString &text)
    {
        WindowInput::tap(field);
        FamilyNumbersFixture::eraseAll();
        FamilyNumbersFixture::type(text);
    }
    // Heads 0 to 5 are the fixed relations, whose names can't be edited; 6 to 8 are the custom
    // ones, whose names can.
    static void tapHead(QZ_EditNewFnsViewController *editor, int head)
    {
        WindowInput::tap(editor->mHeadBtnArr().at(head));
    }
    // The refusal cases edit the second entry. The first one holds the very name that custom head
    // 6 fills in, so tapping that head is enough to make the names collide.
    const QVariantList threeNumbers{number(1, "自定义1", "13800000000", 6), number(2, "妈妈", "13800000002", 1),
                                    number(3, "爷爷", "13800000003", 2)};

private slots:
    void initTestCase() { QVERIFY(f.start()); }
    void init() { QVERIFY(f.setUp()); }
    void cleanup() { f.tearDown(); }

    void saveRefusals_data()
    {
        QTest::addColumn<int>("head"); // tapped before typing; -1 none
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("refusal"); // empty: saved
        QTest::newRow("one digit") << -1 << "1" << "请输入正确的电话号码.";
        QTest::newRow("two digits pass") << -1 << "12" << "";
        // The entry being edited is left out of the duplicate check; otherwise it could not be
        // saved without a new number.
        QTest::newRow("its own number passes") << -1 << "13800000002" << "";
        // Head 6 makes the name collide with the first entry as well, so both refusals apply and
        // the one for the number has to win.
        QTest::newRow("another entry's number before its name") << 6 << "13800000000" << "该手机号码已经存在";
        QTest::newRow("another entry's name") << 6 << "13900000000" << "该联系人名称已经存在";
    }
    void saveRefusals()
    {
        QFETCH(int, head);
        QFETCH(QString, mobile);
        QFETCH(QString, refusal);
        QZ_EditNewFnsViewController *editor = edit(threeNumbers, 1);
        QVERIFY(editor);
        QCOMPARE(editor->mNameField()->text(), QString("妈妈"));
        if (head >= 0)
            tapHead(editor, head);
        retype(editor->mPhoneField(), mobile);
        FamilyNumbersFixture::tapSave(editor);
        if (!refusal.isEmpty()) {
            QCOMPARE(f.app.alertTexts(), QStringList{"温馨提示|" + refusal});
            // A refused save leaves the editor open and the list's entry as it was.
            QCOMPARE(f.depth(), 3);
            QCOMPARE(list->mTotalFnsArr().at(1).toMap().value("mobile").toString(), QString("13800000002"));
            return;
        }
        QVERIFY(f.app.alertTexts().isEmpty());
        QCOMPARE(f.depth(), 2);
        const QVariantMap saved = list->mTotalFnsArr().at(1).toMap();
        QCOMPARE(saved.value("mobile").toString(), mobile);
        QCOMPARE(saved.value("no").toInt(), 2); // the edited entry keeps its other keys
        // The seeded record has no index key; by the time of the save it carries one equal to its
        // no.
        QCOMPARE(saved.value("index").toInt(), 2);
        QCOMPARE(list->cellForRow(1)->mPhoneLabel()->text(), mobile);
    }

    // Six entries occupy heads 0 to 5, with numbers ending in 0 to 5, and row 6 is the add button.
    // With no fixed head left, the editor starts on head 6 and offers its name.
    void allFixedHeadsTakenChoosesTheFirstCustomHead()
    {
        QVariantList six;
        for (int head = 0; head < 6; ++head)
            six << number(head + 1, QString("r%1").arg(head), QString("1380000000%1").arg(head), head);
        QZ_EditNewFnsViewController *editor = edit(six, 6);
        QVERIFY(editor);
        QCOMPARE(editor->mSelectHeadIndex(), 6);
        QCOMPARE(editor->mNameField()->text(), QString("自定义1"));
        for (int head = 0; head < 9; ++head) {
            // A taken head is both marked and disabled; the custom heads stay open for choice.
            QCOMPARE(editor->showsForbidMark(head), head < 6);
            QCOMPARE(editor->mHeadBtnArr().at(head)->isEnabled(), head >= 6);
        }
        tapHead(editor, 2); // taken: nothing changes
        QCOMPARE(editor->mSelectHeadIndex(), 6);
        retype(editor->mNameField(), "Li");
        QCOMPARE(editor->mNameField()->text(), QString("Li"));
        retype(editor->mPhoneField(), "13911112222");
        FamilyNumbersFixture::tapSave(editor);
        QCOMPARE(list->mTotalFnsArr().size(), 7);
        // The whole map is compared, so an extra key would fail too. The new no is the old count
        // plus one.
        QCOMPARE(list->mTotalFnsArr().last().toMap(),
                 (QVariantMap{{"no", 7}, {"name", "Li"}, {"mobile", "13911112222"}, {"picId", 6}}));
    }

    void editedEntryKeepsItsOwnHead()
    {
        // Entry 2 is on head 1, which entry 1 also claims: its own head stays tappable.
        QZ_EditNewFnsViewController *editor = edit({number(1, "妈妈", "13800000001", 1), number(2, "", "13800000002", 1)}, 1);
        QCOMPARE(editor->mSelectHeadIndex(), 1);
        QVERIFY(editor->mHeadBtnArr().at(1)->isEnabled());
        QCOMPARE(editor->mNameField()->text(), QString("妈妈")); // a nameless entry shows its relation
        // The name stays locked because head 1 is a fixed one, even though the entry was stored
        // without a name.
        QVERIFY(!editor->mNameField()->isEnabled());
    }

    // Head 1 is taken, so a new entry starts on head 0. Custom head 7 unlocks the name, and going
    // back to head 0 drops the typed "abc" and locks the field again.
    void fixedHeadReplacesTheTypedNameAndLocksIt()
    {
        QZ_EditNewFnsViewController *editor = edit({number(1, "妈妈", "13800000002", 1)}, 1);
        QCOMPARE(editor->mSelectHeadIndex(), 0); // the first free head
        QCOMPARE(editor->mNameField()->text(), QString("爸爸"));
        QVERIFY(!editor->mNameField()->isEnabled());
        tapHead(editor, 7);
        QVERIFY(editor->mNameField()->isEnabled());
        retype(editor->mNameField(), "abc");
        QCOMPARE(editor->mNameField()->text(), QString("abc"));
        tapHead(editor, 0);
        QCOMPARE(editor->mNameField()->text(), QString("爸爸"));
        QVERIFY(!editor->mNameField()->isEnabled());
    }

    void englishRelationNamesAreKeptWhole_data()
    {
        QTest::addColumn<int>("head");
        QTest::newRow("grandpa beside grandma") << 2;
        QTest::newRow("maternal grandpa") << 4;
        QTest::newRow("custom") << 6;
    }
    void englishRelationNamesAreKeptWhole()
    {
        // Cut to the typing limit, Grandpa and Grandma were both "Gran" and refused as one name.
        QFETCH(int, head);
        // The language is switched before the relation names are read and the screens are built,
        // so that both sides of the comparisons are in English.
        QZ_Localizable::useLanguage(QStringLiteral("en"));
        const QVariantMap vq71 = FamilyNumbersFixture::watchOf("vq71");
        const QString grandma = QZ_GlobalData::shareQZData()->getTrackerCustomRelationWithIndex(vq71, 3);
        const QString relation = QZ_GlobalData::shareQZData()->getTrackerCustomRelationWithIndex(vq71, head);
        // Guards the case itself: a name within the typing limit would survive a cut unchanged and
        // prove nothing.
        QVERIFY(relation.size() > QZ_SystemConfig::shareSystemConfig()->getRelationNameMaxLen());
        QZ_EditNewFnsViewController *editor = edit({number(1, grandma, "13800000003", 3)}, 1);
        QVERIFY(editor);
        tapHead(editor, head);
        QCOMPARE(editor->mNameField()->text(), relation);
        retype(editor->mPhoneField(), "13911112222");
        FamilyNumbersFixture::tapSave(editor);
        QVERIFY(f.app.alertTexts().isEmpty());
        QCOMPARE(list->mTotalFnsArr().last().toMap().value("name").toString(), relation);

        FamilyNumbersFixture::tapSave(list);
        // Waiting first also keeps constFirst() below from being called on an empty list.
        QVERIFY(f.app.server.waitForWord("S_FN_EX"));
        const QVariantList sent = f.bodiesOf("S_FN_EX").constFirst().toMap().value("fns").toList();
        // The complete list is sent, not just the change: the stored entry comes first and the
        // added one second.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(1).toMap().value("name").toString(), relation);
    }

    // In English a custom head fills in "Custom1", longer than the typing limit: the guardian can
    // type after it and shorten it a character at a time; the limit counts what is typed only.
    void englishFilledInNameIsEditable_data()
    {
        QTest::addColumn<QString>("keys"); // typed at the end of the name; "\b" is a Backspace
        QTest::addColumn<QString>("shown");
        QTest::newRow("typed after") << "xy" << "Custom1xy";
        QTest::newRow("one Backspace removes one character") << "\b" << "Custom";
        QTest::newRow("shortened and numbered again") << "\b2" << "Custom2";
        // The seven characters of "Custom1" are not counted, so four of the five typed ones fit
        // and "e" is dropped.
        QTest::newRow("four characters typed after, not five") << "abcde" << "Custom1abcd";
        // Seven Backspaces remove all of "Custom1"; the limit then applies to the new text, and
        // "Aunties" stops at four characters.
        QTest::newRow("erased and typed afresh: four characters") << QString(7, QLatin1Char('\b')) + "Aunties" << "Aunt";
    }
    void englishFilledInNameIsEditable()
    {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QZ_Localizable::useLanguage(QStringLiteral("en"));
        QZ_EditNewFnsViewController *editor = edit({}, 0);
        QVERIFY(editor);
        tapHead(editor, 6);
        QCOMPARE(editor->mNameField()->text(), QString("Custom1"));
        WindowInput::tap(editor->mNameField());
        QWindow *window = QZ_KeyWindow::window()->windowHandle();
        // A tap may leave the cursor inside the name, so End moves it behind the last character
        // before the keys are sent.
        QTest::keyClick(window, Qt::Key_End);
        for (QChar key : keys) {
            // The keys go to the window and reach the focused field, and a Backspace has to be
            // sent as a key, not as a character.
            if (key == QLatin1Char('\b'))
                QTest::keyClick(window, Qt::Key_Backspace);
            else
                QTest::keyClick(window, key.toLatin1());
        }
        QCOMPARE(editor->mNameField()->text(), shown);
        // The save needs a valid number too, as one with fewer than two digits is refused.
        retype(editor->mPhoneField(), "13911112222");
        FamilyNumbersFixture::tapSave(editor);
        QCOMPARE(list->mTotalFnsArr().last().toMap().value("name").toString(), shown);
    }

    void typingLimits_data()
    {
        QTest::addColumn<bool>("nameField");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Refused characters are dropped one by one and typing goes on, so the 3 after the letters
        // is kept.
        QTest::newRow("letters in the number") << false << "12ab3" << "123";
        QTest::newRow("& in the number") << false << "1&2" << "12";
        QTest::newRow("a 21st digit") << false << "123456789012345678901" << "12345678901234567890";
        QTest::newRow("a fifth name character") << true << "abcde" << "abcd";
        QTest::newRow("& in the name") << true << "a&b" << "ab";
    }
    void typingLimits()
    {
        QFETCH(bool, nameField);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QZ_EditNewFnsViewController *editor = edit({}, 0);
        // A new entry in an empty list starts on a fixed head with its name locked; custom head 8
        // makes the name field editable.
        tapHead(editor, 8);
        QLineEdit *field = nameField ? editor->mNameField() : editor->mPhoneField();
        retype(field, typed);
        QCOMPARE(field->text(), shown);
    }
};

QZ_TEST_REGISTER(TstEditNewFns)
#include "tst_editnewfns.moc"
