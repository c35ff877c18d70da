/*
 * Fills a message with segments by hand and checks its completeness, its list of missing indexes
 * and its joined bytes, then creates files on disk and checks which of them a deletion takes away.
 * The larger tests are table-driven: a _data slot lists the rows and the slot of the same name
 * runs once for each. init() resets the test world before each of those runs, so the paths are
 * asked for inside the test and not kept.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_GlobalData.h"
#include "QZ_LuvetraVoiceMode.h"

#include <QFile>

using Segments = QList<QPair<qint64, qint64>>; // index, length

namespace {
constexpr qint64 kSegment = QZ_LuvetraVoiceMode::kSegmentSize;

// Opening for writing is enough to create the file, and the QFile destructor closes it on return.
// The folder must exist already, as QFile does not create one.
void createEmptyFile(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
}
} // namespace

// A received message's segments: when it is complete, what is missing, what is joined; and which
// files deleting a message removes.
class TstVoiceMessageModel : public QObject {
    Q_OBJECT

private slots:
    void init() { QZTestWorld::reset(); }

    void segments_data()
    {
        // QTest wants the type of a pushed value to match its column exactly, which is why the
        // rows write 4LL and 0LL for qint64.
        QTest::addColumn<qint64>("segmentCount");
        QTest::addColumn<qint64>("dataSize");
        QTest::addColumn<Segments>("received");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<qint64>("joinedSize");
        QTest::addColumn<QByteArray>("joinedRuns"); // the received segments' fills in joined order

        using Parts = Segments;
        // Three full segments and one of 100 bytes, four in all: the last segment is complete at
        // the length that remains of dataSize.
        const qint64 size = 3 * kSegment + 100;
        QTest::newRow("none missing") << 4LL << size << Parts{{0, kSegment}, {1, kSegment}, {2, kSegment}, {3, 100}}
                                      << true << QString() << size << QByteArray("abcd");
        // The dash separates single indexes and is no range: 1 and 3 are missing while 2 is held.
        // Joining closes the gap, which gives 2 * kSegment bytes with the runs "ab".
        QTest::newRow("0 and 2 of 4") << 4LL << size << Parts{{0, kSegment}, {2, kSegment}} << false << QString("1-3")
                                      << 2 * kSegment << QByteArray("ab");
        // The second insert under index 0 replaces the first, so of the fills 'a' and 'b' only 'b'
        // is left.
        QTest::newRow("a repeated index counts once") << 2LL << kSegment + 5 << Parts{{0, kSegment}, {0, kSegment}}
                                                      << false << QString("1") << kSegment << QByteArray("b");
        QTest::newRow("an index out of range never counts") << 2LL << kSegment + 5
                                                            << Parts{{0, kSegment}, {7, 5}, {-1, 5}} << false
                                                            << QString("1") << kSegment << QByteArray("a");
        QTest::newRow("no segments: complete at once") << 0LL << 0LL << Parts{} << true << QString() << 0LL << QByteArray("");
        // A wrong length makes a segment count as missing but does not keep it out of the join:
        // kSegment - 1 bytes and 5 more give kSegment + 4.
        QTest::newRow("a short segment is missing") << 2LL << kSegment + 5 << Parts{{0, kSegment - 1}, {1, 5}}
                                                    << false << QString("0") << kSegment + 4 << QByteArray("ab");
        QTest::newRow("a long last segment is missing") << 2LL << kSegment + 5 << Parts{{0, kSegment}, {1, 6}}
                                                        << false << QString("1") << kSegment + 6 << QByteArray("ab");
    }

    void segments()
    {
        QFETCH(qint64, segmentCount);
        QFETCH(qint64, dataSize);
        QFETCH(Segments, received);
        QZ_LuvetraVoiceMode message;
        message.voiceSegment = segmentCount;
        message.dataSize = dataSize;
        // Each entry gets the next letter in the order of the received list, not of its index, so
        // the joined bytes tell which entry they came from.
        char fill = 'a';
        for (const auto &[index, length] : received)
            message.voiceSegmentDic.insert(index, QByteArray(length, fill++));
        QTEST(message.isReceiveFinished(), "finished");
        QTEST(message.lostVoiceSegment(), "missing");
        const QByteArray joined = message.combineVoiceData();
        QTEST(qint64(joined.size()), "joinedSize");
        // Shrinks each stretch of equal bytes to one letter, so segments "aaa…" and "bbb…" become
        // "ab" and a wrong order would read "ba".
        QByteArray runs;
        for (char c : joined)
            if (runs.isEmpty() || runs.back() != c)
                runs += c;
        QTEST(runs, "joinedRuns");
    }

    void deletingRemovesOnlyTheMessagesOwnFiles_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("received");
        QTest::addColumn<QString>("amrPath");
        QTest::addColumn<QString>("wavPath");
        QTest::addColumn<QStringList>("gone"); // "voice/…" or "photo/…"

        QTest::newRow("voice: AMR and WAV") << "DF" << false << "1.amr" << "1.wav" << QStringList{"voice/1.amr", "voice/1.wav"};
        QTest::newRow("photo: its picture") << "DI" << true << "2.jpg" << "2.jpg" << QStringList{"photo/2.jpg"};
        QTest::newRow("received emoticon: its picture") << "EI" << true << "3.jpg" << "3.jpg" << QStringList{"photo/3.jpg"};
        QTest::newRow("sent emoticon: pack pictures stay") << "EI" << false << "4.jpg" << "4.png" << QStringList{};
        QTest::newRow("position: its JSON is no path") << "PO" << false << R"({"a":"../5.jpg"})" << R"({"a":"../5.jpg"})"
                                                     << QStringList{};
        QTest::newRow("voice: a name leaving the folder is refused") << "DF" << false << "../6.jpg" << "" << QStringList{};
    }

    void deletingRemovesOnlyTheMessagesOwnFiles()
    {
        QFETCH(QString, type);
        QFETCH(bool, received);
        QFETCH(QString, amrPath);
        QFETCH(QString, wavPath);
        QFETCH(QStringList, gone);
        const QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        const QString voice = data->getLuvetraVoicePath();
        const QString photo = data->getLuvetraPhotoPath();
        const QStringList all{voice + "1.amr", voice + "1.wav", photo + "2.jpg", photo + "3.jpg", photo + "4.jpg",
                              photo + "4.png", photo + "5.jpg", data->getLuvetraVoicePath() + "../6.jpg"};
        // The files of all rows exist before the deletion, so each row also checks that the files
        // of the other rows stay.
        for (const QString &path : all)
            createEmptyFile(path);

        QZ_LuvetraVoiceMode message;
        message.mSourceType = type;
        message.mIsRecieved = received;
        message.mVoiceAmrPath = amrPath;
        message.mVoiceWavPath = wavPath;
        message.deleteLocalAudioFile();

        for (const QString &path : all) {
            // The path ending in "../6.jpg" still starts with the voice folder and becomes
            // "voice/6.jpg". No row lists that name, so the file has to survive in each of them.
            const QString shortName = (path.startsWith(voice) ? "voice/" : "photo/") + path.section('/', -1);
            QCOMPARE(QFile::exists(path), !gone.contains(shortName));
        }
    }

    void deleteWithContentPath()
    {
        const QString path = QZTestWorld::path() + "/old.amr";
        createEmptyFile(path);
        QVERIFY(QZ_LuvetraVoiceMode::deleteWithContentPath(path));
        QVERIFY(!QFile::exists(path));
        QVERIFY(QZ_LuvetraVoiceMode::deleteWithContentPath(path)); // no file is no error
    }
};

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// here, after the class.
QZ_TEST_REGISTER(TstVoiceMessageModel)
#include "tst_voicemessagemodel.moc"
