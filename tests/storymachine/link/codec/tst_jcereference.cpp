// Our codec against an independent one (@tars/stream, tools/jce-reference): random values of every
// record class and packets with attributes of every kind. The committed rows are checked always;
// the live check runs the reference itself when node and the package are installed.

#include "QZTest.h"

#include "JceReferenceRows.h"

#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

namespace {
// QZ_SOURCE_DIR has to be a string literal from the build, since it is joined to the path at
// compile time. The folder serves twice: as the working directory for reference.js and as the
// place where the package is looked for.
const QString referenceDir = QStringLiteral(QZ_SOURCE_DIR "/tools/jce-reference");

// Encodes the row's values and compares the hex digit for digit, then decodes the row's own hex
// and compares the values. toHex gives lowercase, so the row's hex must be lowercase too. A failed
// QVERIFY2 returns from this helper only, so a caller that goes on afterwards must ask
// QTest::currentTestFailed.
void checkBothWays(const QJsonObject &row)
{
    const QString seed = QString::number(row.value(QStringLiteral("seed")).toInteger());
    QString why;
    const QByteArray ours = JceReferenceRows::encode(row, &why);
    QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral("seed %1: %2").arg(seed, why)));
    QVERIFY2(ours.toHex() == row.value(QStringLiteral("hex")).toString().toLatin1(),
             qPrintable(QStringLiteral("seed %1: our bytes %2").arg(seed, QString::fromLatin1(ours.toHex()))));
    const QJsonObject read = JceReferenceRows::decode(row, QByteArray::fromHex(row.value(QStringLiteral("hex")).toString().toLatin1()), &why);
    QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral("seed %1: %2").arg(seed, why)));
    QVERIFY2(read == JceReferenceRows::expected(row),
             qPrintable(QStringLiteral("seed %1: read %2").arg(seed, JceReferenceRows::text(read))));
}

// The reference's output for one invocation, or why there is none.
QByteArray runReference(const QStringList &arguments, const QByteArray &input, QString *why)
{
    QProcess node;
    node.setWorkingDirectory(referenceDir);
    node.start(QStringLiteral("node"), QStringList{QStringLiteral("reference.js")} + arguments);
    node.write(input);
    // Closing the channel gives the script its end of input; a script that reads stdin to the end
    // would otherwise wait until the timeout.
    node.closeWriteChannel();
    // The limit is in milliseconds, so one run gets two minutes.
    if (!node.waitForFinished(120000) || node.exitCode() != 0)
        *why = QString::fromUtf8(node.readAllStandardError());
    return node.readAllStandardOutput();
}
} // namespace

// Both tests go through checkBothWays. The committed rows need no node; the live test has the
// reference make rows, checks them the same way, then hands our encodings back for the reference
// to decode.
class TestJceReference : public QObject {
    Q_OBJECT

private slots:
    void committedRows_data()
    {
        QTest::addColumn<QJsonObject>("row");
        const QJsonArray rows = JceReferenceRows::fixture();
        // An empty fixture fails here instead of leaving the test with no rows to run.
        QVERIFY2(!rows.isEmpty(), "tests/fixtures/jce/reference-rows.json is missing: tools/jce-reference/generate-fixture writes it");
        for (const QJsonValue row : rows) {
            const QJsonObject object = row.toObject();
            const QString what = object.value(QStringLiteral("kind")).toString() == u"record"
                ? object.value(QStringLiteral("class")).toString()
                : QStringLiteral("packet");
            QTest::addRow("seed %lld %s", object.value(QStringLiteral("seed")).toInteger(), qPrintable(what)) << object;
        }
    }
    void committedRows()
    {
        QFETCH(QJsonObject, row);
        checkBothWays(row);
    }

    void liveReference()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
            QSKIP("node is not installed (scripts/install-deps installs it)");
        if (!QFile::exists(referenceDir + QStringLiteral("/node_modules/@tars/stream/tars.js")))
            QSKIP("@tars/stream is not installed: run npm ci in tools/jce-reference (scripts/install-deps does)");
        QString why;
        const QByteArray generated = runReference({QStringLiteral("rows"), QStringLiteral("9000"), QStringLiteral("2")}, {}, &why);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        const QJsonArray rows = QJsonDocument::fromJson(generated).array();
        QVERIFY(!rows.isEmpty());
        QJsonArray ours;
        for (const QJsonValue value : rows) {
            QJsonObject row = value.toObject();
            checkBothWays(row);
            // A failure inside checkBothWays does not leave this function by itself, so the loop
            // stops here at the first bad row.
            if (QTest::currentTestFailed())
                return;
            // insert replaces the reference's hex under the same key, so the decode run below
            // reads our bytes and not its own.
            row.insert(QStringLiteral("hex"), QString::fromLatin1(JceReferenceRows::encode(row, &why).toHex()));
            ours.append(row);
        }
        // The reference reads our bytes back to the values.
        const QByteArray read = runReference({QStringLiteral("decode")}, QJsonDocument(ours).toJson(QJsonDocument::Compact), &why);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        const QJsonArray decoded = QJsonDocument::fromJson(read).array();
        // Rows and results are paired by index below, so their counts must agree first.
        QCOMPARE(decoded.size(), rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QJsonObject row = rows.at(i).toObject();
            QJsonObject theirs = decoded.at(i).toObject();
            const QString seed = QString::number(row.value(QStringLiteral("seed")).toInteger());
            // Looking for an error entry first reports the reference's own reason instead of a
            // plain mismatch.
            QVERIFY2(!theirs.contains(QStringLiteral("error")), qPrintable(seed + QStringLiteral(": ") + theirs.value(QStringLiteral("error")).toString()));
            // The comparison covers whole objects, and the expected one holds no seed, so a seed
            // left in would fail every row.
            theirs.remove(QStringLiteral("seed"));
            const QJsonObject expected = JceReferenceRows::expected(row);
            QVERIFY2(QJsonDocument::fromJson(QJsonDocument(theirs).toJson()).object() == expected,
                     qPrintable(QStringLiteral("seed %1: the reference read %2").arg(seed, JceReferenceRows::text(theirs))));
        }
    }
};

QZ_TEST_REGISTER(TestJceReference)
#include "tst_jcereference.moc"
