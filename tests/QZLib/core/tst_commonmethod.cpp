/*
 * Checks the static helpers of QZ_CommonMethod with Qt Test tables: typing filters, emoji
 * detection, number and phone checks, width conversion, input cleaning, device names and weekday
 * masks. A slot ending in _data fills the rows, and Qt Test then runs the slot of the same base
 * name once per row, which fetches the columns and compares one result. Some helpers also depend
 * on shared state, namely the settings in QZ_SystemConfig and the current language, so a test sets
 * these before it calls the helper. The last test feeds the weekday helpers into each other over
 * every set of days.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_CommonMethod.h"
#include "QZ_DeviceInfo.h"
#include "QZ_Localizable.h"
#include "QZ_SystemConfig.h"

using CM = QZ_CommonMethod;

class TstCommonMethod : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each row, not once per class. That matters because inputChecks and
    // deleteNonNormalInput write to the shared configuration and repeatTextInEnglish switches the
    // language.
    void init() { QZTestWorld::reset(); }

    // Each row is one edit: replacement takes the place of length units of oldText from location
    // on. The length that counts is old size - length + replacement size, in UTF-16 units, and it
    // may equal maxLen.
    void typingFilter_data()
    {
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<int>("location");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<int>("maxLen");
        QTest::addColumn<bool>("secure");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<bool>("emojiKeyboard");
        QTest::addColumn<bool>("allowed");

        QTest::newRow("ordinary letter") << "c" << 2 << 0 << "ab" << 5 << false << false << false << true;
        QTest::newRow("& typed in the middle") << "&" << 1 << 0 << "ab" << 5 << false << false << false << false;
        // The & is refused anywhere in the replacement, so comparing the whole replacement with
        // "&" would not be enough.
        QTest::newRow("& inside pasted text") << "x&y" << 0 << 0 << "" << 5 << false << false << false << false;
        QTest::newRow("& into a password field") << "&" << 0 << 0 << "" << 5 << true << false << false << false;
        QTest::newRow("leading space into an empty field") << " " << 0 << 0 << "" << 5 << false << false << false << false;
        // What counts is where the space lands: at location 0 the result would begin with it,
        // while the next row puts the same space at 1 and passes.
        QTest::newRow("space before existing text") << " " << 0 << 0 << "ab" << 5 << false << false << false << false;
        QTest::newRow("space between words") << " " << 1 << 0 << "ab" << 5 << false << false << false << true;
        QTest::newRow("only an ideographic space") << QString(QChar(0x3000)) << 0 << 0 << "" << 5 << false << false << false << false;
        QTest::newRow("only a tab") << "\t" << 0 << 0 << "" << 5 << false << false << false << false;
        // The same edit passes in an ordinary field, so here the secure flag alone refuses it.
        QTest::newRow("space into a password field") << " " << 1 << 0 << "ab" << 5 << true << false << false << false;
        QTest::newRow("letter into a password field") << "c" << 1 << 0 << "ab" << 5 << true << false << false << true;
        QTest::newRow("paste up to the maximum") << "abcde" << 0 << 0 << "" << 5 << false << false << false << true;
        QTest::newRow("paste past the maximum") << "abcdef" << 0 << 0 << "" << 5 << false << false << false << false;
        // The emoji is a surrogate pair, so 4 + 2 = 6 exceeds 5, although the user would see only
        // five characters.
        QTest::newRow("an emoji counts two units") << "\U0001F600" << 4 << 0 << "abcd" << 5 << false << false << false << false;
        // 5 - 2 + 2 = 5 still fits, which holds only if the replaced units are subtracted before
        // the comparison.
        QTest::newRow("replacing a selection keeps the length") << "xy" << 3 << 2 << "abcde" << 5 << false << false << false << true;
        // Removing the "a" leaves " b", which begins with a space and has 2 units against a
        // maximum of 1. It passes all the same, so an empty replacement must be accepted ahead of
        // those two checks.
        QTest::newRow("deleting is always allowed") << "" << 0 << 1 << "a b" << 1 << false << false << false << true;
        QTest::newRow("every key refused on the emoji keyboard") << "a" << 0 << 0 << "" << 5 << false << false << true << false;
        // The emoji keyboard check has to come before the rule that lets deletions through, or
        // this row would be allowed.
        QTest::newRow("even deleting on the emoji keyboard") << "" << 0 << 1 << "a" << 5 << false << false << true << false;
        // Marked text is still being composed by the input method, so its 6 units may exceed the
        // maximum of 5.
        QTest::newRow("composition passes the maximum") << "abcdef" << 0 << 0 << "" << 5 << false << true << false << true;
        // Location 3 lies beyond the 2 units of "ab". Location 2, as in the first row, is the last
        // valid one and appends.
        QTest::newRow("range past the end of the text") << "a" << 3 << 0 << "ab" << 5 << false << false << false << false;
        QTest::newRow("negative range") << "a" << -1 << 0 << "ab" << 5 << false << false << false << false;
    }

    void typingFilter()
    {
        QFETCH(QString, replacement);
        QFETCH(int, location);
        QFETCH(int, length);
        QFETCH(QString, oldText);
        QFETCH(int, maxLen);
        QFETCH(bool, secure);
        QFETCH(bool, marked);
        QFETCH(bool, emojiKeyboard);
        // All three members are bool, so a changed order here or in FieldState would still compile
        // and silently mix up the flags.
        const CM::FieldState field{secure, marked, emojiKeyboard};
        QTEST(CM::canInputNewStringInRangeWithOldStrWithMaxLenWithFiled(replacement, location, length, oldText, maxLen,
                                                                        field),
              "allowed");
    }

    void emojiTest_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("emoji");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("Chinese and latin") << "小明abc 123" << false;
        QTest::newRow("grinning face") << "\U0001F600" << true;
        QTest::newRow("emoji between letters") << "ab\U0001F600c" << true;
        QTest::newRow("thumbs up with a skin tone") << "\U0001F44D\U0001F3FD" << true;
        QTest::newRow("flag") << "\U0001F1E8\U0001F1F3" << true;
        // The enclosing mark U+20E3 is what makes this an emoji; the next row shows that a digit
        // followed by a variation selector is not one.
        QTest::newRow("keycap one") << "1\u20E3" << true;
        QTest::newRow("digit with a variation selector") << "1\uFE0F" << false;
        QTest::newRow("copyright sign") << "\u00A9" << true;
        QTest::newRow("registered sign") << "\u00AE" << true;
        QTest::newRow("white star") << "\u2B50" << true;
        QTest::newRow("black smiling face is excluded") << "\u263B" << false;
        QTest::newRow("arrow in the letterlike block") << "\u2194" << true;
        QTest::newRow("wavy dash") << "\u3030" << true;
        QTest::newRow("circled ideograph secret") << "\u3299" << true;
        QTest::newRow("ideographic full stop") << "\u3002" << false;
        QTest::newRow("full-width letter") << "\uFF21" << false;
    }

    void emojiTest()
    {
        QFETCH(QString, text);
        QTEST(CM::isContainsEmoji(text), "emoji");
    }

    // The check column is no argument of a helper: inputChecks uses it to pick the function, the
    // dot flag and the shared settings for the row.
    void inputChecks_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");

        QTest::newRow("number without dot") << "num" << "12.5" << false;
        QTest::newRow("number with dot allowed") << "numDot" << "12.5" << true;
        // Empty text passes as a number, so a caller that needs a value has to test for emptiness
        // itself.
        QTest::newRow("empty number") << "num" << "" << true;
        QTest::newRow("number with a letter") << "numDot" << "12a" << false;
        // Unicode classes these characters as digits too, so a test built on QChar::isDigit would
        // wrongly accept them.
        QTest::newRow("full-width digits are no number") << "num" << "\uFF11\uFF12" << false;
        QTest::newRow("card number ending in X") << "card" << "11010519491231002X" << true;
        QTest::newRow("card number ending in x") << "card" << "11010519491231002x" << true;
        QTest::newRow("card number ignores the dot flag") << "cardDot" << "12.5" << false;
        QTest::newRow("phone digits") << "phone" << "13800138000" << true;
        // This row and the next pass the same text to the same function; only mPhoneNumHasRegion
        // differs, and it decides whether the prefix is accepted.
        QTest::newRow("phone with region prefix refused") << "phone" << "+8613800138000" << false;
        QTest::newRow("phone with region prefix allowed by style") << "phoneRegion" << "+8613800138000" << true;
        QTest::newRow("eleven digits are a phone number") << "valid" << "13800138000" << true;
        QTest::newRow("ten digits") << "valid" << "1380013800" << false;
        QTest::newRow("twelve digits") << "valid" << "138001380001" << false;
        // The length is right, so this row fails only if the characters are examined as well as
        // counted.
        QTest::newRow("eleven characters with a plus") << "valid" << "+1380013800" << false;
        QTest::newRow("eleven full-width digits")
            << "valid" << "\uFF11\uFF13\uFF18\uFF10\uFF10\uFF11\uFF13\uFF18\uFF10\uFF10\uFF10" << false;
        QTest::newRow("oversea editions take any text") << "validOversea" << "+44 20 7946" << true;
    }

    void inputChecks()
    {
        QFETCH(QString, check);
        QFETCH(QString, text);
        QZ_SystemConfig *config = QZ_SystemConfig::shareSystemConfig();
        // Both settings are written for each row, so a row never runs with what an earlier one
        // left in them.
        config->mPhoneNumHasRegion = check == "phoneRegion";
        config->setVersionType(check == "validOversea" ? 20002 : 20001);

        bool got = false;
        // The order of the branches sorts the names: the prefix test takes "phone" and
        // "phoneRegion", and the last branch takes "valid", "validOversea" and also any misspelt
        // name.
        if (check == "num" || check == "numDot")
            got = CM::isNumInputAllowDot(text, check == "numDot");
        else if (check == "card" || check == "cardDot")
            got = CM::isCardNumInputAllowDot(text, check == "cardDot");
        else if (check.startsWith("phone"))
            got = CM::isPhoneNumInput(text);
        else
            got = CM::isValidatePhoneNum(text);
        QTEST(got, "expected");
    }

    // Despite the function's name, the conversion runs from full width to half width. Code points
    // U+FF01 to U+FF5E drop by 0xFEE0, so U+FF21 becomes 0x41, "A", and everything else stays as
    // it is.
    void changeToSBCCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("full-width letters and digits") << "\uFF21\uFF42\uFF13" << "Ab3";
        QTest::newRow("first and last full-width forms") << "\uFF01\uFF5E" << "!~";
        QTest::newRow("ideographic space stays") << "a\u3000b" << "a\u3000b";
        // U+FF00 and U+FF5F are the direct neighbours of the range. Shifting without a range check
        // would also turn U+FEE1 into the control character U+0001.
        QTest::newRow("code points beside the range stay") << "\uFF00\uFF5F\uFEE1\uFFE5" << "\uFF00\uFF5F\uFEE1\uFFE5";
        QTest::newRow("Chinese and ASCII stay") << "小明 ok" << "小明 ok";
        QTest::newRow("emoji stays") << "\U0001F600" << "\U0001F600";
    }

    void changeToSBCCode()
    {
        QFETCH(QString, text);
        QTEST(CM::changeToSBCCode(text), "expected");
    }

    void deleteNonNormalInput_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("edition");
        QTest::addColumn<QString>("expected");
        // Only the ends are trimmed: the trailing space goes, while the ideographic space between
        // the words stays and is not halved either.
        QTest::newRow("full-width words around an ideographic space, trailing space")
            << "\uFF21\uFF22\u3000\uFF23\uFF24 " << 20001 << "AB\u3000CD";
        QTest::newRow("emoji deleted") << "ab\U0001F600c" << 20001 << "abc";
        // Same text as in the row above; the edition alone decides whether the emoji survives.
        QTest::newRow("emoji kept in edition 20004") << "ab\U0001F600c" << 20004 << "ab\U0001F600c";
        QTest::newRow("Chinese kept, full-width comma halved, yen sign kept") << "小明，你好\uFFE5" << 20001 << "小明,你好\uFFE5";
        QTest::newRow("no-break spaces and tabs trimmed") << "\u00A0\tab\u00A0" << 20001 << "ab";
        // Line breaks are neither trimmed like the tab above nor deleted like the control
        // character below.
        QTest::newRow("line breaks are no white space") << "\nab\r" << 20001 << "\nab\r";
        QTest::newRow("control character deleted") << "a\u0001b" << 20001 << "ab";
        // Built from a QChar because a string literal cannot name a single surrogate.
        QTest::newRow("lone surrogate deleted") << QString("a") + QChar(0xD800) + "b" << 20001 << "ab";
        QTest::newRow("copyright kept, trade mark deleted") << "\u00A9\u2122" << 20001 << "\u00A9";
        QTest::newRow("keycap loses its enclosing mark") << "1\u20E3" << 20001 << "1";
        QTest::newRow("only white space") << " \u3000 " << 20001 << "";
    }

    void deleteNonNormalInput()
    {
        QFETCH(QString, text);
        QFETCH(int, edition);
        // The function takes only the text, so the edition reaches it through the shared
        // configuration and must be set first.
        QZ_SystemConfig::shareSystemConfig()->setVersionType(edition);
        QTEST(CM::deleteNonNormalInput(text), "expected");
    }

    void modelName_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QString>("name");
        QTest::newRow("simulator") << "x86_64" << "iPhone Simulator";
        QTest::newRow("iPhone 6 Plus") << "iPhone7,1" << "iPhone 6 Plus";
        QTest::newRow("iPhone 6s Plus") << "iPhone8,2" << "iPhone 6s Plus";
        // The expected names are compared exactly, including lower-case initials and the spacing
        // before brackets, so tidying the table's spelling breaks these rows.
        QTest::newRow("lower-case iphone 5s") << "iPhone6,1" << "iphone 5s(GSM)";
        QTest::newRow("lower-case ipad mini") << "iPad2,7" << "ipad mini (GSM+CDMA)";
        QTest::newRow("no space before the bracket") << "iPad4,7" << "iPad mini 3(A1599)";
        // An identifier the table does not hold is returned unchanged, not as an empty name.
        QTest::newRow("unlisted newer phone") << "iPhone10,3" << "iPhone10,3";
        QTest::newRow("empty") << "" << "";
    }

    void modelName()
    {
        QFETCH(QString, machine);
        QTEST(CM::getDeviceString(machine), "name");
    }

    void modelNameOfThisMachine()
    {
        // Compares the two overloads with each other, because the actual name depends on the
        // machine that runs the test.
        QCOMPARE(CM::getDeviceString(), CM::getDeviceString(QZ_DeviceInfo::phoneModel()));
    }

    // Each mask character is one day, and fromDay says which day the first one is: 1 for Monday, 0
    // for Sunday. Neighbouring days are joined as a run, separate ones are listed with Sunday in
    // front, whichever order the mask uses.
    void repeatText_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<int>("fromDay");
        QTest::addColumn<QString>("text");
        QTest::newRow("Monday first: every day") << "1111111" << 1 << "每天";
        QTest::newRow("Monday first: no day") << "0000000" << 1 << "无";
        QTest::newRow("Monday first: working days") << "1111100" << 1 << "周一 至 周五";
        QTest::newRow("Monday first: weekend") << "0000011" << 1 << "周六 至 周日";
        QTest::newRow("Monday first: one day") << "0010000" << 1 << "周三";
        QTest::newRow("Monday first: Monday and Sunday are no run") << "1000001" << 1 << "周日、周一";
        QTest::newRow("Monday first: days apart") << "1010101" << 1 << "周日、周一、周三、周五";
        QTest::newRow("Monday first: Sunday alone") << "0000001" << 1 << "周日";
        QTest::newRow("Sunday first: working days") << "0111110" << 0 << "周一 至 周五";
        // Runs are judged with Monday first. Moving Sunday to the end turns 1000001 into 0000011,
        // the weekend mask above, while 1100000 in the next row becomes 1000001, whose days are
        // not neighbours.
        QTest::newRow("Sunday first: Saturday and Sunday run") << "1000001" << 0 << "周六 至 周日";
        QTest::newRow("Sunday first: Sunday and Monday are no run") << "1100000" << 0 << "周日、周一";
        QTest::newRow("Sunday first: every day") << "1111111" << 0 << "每天";
        QTest::newRow("wrong length") << "11" << 1 << "无";
        // A mask that is too long still reads as every day, unlike the short one above, which
        // reads as none.
        QTest::newRow("eight days") << "11111111" << 1 << "每天";
        QTest::newRow("empty mask") << "" << 0 << "无";
    }

    void repeatText()
    {
        QFETCH(QString, mask);
        QFETCH(int, fromDay);
        QTEST(CM::repeatTimeToRepeatTextFromDay(mask, fromDay), "text");
    }

    void repeatTextInEnglish()
    {
        QVERIFY(QZ_Localizable::useLanguage("en"));
        // The connecting word and the separator change with the language as well as the day names.
        QCOMPARE(CM::repeatTimeToRepeatTextFromDay("1111100", 1), QString("Mon to Fri"));
        QCOMPARE(CM::repeatTimeToRepeatTextFromDay("1010000", 1), QString("Mon, Wed"));
        QCOMPARE(CM::repeatTimeToRepeatTextFromDay("1111111", 0), QString("Every day"));
        QCOMPARE(CM::repeatTimeToRepeatTextFromDay("0000000", 0), QString("None"));
    }

    // Day values run from "1" for Sunday to "7" for Saturday. With Sunday first, value d goes to
    // index d - 1; with Monday first, to (d + 5) % 7, so "1" goes to 6 and "3" to 1.
    void daysToMask_data()
    {
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<int>("fromDay");
        QTest::addColumn<QString>("mask");
        QTest::newRow("Sunday, Monday first") << QStringList{"1"} << 1 << "0000001";
        QTest::newRow("Sunday, Sunday first") << QStringList{"1"} << 0 << "1000000";
        QTest::newRow("no day") << QStringList{} << 1 << "0000000";
        QTest::newRow("values out of range ignored") << QStringList{"0", "8", "x", "3"} << 1 << "0100000";
        QTest::newRow("order and repeats do not matter") << QStringList{"7", "2", "7"} << 0 << "0100001";
    }

    void daysToMask()
    {
        QFETCH(QStringList, days);
        QFETCH(int, fromDay);
        QTEST(CM::selectedDayArrayToRepeatTimeFromDay(days, fromDay), "mask");
    }

    void maskToDaysKeepsPositionOrder()
    {
        // The values follow the positions in the mask and are not sorted, so with Monday first
        // Sunday's "1" comes after "2".
        QCOMPARE(CM::repeatTimeToSelectedDayArrayFromDay("1000001", 1), (QStringList{"2", "1"}));
        QCOMPARE(CM::repeatTimeToSelectedDayArrayFromDay("1000001", 0), (QStringList{"1", "7"}));
        // A mask of six characters yields no days at all, not the one its first character marks.
        QVERIFY(CM::repeatTimeToSelectedDayArrayFromDay("100000", 1).isEmpty());
    }

    // Every one of the 128 day sets survives mask -> values -> mask in both orders, and reads the
    // same whichever order stored it.
    void everyDaySetRoundTripsInBothOrders()
    {
        // Bit d - 1 stands for day value d. For bits = 65 the days are "1" and "7", giving 0000011
        // with Monday first and 1000001 with Sunday first.
        for (int bits = 0; bits < 128; ++bits) {
            QStringList days;
            for (int d = 1; d <= 7; ++d)
                if (bits & (1 << (d - 1)))
                    days << QString::number(d);
            const QString mondayFirst = CM::selectedDayArrayToRepeatTimeFromDay(days, 1);
            const QString sundayFirst = CM::selectedDayArrayToRepeatTimeFromDay(days, 0);
            QCOMPARE(mondayFirst.size(), 7);
            // The two orders differ only in where Sunday stands, so moving the first character to
            // the end must turn one mask into the other.
            QCOMPARE(mondayFirst, sundayFirst.mid(1) + sundayFirst.at(0));
            for (int fromDay : {1, 0}) {
                const QString mask = fromDay == 1 ? mondayFirst : sundayFirst;
                QStringList back = CM::repeatTimeToSelectedDayArrayFromDay(mask, fromDay);
                QCOMPARE(CM::selectedDayArrayToRepeatTimeFromDay(back, fromDay), mask);
                // With Monday first the values come back with Sunday last, while days was built in
                // ascending order. Sorting as text is enough because each value is a single digit.
                back.sort();
                QCOMPARE(back, days);
            }
            QCOMPARE(CM::repeatTimeToRepeatTextFromDay(mondayFirst, 1), CM::repeatTimeToRepeatTextFromDay(sundayFirst, 0));
        }
    }
};

QZ_TEST_REGISTER(TstCommonMethod)
#include "tst_commonmethod.moc"
