/*
 * Checks the rules an insurance application must meet before it is sent, and the map it is sent
 * as. The ordered checks start from complete(), a set of entries that passes, and spoil one entry
 * per row, so the message and focus that come back belong to that row's check. The pattern test
 * calls the three validators directly with texts at the edge of what they take. The last test
 * builds the record from good entries and compares its keys, types and values. The tests share no
 * state, so they can run in whatever order.
 */
#include "QZTest.h"
#include "QZ_IssuranceApplication.h"

#include <QJsonDocument>
#include <QJsonObject>

using Field = QZ_IssuranceApplication::Field;
// Makes Field known to Qt's type system, so the focus column can hold the enum itself and QFETCH
// can read it back.
Q_DECLARE_METATYPE(QZ_IssuranceApplication::Field)

namespace {
// An application that passes every check; each row spoils one entry.
QZ_IssuranceApplication::Entries complete()
{
    QZ_IssuranceApplication::Entries entries;
    entries.agreed = true;
    entries.hasSignature = true;
    entries.holderName = QStringLiteral("王大明");
    // Six digits, a birth date, three digits and a final digit or X: here 110105, 19800101, 123
    // and X.
    entries.holderIdCard = QStringLiteral("11010519800101123X");
    entries.phone = QStringLiteral("13800000000");
    entries.childName = QStringLiteral("王小明");
    entries.childIdCard = QStringLiteral("110105201501011234");
    entries.province = QStringLiteral("北京");
    entries.email = QStringLiteral("parent@example.com");
    return entries;
}
} // namespace

// The application's checks in their order with their message and focus, the patterns behind
// them and the record C_INSURANCE_POLICY carries.
class TstIssuranceApplication : public QObject {
    Q_OBJECT

private slots:
    // Rows 1 to 9 cover consent, name lengths, empty entries and the signature; rows 10 to 13
    // cover entries that are filled in but malformed.
    void checksRunInOrder_data()
    {
        QTest::addColumn<QString>("spoiled");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<Field>("focus");
        QTest::newRow("1 not agreed") << "agreed" << "" << "请阅读并同意保险条款及参保须知." << Field::None;
        // With its spaces the text has three characters and would fit 2 to 10; the row fails only
        // if the name is trimmed before it is counted.
        QTest::newRow("2 holder name of one character") << "holderName" << " 王 " << "投保人姓名为2-10个字符,请重新输入" << Field::HolderName;
        // Blanks alone count as empty, so the message asks for the number instead of calling it
        // incorrect.
        QTest::newRow("3 holder id empty") << "holderIdCard" << "  " << "请输入投保人身份证号码." << Field::HolderIdCard;
        QTest::newRow("4 phone empty") << "phone" << "" << "请输入投保人电话号码." << Field::Phone;
        QTest::newRow("5 child name of one character") << "childName" << "明" << "宝贝姓名为2-10个字符,请重新输入" << Field::ChildName;
        QTest::newRow("6 child id empty") << "childIdCard" << "" << "请输入宝贝的身份证号码." << Field::ChildIdCard;
        QTest::newRow("7 province empty") << "province" << "" << "请输入宝贝的所在省份." << Field::Province;
        QTest::newRow("8 e-mail empty") << "email" << "" << "请输入邮箱." << Field::Email;
        QTest::newRow("9 not signed") << "hasSignature" << "" << "您需要签名确认!" << Field::None;
        QTest::newRow("10 holder id of 17 digits") << "holderIdCard" << "11010519800101123" << "请输入正确的投保人身份证号码." << Field::HolderIdCard;
        QTest::newRow("11 phone beginning 128") << "phone" << "12800000000" << "请输入正确的电话号码." << Field::Phone;
        QTest::newRow("12 malformed e-mail") << "email" << "parent@" << "请输入合法的邮箱" << Field::Email;
        QTest::newRow("13 child id with month 13") << "childIdCard" << "110105201513011234" << "请输入正确宝贝的身份证号码." << Field::ChildIdCard;
    }
    void checksRunInOrder()
    {
        QFETCH(QString, spoiled);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(Field, focus);
        QZ_IssuranceApplication::Entries entries = complete();
        // The untouched entries must pass first; otherwise a failure further down could not be put
        // down to the spoiled entry.
        QVERIFY(!QZ_IssuranceApplication::firstFailure(entries));
        // The map points into the local entries, so writing through it changes the very object
        // that is checked below.
        const QMap<QString, QString *> texts{{"holderName", &entries.holderName}, {"holderIdCard", &entries.holderIdCard},
                                             {"phone", &entries.phone},           {"childName", &entries.childName},
                                             {"childIdCard", &entries.childIdCard}, {"province", &entries.province},
                                             {"email", &entries.email}};
        // The two flags have no text, so their rows leave the value column unused. Another name
        // has to be a key of texts: value() gives a null pointer for an unknown key, and the last
        // branch writes through it.
        if (spoiled == "agreed")
            entries.agreed = false;
        else if (spoiled == "hasSignature")
            entries.hasSignature = false;
        else
            *texts.value(spoiled) = value;
        // A later entry that is also wrong does not come first.
        entries.childIdCard = spoiled == "childIdCard" ? entries.childIdCard : QStringLiteral("110105201513011234");
        const auto failure = QZ_IssuranceApplication::firstFailure(entries);
        // Stops the test when nothing failed, before the result is dereferenced.
        QVERIFY(failure);
        QCOMPARE(failure->message, message);
        QCOMPARE(failure->focus, focus);
    }

