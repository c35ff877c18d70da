/*
 * Checks two small helpers by table: whether a text is purely Chinese, and how a value is read
 * from a record as text.
 */
#include "QZTest.h"
#include "QZ_SafeAccess.h"
#include "QZ_StringValid.h"

class TstStringHelpers : public QObject {
    Q_OBJECT
private slots:
    // Every character has to lie between U+4E00 and U+9FA5, both included. One space, digit or
    // full-width comma makes the answer false, and so does an empty text, which has no character
    // to prove it.
    void isChinese_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("chinese");
        QTest::newRow("Chinese only") << QString("小明的手表") << true;
        QTest::newRow("first and last of the range") << QString::fromUtf8("\u4e00\u9fa5") << true;
        QTest::newRow("beyond the range") << QString::fromUtf8("\u9fa6") << false;
        QTest::newRow("with a space") << QString("小 明") << false;
        QTest::newRow("with a digit") << QString("小明1") << false;
        QTest::newRow("full-width comma") << QString("小明，") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void isChinese()
    {
        QFETCH(QString, text);
        QFETCH(bool, chinese);
        QCOMPARE(QZ_StringValid::isChinese(text), chinese);
    }

    void fitObjectForKey_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("read");
        QTest::newRow("null becomes empty text") << QVariant::fromValue(nullptr) << QVariant(QString());
        QTest::newRow("integer becomes its text") << QVariant(8045) << QVariant(QString("8045"));
        // The text must be written out in full, without an exponent such as 1.70245e+12.
        QTest::newRow("JSON number becomes its text") << QVariant(1702450000000.0) << QVariant(QString("1702450000000"));
        QTest::newRow("fraction keeps its digits") << QVariant(0.1) << QVariant(QString("0.1"));
        QTest::newRow("text unchanged") << QVariant(QString("0")) << QVariant(QString("0"));
        QTest::newRow("list unchanged") << QVariant(QVariantList{1, 2}) << QVariant(QVariantList{1, 2});
    }
    void fitObjectForKey()
    {
        QFETCH(QVariant, stored);
        QFETCH(QVariant, read);
        const QVariantMap record{{"value", stored}};
        QCOMPARE(QZ_SafeAccess::fitObjectForKey(record, "value"), read);
        // A missing key gives an invalid QVariant, unlike a stored null, which gives an empty
        // text, so callers can tell the two apart.
        QVERIFY(!QZ_SafeAccess::fitObjectForKey(record, "missing").isValid());
    }
};

QZ_TEST_REGISTER(TstStringHelpers)
#include "tst_stringhelpers.moc"
