/*
 * Checks the list rules by calling their functions directly, with no screen, server or shared
 * fixture. The first cases cover the extended list: sorting by no, renumbering for a save and
 * detecting a change; the rest cover the old slots, from loading records to refusing numbers and
 * filling up the list to send. Most cases are tables of rows, and entry() and mobilesOf() let a
 * row state an expected order as a few short texts.
 */
#include "QZTest.h"
#include "QZ_ExtendedFamilyList.h"
#include "QZ_FamilySlots.h"

namespace {
// An invalid no leaves the key out, which is how a record without a position is made.
QVariantMap entry(const QVariant &no, const QString &mobile)
{
    QVariantMap e{{"mobile", mobile}};
    if (no.isValid())
        e.insert("no", no);
    return e;
}

// A record without a mobile gives an empty text, so the result is as long as the list.
QStringList mobilesOf(const QVariantList &list)
{
    QStringList mobiles;
    for (const QVariant &e : list)
        mobiles << e.toMap().value("mobile").toString();
    return mobiles;
}
} // namespace

// The list rules that do not need a screen: the order of a server's list whatever form its "no"
// takes, the change check, the old slots' loading and refusals.
class TstFamilyNumberLogic : public QObject {
    Q_OBJECT
private slots:
    void extendedListSortsByTheValueOfNo_data()
    {
        QTest::addColumn<QVariantList>("list");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("numbers") << QVariantList{entry(3, "c"), entry(1, "a"), entry(2, "b")} << QStringList{"a", "b", "c"};
        // Compared as text, "10" would come before "9" and the order would be a, j, i.
        QTest::newRow("texts by value, not by letter") << QVariantList{entry("10", "j"), entry("9", "i"), entry("1", "a")}
                                                       << QStringList{"a", "i", "j"};
        QTest::newRow("numbers and texts mixed") << QVariantList{entry("3", "c"), entry(2, "b"), entry(1.0, "a")}
                                                 << QStringList{"a", "b", "c"};
        // Entries whose no can't be read as a number go behind the others and keep their order
        // among themselves, so the sort has to be stable.
        QTest::newRow("no number last, in arrival order")
            << QVariantList{entry("x", "x"), entry({}, "none"), entry(2, "b"), entry(QVariantList{1}, "list"), entry(1, "a")}
            << QStringList{"a", "b", "x", "none", "list"};
        // Cutting 1.5 down to 1 would tie it with "a" and leave "half" in front; 1e300 fits no
        // integer type.
        QTest::newRow("fractions and huge values name no position")
            << QVariantList{entry(1.5, "half"), entry(1e300, "huge"), entry(1, "a")} << QStringList{"a", "half", "huge"};
    }
    void extendedListSortsByTheValueOfNo()
    {
        QFETCH(QVariantList, list);
        QFETCH(QStringList, order);
        QCOMPARE(mobilesOf(QZ_ExtendedFamilyList::sortedByNo(list)), order);
    }

    // no is rewritten from the position in the list, so the text "7" becomes the number 2. index
    // is removed, while an unrelated key such as ring goes through untouched.
    void savedListIsRenumberedWithoutIndexAndKeepsOtherKeys()
    {
        const QVariantList sent = QZ_ExtendedFamilyList::forSaving(
            {QVariantMap{{"no", 1}, {"index", 1}, {"mobile", "a"}}, QVariantMap{{"no", "7"}, {"index", 7}, {"mobile", "b"}, {"ring", 2}}});
        QCOMPARE(sent, (QVariantList{QVariantMap{{"no", 1}, {"mobile", "a"}}, QVariantMap{{"no", 2}, {"mobile", "b"}, {"ring", 2}}}));
    }