    void patterns_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // This row and the two below share their first 17 digits, yet 4, x and X are all accepted
        // at the end: the check digit's form is tested, not its arithmetic.
        QTest::newRow("id 18 digits") << "id" << "110105201501011234" << true;
        QTest::newRow("id 18 ending x") << "id" << "11010520150101123x" << true;
        QTest::newRow("id 18 ending X") << "id" << "11010520150101123X" << true;
        QTest::newRow("id 18 ending another letter") << "id" << "11010520150101123Y" << false;
        QTest::newRow("id 17 digits") << "id" << "11010520150101123" << false;
        // The short form has a two-digit year and no final check character: 110105, then 150101,
        // then 123.
        QTest::newRow("id 15 digits") << "id" << "110105150101123" << true;
        QTest::newRow("id 15 digits, month 13") << "id" << "110105151301123" << false;
        // The day reads "|1". A character class written as [0|1|2] would let the bar through as an
        // ordinary character.
        QTest::newRow("id day beginning with |") << "id" << "110105201501|11234" << false;
        QTest::newRow("mobile 138") << "mobile" << "13800000000" << true;
        QTest::newRow("mobile 199") << "mobile" << "19912345678" << true;
        QTest::newRow("mobile 145") << "mobile" << "14512345678" << true;
        QTest::newRow("mobile 128") << "mobile" << "12800000000" << false;
        // The first eleven digits would pass alone, so the pattern has to reach the end of the
        // text.
        QTest::newRow("mobile 12 digits") << "mobile" << "138000000000" << false;
        QTest::newRow("e-mail plain") << "email" << "a.b-c@mail.example.cn" << true;
        QTest::newRow("e-mail free-mail with a leading dash") << "email" << "-kid@qq.com" << true;
        QTest::newRow("e-mail without domain") << "email" << "parent@" << false;
        QTest::newRow("e-mail with a space") << "email" << "pa rent@example.com" << false;
    }
    // A kind other than "id" or "mobile" goes to the e-mail check, so a new kind needs its own
    // branch here.
    void patterns()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        if (kind == "id")
            QCOMPARE(QZ_IssuranceApplication::validateIdentityCard(text), valid);
        else if (kind == "mobile")
            QCOMPARE(QZ_IssuranceApplication::isMobileNumber(text), valid);
        else
            QCOMPARE(QZ_IssuranceApplication::isValidateEmail(text), valid);
    }

    void theRecordCarriesTrimmedTextsAndLowerCaseHex()
    {
        QZ_IssuranceApplication::Entries entries = complete();
        entries.holderName = QStringLiteral("  王大明\n");
        // The bytes are not text: 0x89 and 0xAB lie outside ASCII. Each becomes two lower-case
        // digits, so P, N, G give 50, 4e, 47.
        const QVariantMap record = QZ_IssuranceApplication::policyRecord(entries, "860000000000045", QByteArray("\x89PNG\xAB", 5));
        // A QVariantMap returns its keys sorted, so the expected list must stay alphabetical. The
        // odd spellings are part of what is compared.
        QCOMPARE(record.keys(), (QStringList{"address", "imei", "imsi", "insuranceCommpany", "insuredIdCardNo", "insuredName",
                                             "phEmail", "phIdCardNo", "phName", "phPhone", "phRelateship", "signature"}));
        for (const QVariant &value : record)
            QCOMPARE(value.typeId(), QMetaType::QString);
        QCOMPARE(record.value("insuranceCommpany"), "1");
        QCOMPARE(record.value("imsi"), "0");
        QCOMPARE(record.value("phRelateship"), "0"); // the father unless the mother was chosen
        QCOMPARE(record.value("phName"), "王大明");
        QCOMPARE(record.value("signature"), "89504e47ab");
    }
};

// The class is declared in a .cpp file, so moc's output has to be included after it for the slots
// to be found.
QZ_TEST_REGISTER(TstIssuranceApplication)
#include "tst_issuranceapplication.moc"
