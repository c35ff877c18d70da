#include "QZTest.h"
#include "QZ_PeerText.h"

// A peer's text as a row takes it: whole up to the bound, else its beginning, never half a
// character.
class TstPeerText : public QObject {
    Q_OBJECT

private slots:
    void cutToWhatARowShows_data()
    {
        constexpr qsizetype kMax = QZ_PeerText::kMaxCharacters;
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("short") << QStringLiteral("到校了") << QStringLiteral("到校了");
        QTest::newRow("exactly the bound") << QString(kMax, 'a') << QString(kMax, 'a');
        QTest::newRow("a megabyte") << QString(1 << 20, 'a') << QString(kMax, 'a');
        QTest::newRow("a pair across the bound") << QString(kMax - 1, 'a') + emoji + "b" << QString(kMax - 1, 'a');
        QTest::newRow("a pair ending at the bound") << QString(kMax - 2, 'a') + emoji + "b" << QString(kMax - 2, 'a') + emoji;
    }
    void cutToWhatARowShows()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(QZ_PeerText::forRow(text), shown);
    }
};

QZ_TEST_REGISTER(TstPeerText)
#include "tst_peertext.moc"
