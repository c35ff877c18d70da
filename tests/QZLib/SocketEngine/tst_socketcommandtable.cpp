#include "PayloadCommands.h"
#include "QZTest.h"
#include "QZ_SocketCommandRegistry.h"
#include "QZ_SocketCommandTable.h"

#include <QRegularExpression>

namespace {
constexpr QZ_ReplyWord kLogin{"ARE"};
constexpr QZ_ReplyWord kWearers{"R_Q_WEARER"};

// Registers one entry of a kind for the word "ARE" or the request id 8019; a packer or an applier
// answers with the tag, so the test can tell which registration stayed.
bool add(QZ_SocketCommandTable &table, const QString &kind, const QString &tag)
{
    const auto answer = [tag](const QVariantMap &) { return QVariant(tag); };
    if (kind == "text")
        return table.registerCommand(kLogin, [](const QString &) { return QZ_SocketDecoded::of({}); }, answer);
    if (kind == "binary")
        return table.registerBinaryCommand(kLogin, [](const QByteArray &) { return QZ_SocketDecoded::of({}); }, answer);
    if (kind == "packer")
        return table.registerPacker(8019, [tag](const QVariantMap &) { return tag; });
    return table.registerSelfSendingPacker(8019, [](const QVariantMap &) {});
}

QString answerOf(const QZ_SocketCommandTable &table)
{
    if (const auto parser = table.parser("ARE"))
        return parser("ARE&0").toString();
    return table.packer(8019) ? table.packer(8019)({}) : QStringLiteral("nothing");
}

QStringList gWarnings;
} // namespace

// The command table: one owner per word and per request id, and the named steps a floor above
// the commands adds after a word's applier.
class TstSocketCommandTable : public QObject {
    Q_OBJECT

private slots:
    void secondRegistrationIsRefusedAndTheFirstStays_data()
    {
        QTest::addColumn<QString>("firstKind");
        QTest::addColumn<QString>("secondKind");
        QTest::addColumn<QString>("named"); // what the refusal message names
        QTest::newRow("text word twice") << "text" << "text" << "ARE";
        QTest::newRow("binary word over a text word") << "text" << "binary" << "ARE";
        QTest::newRow("request id twice") << "packer" << "packer" << "8019";
        QTest::newRow("self-sending packer over a packer") << "packer" << "selfSending" << "8019";
    }

    void secondRegistrationIsRefusedAndTheFirstStays()
    {
        QFETCH(QString, firstKind);
        QFETCH(QString, secondKind);
        QFETCH(QString, named);
        QZ_SocketCommandTable table;
        QVERIFY(add(table, firstKind, "first"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("\\b" + named + "\\b.*refused"));
        QVERIFY(!add(table, secondKind, "second"));
        QCOMPARE(answerOf(table), QString("first"));
    }

    void theApplicationsCommandClassesClaimEveryWordAndIdOnce()
    {
        // A class registering a word or an id another class owns would be refused, with a warning.
        gWarnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtWarningMsg)
                gWarnings << text;
        });
        QZ_SocketCommandTable table;
        QZ_SocketCommandRegistry::registerAll(table);
        qInstallMessageHandler(previous);
        QCOMPARE(gWarnings, QStringList());
        QVERIFY(table.parser("ARE"));
        QVERIFY(table.parser("R_Q_WEARER"));
    }

    void stepsRunAfterTheApplierWithItsResultInTheOrderAdded()
    {
        QZ_SocketCommandTable table;
        QStringList ran;
        // The first step comes before the word: the order of registration does not matter.
        QVERIFY(table.addStepAfter(kLogin, "one", [&ran](const QVariant &result) { ran << "one:" + result.toString(); }));
        PayloadCommands::add(table, kLogin, [&ran](const QString &payload) -> QVariant {
            ran << "applier";
            return payload.section('&', 1, 1);
        });
        QVERIFY(table.addStepAfter(kLogin, "two", [&ran](const QVariant &result) { ran << "two:" + result.toString(); }));

        QCOMPARE(table.parser("ARE")("ARE&0&x"), QVariant("0"));
        QCOMPARE(ran, (QStringList{"applier", "one:0", "two:0"}));
    }

    void aStepNameIsTakenOncePerWord()
    {
        QZ_SocketCommandTable table;
        int runs = 0;
        PayloadCommands::add(table, kLogin, [](const QString &) { return QVariant(); });
        QVERIFY(table.addStepAfter(kLogin, "after login", [&runs](const QVariant &) { ++runs; }));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("after login.*ARE.*refused"));
        QVERIFY(!table.addStepAfter(kLogin, "after login", [&runs](const QVariant &) { runs += 10; }));
        QVERIFY(table.addStepAfter(kWearers, "after login", [](const QVariant &) {})); // another word's step

        table.parser("ARE")("ARE&0");
        QCOMPARE(runs, 1);
    }

    void aPayloadWithoutAReadingRunsNoStep()
    {
        QZ_SocketCommandTable table;
        bool stepRan = false;
        table.registerCommand(
            kLogin, [](const QString &) { return QZ_SocketDecoded::failure("no status"); },
            [](const QVariantMap &) { return QVariant(true); });
        table.addStepAfter(kLogin, "after login", [&stepRan](const QVariant &) { stepRan = true; });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no status"));
        QVERIFY(!table.parser("ARE")("ARE").isValid());
        QVERIFY(!stepRan);
    }
};

QZ_TEST_REGISTER(TstSocketCommandTable)
#include "tst_socketcommandtable.moc"