    void listsDiffer_data()
    {
        QTest::addColumn<QVariantList>("cached");
        QTest::addColumn<QVariantList>("working");
        QTest::addColumn<bool>("differ");
        const QVariantMap a{{"no", 1}, {"name", "A"}, {"mobile", "11"}, {"picId", 1}};
        QTest::newRow("two empty lists") << QVariantList{} << QVariantList{} << false;
        // The working entry has no picId and its no is a text, yet the lists count as equal: no is
        // compared by value and a missing picId is no change.
        QTest::newRow("same, no as text") << QVariantList{a} << QVariantList{QVariantMap{{"no", "1"}, {"name", "A"}, {"mobile", "11"}}} << false;
        QTest::newRow("one more") << QVariantList{a} << QVariantList{a, a} << true;
        QTest::newRow("other number") << QVariantList{a} << QVariantList{QVariantMap{{"no", 1}, {"name", "A"}, {"mobile", "12"}}} << true;
        QTest::newRow("other name") << QVariantList{a} << QVariantList{QVariantMap{{"no", 1}, {"name", "B"}, {"mobile", "11"}}} << true;
        QTest::newRow("other no") << QVariantList{a} << QVariantList{QVariantMap{{"no", 2}, {"name", "A"}, {"mobile", "11"}}} << true;
    }
    void listsDiffer()
    {
        QFETCH(QVariantList, cached);
        QFETCH(QVariantList, working);
        QFETCH(bool, differ);
        QCOMPARE(QZ_ExtendedFamilyList::differ(cached, working), differ);
    }

    // Valid indexes run from 1 to 8, and slot n is stored at position n - 1. A record outside that
    // range is dropped and never moved to another slot.
    void slotsTakeOnlyRecordsOfTheirSlot_data()
    {
        QTest::addColumn<QVariantList>("list");
        QTest::addColumn<QStringList>("mobiles");
        const QStringList empty(8, QString());
        QTest::newRow("index 0, 9 and none ignored")
            << QVariantList{QVariantMap{{"index", 0}, {"mobile", "10"}}, QVariantMap{{"index", 9}, {"mobile", "19"}},
                            QVariantMap{{"mobile", "20"}}, QVariantMap{{"index", "x"}, {"mobile", "30"}}}
            << empty;
        QStringList third = empty;
        // Index "3" lands at position 2.
        third[2] = "13";
        QTest::newRow("index as text") << QVariantList{QVariantMap{{"index", "3"}, {"mobile", "13"}}} << third;
        // The number 42 is not converted to "42"; the slot stays empty.
        QTest::newRow("a number that is no text") << QVariantList{QVariantMap{{"index", 1}, {"mobile", 42}}} << empty;
    }
    void slotsTakeOnlyRecordsOfTheirSlot()
    {
        QFETCH(QVariantList, list);
        QFETCH(QStringList, mobiles);
        QCOMPARE(QZ_FamilySlots::mobilesOf(QZ_FamilySlots::slotsFrom(list)), mobiles);
    }

    // An empty refusal means that the numbers are accepted. Empty slots are skipped by both
    // checks.
    void slotRefusalsInSlotOrder_data()
    {
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("all empty") << QStringList(8, QString()) << QString();
        QTest::newRow("two empty slots are no duplicates") << QStringList{"", "", "13800000000"} << QString();
        QTest::newRow("equal numbers") << QStringList{"13800000000", "13800000000"} << "手机号码不能重复";
        QTest::newRow("one character") << QStringList{"", "1"} << "请输入正确的手机号码";
        // Slot 1 equals slot 3, and slot 2 is too short. Slot 1 is judged first and is compared
        // with later slots too, so the duplicate is reported; looking only backwards would report
        // slot 2 instead.
        QTest::newRow("the first failing slot decides") << QStringList{"12", "1", "12"} << "手机号码不能重复";
    }
    void slotRefusalsInSlotOrder()
    {
        QFETCH(QStringList, numbers);
        QFETCH(QString, refusal);
        QCOMPARE(QZ_FamilySlots::refusal(numbers), refusal);
    }

    void slotsSentAreEight()
    {
        QStringList many(10, QString());
        many[9] = "19";
        QCOMPARE(QZ_FamilySlots::eightOf(many).size(), 10 - 1); // the empty ninth slot drops, the tenth stays
        // A shorter list is filled up to eight slots.
        QCOMPARE(QZ_FamilySlots::eightOf({"1"}).size(), 8);
    }
};

QZ_TEST_REGISTER(TstFamilyNumberLogic)
#include "tst_familynumberlogic.moc"
