#include "QZTest.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

namespace {
// Source text -> English translation, as the table holds them.
QHash<QString, QString> readTable()
{
    QHash<QString, QString> table;
    QFile file(QStringLiteral(QZ_SOURCE_DIR "/resources/i18n/QZ_Localizable_en.ts"));
    if (!file.open(QIODevice::ReadOnly))
        return table;
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.isStartElement() && xml.name() == QLatin1String("translation"))
            table.insert(source, xml.readElementText());
    }
    return table;
}
} // namespace

// The English strings table is edited by hand and merged often: a message holding two texts is
// still well-formed XML, but the translation tool keeps only one of them and the other shows in
// Chinese.
class TstStringsTable : public QObject {
    Q_OBJECT
private slots:
    void everyMessageTranslatesOneTextOnce()
    {
        QFile file(QStringLiteral(QZ_SOURCE_DIR "/resources/i18n/QZ_Localizable_en.ts"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QSet<QString> sources;
        int sourcesInMessage = 0;
        QString current;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("message")) {
                sourcesInMessage = 0;
            } else if (xml.isStartElement() && xml.name() == QLatin1String("source")) {
                current = xml.readElementText();
                ++sourcesInMessage;
                QVERIFY2(sourcesInMessage == 1, qPrintable(QStringLiteral("two texts in one message: ") + current));
                QVERIFY2(!sources.contains(current), qPrintable(QStringLiteral("translated twice: ") + current));
                sources.insert(current);
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(!sources.isEmpty());
    }

    // Every Chinese text the application's code holds (outside comments and its own log lines)
    // has an English translation: a text added without one shows in Chinese on an English phone.
    void everyChineseTextOfTheCodeIsTranslated()
    {
        const QHash<QString, QString> table = readTable();
        QVERIFY(!table.isEmpty());
        // Measured for a line's height, never shown.
        const QSet<QString> notShown{QStringLiteral("国")};
        static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
        // A Chinese letter: punctuation such as the list comma "、" is no text to translate.
        static const QRegularExpression han(QStringLiteral("(?=\\p{L})\\p{Han}"));
        static const QRegularExpression logLine(QStringLiteral("\\bq(Debug|Info|Warning|Critical)\\b"));
        QStringList untranslated;
        int texts = 0;
        QDirIterator files(QStringLiteral(QZ_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            if (path.contains(QLatin1String("/src/app/"))) // the demo's own typing
                continue;
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            int lineNumber = 0;
            for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
                ++lineNumber;
                const QString code = line.trimmed();
                if (code.startsWith(QLatin1String("//")) || code.startsWith(QLatin1Char('*')) || line.contains(logLine))
                    continue;
                for (auto it = literal.globalMatch(line); it.hasNext();) {
                    // As the compiler reads it: an escaped quote is a quote, an escaped n a line break.
                    const QString text = it.next()
                                             .captured(1)
                                             .replace(QLatin1String("\\\""), QLatin1String("\""))
                                             .replace(QLatin1String("\\n"), QLatin1String("\n"));
                    if (!text.contains(han) || notShown.contains(text))
                        continue;
                    ++texts;
                    if (table.value(text).trimmed().isEmpty())
                        untranslated << QStringLiteral("%1:%2 %3").arg(path.mid(QStringLiteral(QZ_SOURCE_DIR).size() + 1)).arg(lineNumber).arg(text);
                }
            }
        }
        QVERIFY(texts > 100);
        QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1Char('\n'))));
    }
};

QZ_TEST_REGISTER(TstStringsTable)
#include "tst_stringstable.moc"
