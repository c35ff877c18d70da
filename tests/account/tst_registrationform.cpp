/*
 * Feeds a table of filled-in registration forms to firstProblem and compares the one message it
 * returns with the expected text. checkOrder_data builds the rows and checkOrder copies one row
 * into a fresh QZ_RegistrationForm, so no input carries over to the next row. The shared rows run
 * twice, once per edition, followed by rows for the fourth field, which holds an e-mail address
 * overseas and a code at home. Cells are streamed by position, so a new or moved column has to be
 * matched in the rows and in both row helpers.
 */
#include "QZTest.h"
#include "QZ_RegistrationForm.h"

// The registration checks in their order, for both editions: each row breaks one rule with every
// earlier field valid, so the row's message proves both the rule and its place.
class TstRegistrationForm : public QObject {
    Q_OBJECT

private slots:
    void checkOrder_data()
    {
        QTest::addColumn<bool>("oversea");
        QTest::addColumn<bool>("agreed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("fourth");
        QTest::addColumn<QString>("problem"); // empty: the form is sent

        const QString nameError = "用户名为2-20个字符,字母区分大小写,请重新输入";
        const QString passwordError = "密码为6-16个字符,字母区分大小写,请重新输入";
        for (const bool oversea : {false, true}) {
            // The prefix keeps the row names of the two passes apart, so a failure tells which
            // edition it belongs to.
            const QString edition = oversea ? "oversea: " : "domestic: ";
            const QString fourth = oversea ? "guardian@mail.example" : "482916";
            // Streams the oversea cell itself, so the rows below start with the agreed cell. The
            // returned reference lets the caller go on streaming into the same table row.
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(edition + name)) << oversea; };
            // With the remaining fields empty as well, the agreement message can only come back if
            // that check runs before the others.
            row("agreement first, before empty fields") << false << "" << "" << "" << "" << "请同意用户协议";
            row("empty name") << true << "" << "secret1" << "secret1" << fourth
                              << (oversea ? "请输入用户名" : "请输入11位手机号");
            row("blank name is empty") << true << " \t " << "secret1" << "secret1" << fourth
                                       << (oversea ? "请输入用户名" : "请输入11位手机号");
            row("1-character name") << true << "a" << "secret1" << "secret1" << fourth << nameError;
            row("2-character name") << true << "ab" << "secret1" << "secret1" << fourth << "";
            row("20-character name") << true << QString(20, 'n') << "secret1" << "secret1" << fourth << "";
            row("21-character name") << true << QString(21, 'n') << "secret1" << "secret1" << fourth << nameError;
            row("name counted trimmed") << true << " ab\t" << "secret1" << "secret1" << fourth << "";
            // Password and confirmation are both empty here, so the message shows that the
            // password is asked for before the confirmation.
            row("empty password") << true << "ab" << "" << "" << fourth << "请输入密码";
            // The confirmation repeats the short password, which rules out the mismatch message
            // and leaves the length as the only broken rule.
            row("5-character password") << true << "ab" << "12345" << "12345" << fourth << passwordError;
            row("6-character password") << true << "ab" << "123456" << "123456" << fourth << "";
            row("16-character password") << true << "ab" << QString(16, 'p') << QString(16, 'p') << fourth << "";
            row("17-character password") << true << "ab" << QString(17, 'p') << QString(17, 'p') << fourth
                                         << passwordError;
            row("password with spaces kept") << true << "ab" << " pass 1 " << " pass 1 " << fourth << "";
            row("empty confirmation") << true << "ab" << "secret1" << "" << fourth << "请输入确认密码";
            row("confirmation differs in case only") << true << "ab" << "Secret1" << "secret1" << fourth
                                                     << "两次密码输入不一致,请重新输入";
            row("empty fourth field") << true << "ab" << "secret1" << "secret1" << ""
                                      << (oversea ? "请输入电子邮箱" : "请输入验证码");
        }
        // Fills the first five cells with values that pass, so that the address alone decides the
        // result.
        const auto email = [](const char *name, const QString &address, const char *problem) {
            QTest::newRow(qPrintable(QStringLiteral("oversea e-mail: ") + name))
                << true << true << "guardian" << "secret1" << "secret1" << address << problem;
        };
        email("with a plus part", "first+kids@mail.example", "");
        email("with hyphen and dot parts", "a-b.c@mail-x.example.org", "");
        email("Unicode word characters", "小明@邮件.中国", "");
        email("QQ mailbox with hyphen", "kid-01@qq.com", "");
        // This row and the next share the part before the at sign; only the domain differs, and
        // with it the answer.
        email("QQ mailbox starting with a hyphen", "-kid@qq.com", "");
        email("hyphen first elsewhere", "-kid@mail.example", "请输入合法的邮箱");
        email("no dot after the at sign", "guardian@localhost", "请输入合法的邮箱");
        email("no at sign", "guardian.mail.example", "请输入合法的邮箱");
        // The text begins with a valid address, so the rule has to cover the whole field and not
        // just find an address in it.
        email("text after a valid address", "guardian@mail.example x", "请输入合法的邮箱");
        // 27 letters plus the 13 characters of "@mail.example" make exactly 40, the longest
        // address that stays whole.
        email("40 characters", QString(27, 'a') + "@mail.example", "");
        // The field keeps 40 characters: the 41st ("c" of ".cn") is never there to be matched.
        email("41 characters, cut to 40", QString(34, 'a') + "@mail.c", "请输入合法的邮箱");
        // Two digits would fail as an address, yet the domestic form goes through.
        QTest::newRow("domestic: the code field is not an e-mail")
            << false << true << "13800000000" << "secret1" << "secret1" << "12" << "";
    }

    // QFETCH looks a column up by its name and type, so the variables here must keep the names
    // given to addColumn.
    void checkOrder()
    {
        QFETCH(bool, oversea);
        QZ_RegistrationForm form;
        QFETCH(bool, agreed);
        form.agreed = agreed;
        QFETCH(QString, name);
        form.userName = name;
        QFETCH(QString, password);
        form.password = password;
        QFETCH(QString, confirmation);
        form.confirmation = confirmation;
        QFETCH(QString, fourth);
        form.fourth = fourth;
        // QTEST fetches the "problem" cell itself and compares it with the result; an empty cell
        // demands an empty message.
        QTEST(form.firstProblem(oversea), "problem");
    }
};

QZ_TEST_REGISTER(TstRegistrationForm)
#include "tst_registrationform.moc"
