#include "QZTest.h"

#include "QZ_Localizable.h"
#include "QZ_LocalizedForms.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

namespace {
// Source text -> English translation, as the table holds them; a text counting something has its
// plural forms, one after the other, each ended by a line break. A text worded apart for one use
// is keyed by the source, a line break and the use.
QHash<QString, QString> readTable()
{
    QHash<QString, QString> table;
    QFile file(QStringLiteral(QZ_SOURCE_DIR "/resources/i18n/QZ_Localizable_en.ts"));
    if (!file.open(QIODevice::ReadOnly))
        return table;
    QXmlStreamReader xml(&file);
    QString source;
    bool numerus = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("message"))
            numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
        else if (xml.isStartElement() && xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.isStartElement() && xml.name() == QLatin1String("comment"))
            source += QLatin1Char('\n') + xml.readElementText();
        else if (xml.isStartElement() && xml.name() == QLatin1String("translation") && !numerus)
            table.insert(source, xml.readElementText());
        else if (xml.isStartElement() && xml.name() == QLatin1String("numerusform"))
            table[source] += xml.readElementText() + QLatin1Char('\n');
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
            } else if (xml.isStartElement() && xml.name() == QLatin1String("comment")) {
                current += QLatin1Char('\n') + xml.readElementText();
            } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
                // Known once the message ends: the use follows the text.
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
        static const QRegularExpression logLine(QStringLiteral("\\bqC?(Debug|Info|Warning|Critical)\\b"));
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

    // A text counting something has both English forms (one, more), each showing the count where
    // the Chinese does; a count read into a sentence in pieces could not take its plural.
    void everyCountingTextHasBothEnglishForms()
    {
        const QHash<QString, QString> table = readTable();
        int counting = 0;
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            if (!it.key().contains(QLatin1String("%n")))
                continue;
            ++counting;
            const QStringList forms = it.value().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QVERIFY2(forms.size() == 2, qPrintable(it.key()));
            QVERIFY2(forms.at(1).contains(QLatin1String("%n")), qPrintable(it.key()));
        }
        QVERIFY(counting > 0);
    }

    void countsListsAndLabelsInEachLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("counted");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("labelled");
        QTest::newRow("Chinese, one") << "zh" << 1 << "您的孩子已经点亮了1颗星" << "周一、周三" << "将回拨到:13800000000";
        QTest::newRow("Chinese, three") << "zh" << 3 << "您的孩子已经点亮了3颗星" << "周一、周三" << "将回拨到:13800000000";
        QTest::newRow("English, none") << "en" << 0 << "Your child has earned 0 stars" << "Mon, Wed" << "Calls back to: 13800000000";
        QTest::newRow("English, one") << "en" << 1 << "Your child has earned 1 star" << "Mon, Wed" << "Calls back to: 13800000000";
        QTest::newRow("English, three") << "en" << 3 << "Your child has earned 3 stars" << "Mon, Wed" << "Calls back to: 13800000000";
    }
    void countsListsAndLabelsInEachLanguage()
    {
        QFETCH(QString, language);
        QFETCH(int, count);
        QFETCH(QString, counted);
        QFETCH(QString, listed);
        QFETCH(QString, labelled);
        QVERIFY(QZ_Localizable::useLanguage(language));
        const QString text = QZ_LocalizedForms::counted("您的孩子已经点亮了%n颗星", count);
        const QString list = QZ_LocalizedForms::list({QZ_Localizable::text("周一"), QZ_Localizable::text("周三")});
        const QString label = QZ_LocalizedForms::labelled(QZ_Localizable::text("将回拨到"), QStringLiteral("13800000000"));
        QZ_Localizable::useLanguage(QStringLiteral("zh"));
        QCOMPARE(text, counted);
        QCOMPARE(list, listed);
        QCOMPARE(label, labelled);
    }

    // One Chinese text, two English words by its use; the Chinese stays one text.
    void aTextWordedApartByItsUse_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Chinese list title") << "zh" << "联系人" << "" << "联系人";
        QTest::newRow("Chinese name caption") << "zh" << "联系人" << "name field" << "联系人";
        QTest::newRow("English list title") << "en" << "联系人" << "" << "Contacts";
        QTest::newRow("English name caption") << "en" << "联系人" << "name field" << "Name";
        QTest::newRow("English add button") << "en" << "添加" << "" << "Add";
        QTest::newRow("English sheet's done button") << "en" << "添加" << "ends a choice" << "Done";
        QTest::newRow("Chinese sheet's done button") << "zh" << "添加" << "ends a choice" << "添加";
    }
    void aTextWordedApartByItsUse()
    {
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(QString, use);
        QVERIFY(QZ_Localizable::useLanguage(language));
        const QByteArray keyBytes = key.toUtf8();
        const QByteArray useBytes = use.toUtf8();
        const QString text = use.isEmpty() ? QZ_Localizable::text(keyBytes.constData())
                                           : QZ_Localizable::text(keyBytes.constData(), useBytes.constData());
        QZ_Localizable::useLanguage(QStringLiteral("zh"));
        QTEST(text, "shown");
    }
};

QZ_TEST_REGISTER(TstStringsTable)
#include "tst_stringstable.moc"
