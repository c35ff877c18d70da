/*
 * Checks the conversions of QZ_JsonNumber at the edges of the integer types. Each data row gives
 * an input and the expected integer, where an invalid QVariant stands for a refusal. The test
 * functions first compare whether there is a result at all and only then its value, because
 * reading an empty optional is undefined.
 */
#include "QZTest.h"
#include "QZ_JsonNumber.h"

#include <cmath>
#include <limits>

// The one door from a JSON number to an integer: what a 64-bit (or 32-bit) integer holds passes,
// cut toward zero like a cast; the rest is refused instead of cast.
class TstJsonNumber : public QObject {
    Q_OBJECT

private slots:
    void wholeNumbersInRangePassOthersAreRefused_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("int64"); // invalid: refused
        QTest::addColumn<QVariant>("int32");
        const QVariant refused;
        QTest::newRow("1e300") << QVariant(1e300) << refused << refused;
        QTest::newRow("-1e300") << QVariant(-1e300) << refused << refused;
        QTest::newRow("NaN") << QVariant(std::nan("")) << refused << refused;
        QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity()) << refused << refused;
        // The highest qint64 is 2^63 - 1, which no double can hold; converted to double it rounds
        // up to 2^63. A range check written as "not above the maximum" would therefore let this
        // value through, so the upper bound has to exclude 2^63 itself.
        QTest::newRow("2^63") << QVariant(9223372036854775808.0) << refused << refused;
        QTest::newRow("-2^63 is the lowest that fits") << QVariant(-9223372036854775808.0)
                                                      << QVariant(std::numeric_limits<qint64>::min()) << refused;
        // Doubles just below 2^63 lie 1024 apart, so this is 2^63 - 1024, and it must come through
        // exactly.
        QTest::newRow("largest double below 2^63") << QVariant(9223372036854774784.0)
                                                   << QVariant(qint64(9223372036854774784LL)) << refused;
        QTest::newRow("2^31 fits only 64 bits") << QVariant(2147483648.0) << QVariant(qint64(2147483648LL)) << refused;
        QTest::newRow("-2^31 fits both") << QVariant(-2147483648.0) << QVariant(qint64(-2147483648LL))
                                         << QVariant(std::numeric_limits<int>::min());
        QTest::newRow("fraction cut toward zero") << QVariant(-3.9) << QVariant(qint64(-3)) << QVariant(-3);
        // An integer above the signed range, not a double: a plain cast would turn it into the
        // lowest qint64.
        QTest::newRow("unsigned 2^63") << QVariant(quint64(1) << 63) << refused << refused;
        QTest::newRow("bool") << QVariant(true) << QVariant(qint64(1)) << QVariant(1);
        QTest::newRow("NaN as text is no number") << QVariant("NaN") << refused << refused;
    }

    // Runs both widths on the same value, since the narrow result can be refused while the wide
    // one passes, as with 2^31, one above the highest int.
    void wholeNumbersInRangePassOthersAreRefused()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, int64);
        QFETCH(QVariant, int32);
        const std::optional<qint64> wide = QZ_JsonNumber::toInt64(value);
        QCOMPARE(wide.has_value(), int64.isValid());
        if (wide)
            QCOMPARE(*wide, int64.toLongLong());
        const std::optional<int> narrow = QZ_JsonNumber::toInt(value);
        QCOMPARE(narrow.has_value(), int32.isValid());
        if (narrow)
            QCOMPARE(*narrow, int32.toInt());
    }

    void textsMustBeWholeDecimalNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("expected"); // invalid: refused
        QTest::newRow("zero with spaces") << " 0 " << QVariant(qint64(0));
        QTest::newRow("negative") << "-107" << QVariant(qint64(-107));
        QTest::newRow("NaN") << "NaN" << QVariant();
        QTest::newRow("1e300") << "1e300" << QVariant();
        QTest::newRow("2^63") << "9223372036854775808" << QVariant();
        QTest::newRow("trailing letters") << "12abc" << QVariant();
        QTest::newRow("empty") << "" << QVariant();
    }

    // Unlike the numbers above, a text is not cut to fit: "12abc" does not yield 12, and the
    // exponent form is refused. Only spaces around the digits are forgiven.
    void textsMustBeWholeDecimalNumbers()
    {
        QFETCH(QString, text);
        QFETCH(QVariant, expected);
        const std::optional<qint64> number = QZ_JsonNumber::integerOf(text);
        QCOMPARE(number.has_value(), expected.isValid());
        if (number)
            QCOMPARE(*number, expected.toLongLong());
    }
};

QZ_TEST_REGISTER(TstJsonNumber)
#include "tst_jsonnumber.moc"
