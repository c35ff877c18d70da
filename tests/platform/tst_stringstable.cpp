#include "QZTest.h"

#include <QFile>
#include <QSet>
#include <QXmlStreamReader>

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
};

QZ_TEST_REGISTER(TstStringsTable)
#include "tst_stringstable.moc"
