#include "DecoderRows.h"
#include "QZTest.h"
#include "QZ_SocketCommandRegistry.h"
#include "QZ_SocketCommandTable.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
QList<DecoderRow> allRows()
{
    return settingsDecoderRows();
}

QString wordOf(const QString &payload)
{
    return payload.section(QLatin1Char('&'), 0, 0);
}
} // namespace

// Every reply and push word's decoder against captured frames and their malformed forms. The
// decoders touch nothing but their input, so the rows share one table and no world.
class TstReplyDecoders : public QObject {
    Q_OBJECT

    QZ_SocketCommandTable table;

private slots:
    void initTestCase()
    {
        QZ_SocketCommandRegistry::registerAll(table);
    }

    void decodes_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("expected");
        for (const DecoderRow &row : allRows())
            QTest::newRow(qPrintable(row.name)) << row.payload << row.expected;
    }

    void decodes()
    {
        QFETCH(QString, payload);
        QFETCH(QString, expected);
        const auto decoder = table.decoder(wordOf(payload));
        QVERIFY2(decoder, qPrintable(wordOf(payload)));
        const QZ_SocketDecoded decoded = decoder(payload);
        if (expected.isNull()) {
            QVERIFY2(!decoded.ok(), qPrintable(QJsonDocument(QJsonObject::fromVariantMap(decoded.record)).toJson(QJsonDocument::Compact)));
            return;
        }
        QVERIFY2(decoded.ok(), qPrintable(decoded.error));
        // JSON on both sides: a number where text was read, or the reverse, shows.
        QCOMPARE(QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(decoded.record)).toJson(QJsonDocument::Compact)),
                 QString::fromUtf8(QJsonDocument::fromJson(expected.toUtf8()).toJson(QJsonDocument::Compact)));
    }
};

QZ_TEST_REGISTER(TstReplyDecoders)
#include "tst_replydecoders.moc"
