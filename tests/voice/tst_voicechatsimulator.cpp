/*
 * Runs the application's chat code against a simulated device server that the test also holds, so
 * both ends of an exchange can be examined. A test either sends through the voice manager and then
 * reads the frames the server received and the messages it kept, or has the server deliver a
 * watch's message and then reads the phone's rows, files and notices. Before each test the world
 * is set up, the voice manager installed, the demo account logged in and the conversation opened,
 * in that order. Network steps are awaited by condition, whereas time-outs are stepped by hand
 * through QZ_Timing.
 */
#include "AppOnDemoWorld.h"
#include "DevServerAccountWords.h"
#include "QZ_ChatFiles.h"
#include "QZ_EmoticonPack.h"
#include "QZ_FMDBEngine.h"
#include "QZ_SocketWatchDo.h"
#include "QZ_VoiceManagerment.h"
#include "QZ_VoiceOutbox.h"
#include "QZ_WavFormat.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

using Kind = DevServerChat::Kind;
using Fault = DevServerChat::WatchFault;
using State = QZ_LuvetraVoiceMode::State;
// Lets the two enums travel as values of the data tables' columns, which addColumn and QFETCH
// handle through the meta-type system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(DevServerChat::Kind)
Q_DECLARE_METATYPE(DevServerChat::WatchFault)

namespace {
// A watch of the demo account that init() logs in. init() stops the test when the account's device
// list gives no wearer id for it.
const QString kImei = QStringLiteral("860000000000011");

// Test payload whose segments differ from one another. 10240 * 13 is a multiple of 256, so without
// the i / 10240 term each segment would hold the same bytes and a swapped or repeated one would go
// unnoticed. With it, byte 0 is 0, byte 10240 is 1 and byte 20480 is 2.
QByteArray bytesOf(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 13 + i / 10240) % 256);
    return bytes;
}

// Keeps the event loop running until the condition holds or the common limit passes, and returns
// whether it held. The condition is evaluated repeatedly, so it must not change anything.
bool waitForChat(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, QZTest::kEventMsecs);
}
} // namespace

// The chat exchange with the simulated device server over TLS on 127.0.0.1: the phone's messages
// segmented, queued, resent, refused and timed out; the watch's messages, faults and all, taken,
// written, stored and announced; the snapshot a capture command brings; the emoticon pack.
class TstVoiceChatSimulator : public QObject {
    Q_OBJECT

    AppOnDemoWorld app;
    // Borrowed from the singleton, not owned. It has to be fetched again whenever the instance is
    // destroyed and installed anew, as init() and the restart test do.
    QZ_VoiceManagerment *voice = nullptr;
    QString wearId;

    DevServerChat &chat() { return app.simulation->chat(); }
    // The connection that pushed frames go to, the first one of the account init() logs in. It is
    // looked up at each call, so it follows the login of the current test.
    int connection() { return app.simulation->accounts().connectionsOf(QStringLiteral("13800000000")).value(0); }
    // Texts of the received frames with this word, in order of arrival. The cut at 80 bytes leaves
    // a photo's announcement whole: "RAU&T860000000000011&20261214081500123&20480&2&1&DI" has 51
    // characters, so tests can compare it in full.
    QStringList framesOf(const QString &word) const
    {
        QStringList frames;
        for (const DevServerFrame &frame : app.server.receivedFrames())
            if (frame.word() == word)
                frames << QString::fromLatin1(frame.payload.left(80)); // a segment's header and a little of its bytes
        return frames;
    }
    // Reads the rows from the database and not from the voice manager's list, so a message shows
    // up here once it has been stored.
    QList<QZ_LuvetraVoiceMode> stored() const
    {
        return QZ_FMDBEngine::shareQZFMDBEngine()->getLuvetraVoiceWithWearIDWithImei(wearId, kImei);
    }
    // States of the phone's own messages still in the conversation list, in list order. A message
    // that was sent successfully has left that list, so it does not appear here.
    QList<State> outgoingStates() const
    {
        QList<State> states;
        for (const QZ_LuvetraVoiceMode &m : voice->voiceInfoArray())
            if (!m.mIsRecieved)
                states << m.mVoiceState;
        return states;
    }
    // A failing QVERIFY leaves this helper alone: the calling test is marked as failed but goes on
    // running. The file is flushed and closed when the local QFile goes out of scope, before the
    // caller sends it.
    void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Everything the server sent before now has been read by the phone, and everything the phone
    // sent before now has reached the server.
    void settle() { QVERIFY(app.roundTrip(QStringLiteral("Q_WEARER&20261214000000000"), QStringLiteral("R_Q_WEARER"))); }

private slots:
    void initTestCase() { QVERIFY(app.start()); }

    // The wearer id comes from the device list, which is there only after the login, so the steps
    // cannot be reordered. The last call ties the voice manager's conversation to the watch and
    // its wearer.
    void init()
    {
        app.setUp();
        QZ_VoiceManagerment::install();
        voice = QZ_VoiceManagerment::shareInstance();
        QVERIFY(app.logIn(QStringLiteral("13800000000"), QStringLiteral("demo1234")));
        wearId = QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(kImei).value("wearID").toString();
        QVERIFY(!wearId.isEmpty());
        voice->initDeviceImeiWithWearId(kImei, wearId);
    }
    void cleanup() { app.tearDown(); }

    // The sizes sit around the segment length of 10240 bytes: a full segment, one byte more,
    // exactly two, and nothing at all. An empty photo has 0 segments.
    void photosAreCutIntoSegments_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<int>("segments");
        QTest::newRow("10,240 bytes") << qsizetype(10240) << 1;
        QTest::newRow("10,241 bytes") << qsizetype(10241) << 2;
        QTest::newRow("20,480 bytes") << qsizetype(20480) << 2;
        QTest::newRow("empty") << qsizetype(0) << 0;
    }
    // Compares the announcement literally, so address, id, size, segment count, seconds and type
    // are checked with their positions. The empty photo sends no SAU frame, yet the server still
    // keeps one message with an empty payload and the phone stores it as sent.
    void photosAreCutIntoSegments()
    {
        QFETCH(qsizetype, size);
        QFETCH(int, segments);
        writeFile(QZ_GlobalData::shareQZData()->getLuvetraPhotoPath() + "p.png", bytesOf(size));
        voice->sendImage(kImei, QStringLiteral("p.png"), QStringLiteral("20261214081500123"));
        // A message leaves this list once its receipt has arrived and lives on as a stored row, so
        // the empty list is the sign that the whole exchange is over.
        QVERIFY(waitForChat([&] { return voice->voiceInfoArray().isEmpty(); }));
        QCOMPARE(framesOf("RAU"), QStringList{QStringLiteral("RAU&T%1&20261214081500123&%2&%3&1&DI").arg(kImei).arg(size).arg(segments)});
        QCOMPARE(framesOf("SAU").size(), segments);
        QCOMPARE(chat().kept().size(), 1);
        QCOMPARE(chat().kept().first().payload, bytesOf(size));
        QCOMPARE(stored().size(), 1);
        QCOMPARE(stored().first().mVoiceState, State::Sent);
    }

    // A picture written just before the application ended, its row never stored: the sweep the
    // next start runs removes it and keeps the pictures that messages name.
    void aPictureWithoutItsRowGoesAtTheNextStart()
    {
        const QString photos = QZ_GlobalData::shareQZData()->getLuvetraPhotoPath();
        writeFile(photos + "p.png", bytesOf(2048));
        voice->sendImage(kImei, QStringLiteral("p.png"), QStringLiteral("20261214081500123"));
        QVERIFY(waitForChat([&] { return voice->voiceInfoArray().isEmpty(); }));
        writeFile(photos + "20261214081600000.png", bytesOf(2048));
        // Replacing the instance stands for the restart. The old pointer dangles after the first
        // call, so voice is fetched again before anything else uses it.
        QZ_VoiceManagerment::destroyInstance();
        QZ_VoiceManagerment::install();
        voice = QZ_VoiceManagerment::shareInstance();
        QCOMPARE(QZ_ChatFiles::removeUnnamedPhotos(), 1);
        QCOMPARE(QDir(photos).entryList(QDir::Files), QStringList{"p.png"});
        QCOMPARE(stored().size(), 1);
    }

    // Fifteen seconds are recorded and passed in, but the announcement has to say 12. Size and
    // segment count are compared with the AMR file lying next to the recording, and the server
    // must have kept exactly that file's bytes.
    void aLongVoiceIsAnnouncedWithTwelveSeconds()
    {
        QVector<qint16> pcm(15 * QZ_WavFormat::kSampleRate);
        for (qsizetype i = 0; i < pcm.size(); ++i)
            pcm[i] = qint16(8000 * std::sin(i * 0.2));
        writeFile(QZ_GlobalData::shareQZData()->getLuvetraVoicePath() + "rec.wav", QZ_WavFormat::write(pcm));
        voice->sendVoiceTo(kImei, QStringLiteral("rec.wav"), QStringLiteral("v1"), 15);
        QVERIFY(waitForChat([&] { return chat().kept().size() == 1; }));
        QFile amr(QZ_GlobalData::shareQZData()->getLuvetraVoicePath() + "rec.amr");
        QVERIFY(amr.open(QIODevice::ReadOnly));
        const QByteArray amrBytes = amr.readAll();
        const QStringList announced = framesOf("RAU").value(0).split('&');
        // mid(3) skips the word, the address and the id. Adding 10239 before dividing rounds the
        // segment count up: 10240 bytes give 1 and 10241 give 2.
        QCOMPARE(announced.mid(3), (QStringList{QString::number(amrBytes.size()), QString::number((amrBytes.size() + 10239) / 10240), "12", "DF"}));
        QCOMPARE(chat().kept().first().payload, amrBytes);
    }

    // On the wire a text is a PO message whose JSON payload carries the words under "content". The
    // phone's own row says TX, so the two sides name the same message differently.
    void aTextGoesAsAPositionAndIsStoredAsText()
    {
        voice->sendText(kImei, QStringLiteral("放学了吗"), QStringLiteral("t1"));
        QVERIFY(waitForChat([&] { return stored().size() == 1; }));
        QVERIFY(framesOf("RAU").value(0).endsWith("&1&PO"));
        QCOMPARE(chat().kept().first().type, QStringLiteral("PO"));
        QCOMPARE(QJsonDocument::fromJson(chat().kept().first().payload).object().value("content").toString(), QStringLiteral("放学了吗"));
        QCOMPARE(stored().first().mSourceType, QStringLiteral("TX"));
    }

    // One message is in flight at a time: the second one's announcement may follow only after the
    // first has been confirmed. The recorded order proves it, since b's RAU comes after a's SAE.
    void theSecondWaitsForTheFirstsReceipt()
    {
        voice->sendText(kImei, QStringLiteral("one"), QStringLiteral("a"));
        voice->sendText(kImei, QStringLiteral("two"), QStringLiteral("b"));
        QCOMPARE(outgoingStates(), (QList<State>{State::Sending, State::Queued}));
        QVERIFY(waitForChat([&] { return chat().kept().size() == 2; }));
        QStringList exchange;
        // The id is field 2 of a RAU, because the address comes first, but field 1 of a SAU and a
        // SAE.
        for (const DevServerFrame &frame : app.server.receivedFrames())
            if (QStringList{"RAU", "SAU", "SAE"}.contains(frame.word()))
                exchange << frame.word() + ":" + frame.field(frame.word() == "RAU" ? 2 : 1);
        QCOMPARE(exchange, (QStringList{"RAU:a", "SAU:a", "SAE:a", "RAU:b", "SAU:b", "SAE:b"}));
    }

    // 4 * 10240 + 7 bytes make five segments, 0 to 4, the last of 7 bytes. The server loses 1 and
    // 3, so the phone sends just these two again, followed by a new end frame, and the server puts
    // the whole payload together.
    void lostSegmentsAreSentAgain()
    {
        chat().setAnswer({DevServerChat::Answer::Lose, {1, 3}, {}});
        writeFile(QZ_GlobalData::shareQZData()->getLuvetraPhotoPath() + "p.png", bytesOf(4 * 10240 + 7));
        voice->sendImage(kImei, QStringLiteral("p.png"), QStringLiteral("p1"));
        QVERIFY(waitForChat([&] { return chat().kept().size() == 1; }));
        QStringList indexes;
        for (const DevServerFrame &frame : app.server.receivedFrames())
            if (frame.word() == "SAU" || frame.word() == "SAE")
                indexes << (frame.word() == "SAE" ? QStringLiteral("end") : frame.field(2));
        QCOMPARE(indexes, (QStringList{"0", "1", "2", "3", "4", "end", "1", "3", "end"}));
        QCOMPARE(chat().kept().first().payload, bytesOf(4 * 10240 + 7));
        QVERIFY(waitForChat([&] { return stored().size() == 1; }));
    }

    // What a refusal leaves behind depends on the type. A refused photo or emoticon vanishes from
    // the conversation, while a voice stays and is marked as failed.
    void refusalsShowTheServersText_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QList<State>>("left");
        QTest::newRow("photo leaves the conversation") << "DI" << QList<State>{};
        QTest::newRow("emoticon leaves the conversation") << "EI" << QList<State>{};
        QTest::newRow("voice stays, failed") << "DF" << QList<State>{State::Failed};
    }
    // The file is written to the folder its type is sent from before the send call, since a
    // message whose file cannot be read is never made. The alert is awaited first because it shows
    // that the refusal has been handled.
    void refusalsShowTheServersText()
    {
        QFETCH(QString, type);
        chat().setAnswer({DevServerChat::Answer::Refuse, {}, QStringLiteral("手表不在线,请稍后再试")});
        const QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        if (type == "DI") {
            writeFile(data->getLuvetraPhotoPath() + "p.png", "png");
            voice->sendImage(kImei, "p.png", "r1");
        } else if (type == "EI") {
            writeFile(data->getChatEmoPath() + "smile.gif", "GIF89a");
            voice->sendExpression(kImei, "smile", "r1");
        } else {
            writeFile(data->getLuvetraVoicePath() + "rec.wav", QZ_WavFormat::write(QVector<qint16>(8000, 1000)));
            voice->sendVoiceTo(kImei, "rec.wav", "r1", 1);
        }
        QVERIFY(waitForChat([&] { return !app.alertTexts().isEmpty(); }));
        QCOMPARE(app.alertTexts(), QStringList{QStringLiteral("|手表不在线,请稍后再试")});
        QTEST(outgoingStates(), "left");
    }

    // The second message's clock starts with its own announcement. Had it started when the message
    // was queued, both would have failed at the first advance; instead b lasts a full span more,
    // still sending one millisecond before its end and failed at it.
    void silenceFailsAMessageAndTheNextGetsItsOwnTime()
    {
        chat().setAnswer({DevServerChat::Answer::Silent, {}, {}});
        voice->sendText(kImei, QStringLiteral("one"), QStringLiteral("a"));
        voice->sendText(kImei, QStringLiteral("two"), QStringLiteral("b"));
        QVERIFY(app.server.waitForWord("RAU"));
        QZ_Timing::advance(QZ_VoiceOutbox::kAnswerTimeoutMsecs);
        QCOMPARE(outgoingStates(), (QList<State>{State::Failed, State::Sending}));
        // The second announcement must have reached the server before time moves on, so that its
        // silence is measured for a message it really got.
        QVERIFY(app.server.waitForWordCount("RAU", 2));
        QZ_Timing::advance(QZ_VoiceOutbox::kAnswerTimeoutMsecs - 1);
        QCOMPARE(outgoingStates(), (QList<State>{State::Failed, State::Sending}));
        QZ_Timing::advance(1);
        QCOMPARE(outgoingStates(), (QList<State>{State::Failed, State::Failed}));
    }

    // Plays the watch by hand: an end frame sent too early is answered with the missing segment's
    // index, and a second one, after that segment, with the receipt. The duration of 5 seconds
    // comes from the announcement.
    void theWatchsVoiceInTwoSegments()
    {
        // 20000 bytes split into 10240 and 9760, which agrees with the size and the two segments
        // announced below.
        const QByteArray amr = DevServerChat::amrTone(13).left(20000);
        app.server.pushTo(connection(), "RAU&T860000000000011&m1&20000&2&5&DF");
        QVERIFY(app.server.waitForWord("ARA"));
        QCOMPARE(app.server.receivedFrames().last().text(), QStringLiteral("ARA&0&m1"));
        app.server.pushTo(connection(), "SAU&m1&0&" + amr.left(10240));
        app.server.pushTo(connection(), "SAE&m1");
        QVERIFY(app.server.waitForWord("ASA"));
        QCOMPARE(app.server.receivedFrames().last().text(), QStringLiteral("ASA&1&m1&1"));
        app.server.pushTo(connection(), "SAU&m1&1&" + amr.mid(10240));
        app.server.pushTo(connection(), "SAE&m1");
        QVERIFY(app.server.waitForWordCount("ASA", 2));
        QCOMPARE(app.server.receivedFrames().last().text(), QStringLiteral("ASA&0&m1"));

        QCOMPARE(stored().size(), 1);
        const QZ_LuvetraVoiceMode row = stored().first();
        QCOMPARE(row.mVoiceDuration, 5.0f);
        QCOMPARE(row.mVoiceState, State::Received);
        QVERIFY(!row.mIsPlayed);
        QVERIFY(row.mVoiceAmrPath.endsWith(".amr"));
        QCOMPARE(row.mVoiceWavPath, QString(row.mVoiceAmrPath).replace(".amr", ".wav"));
        const QString folder = QZ_GlobalData::shareQZData()->getLuvetraVoicePath();
        // From here on this local hides the method stored(), so the row has to be read before this
        // line.
        QFile stored(folder + row.mVoiceAmrPath);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), amr);
        QVERIFY(QFileInfo(folder + row.mVoiceWavPath).size() > 44);
        QCOMPARE(app.notifier.shownOfKind("toast").value(0).text, QStringLiteral("您收到来自小明的一条语音。"));
        QCOMPARE(voice->getUnreadMsgCount(kImei, wearId), 1);
    }

    // Each row pairs a message with one fault and tells how many ARA frames it brings. A repeated
    // announcement is accepted twice but stored once; a segment out of range or lost once does not
    // harm the message; the last four are never accepted, so nothing is stored.
    void theWatchsMessages_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("acceptances");
        QTest::addColumn<QString>("storedType"); // empty: nothing stored
        QTest::newRow("voice") << Kind::Voice << Fault::None << 1 << "DF";
        QTest::newRow("snapshot") << Kind::Photo << Fault::None << 1 << "DI";
        QTest::newRow("emoticon") << Kind::Emoticon << Fault::None << 1 << "EI";
        QTest::newRow("position") << Kind::Position << Fault::None << 1 << "PO";
        QTest::newRow("text") << Kind::Text << Fault::None << 1 << "TX";
        QTest::newRow("addressed by wearer id") << Kind::Voice << Fault::ByWearer << 1 << "DF";
        QTest::newRow("announced twice") << Kind::Voice << Fault::Repeat << 2 << "DF";
        QTest::newRow("segment past the last") << Kind::Photo << Fault::OutOfRange << 1 << "DI";
        QTest::newRow("segment lost once") << Kind::Photo << Fault::Lose << 1 << "DI";
        QTest::newRow("end of an unknown id") << Kind::Voice << Fault::UnknownEnd << 0 << "";
        QTest::newRow("oversize") << Kind::Voice << Fault::Oversize << 0 << "";
        QTest::newRow("short") << Kind::Voice << Fault::Short << 0 << "";
        QTest::newRow("unknown watch") << Kind::Voice << Fault::UnknownWatch << 0 << "";
    }
    // Where nothing may be stored there is no event to wait for, so settle() makes sure that the
    // frames were handled before the counts are read. Otherwise the test waits until the server
    // has its receipt.
    void theWatchsMessages()
    {
        QFETCH(Kind, kind);
        QFETCH(Fault, fault);
        QFETCH(int, acceptances);
        QFETCH(QString, storedType);
        QVERIFY(!chat().sendFromWatch(kImei, kind, fault).isEmpty());
        if (storedType.isEmpty())
            settle();
        else
            QVERIFY(waitForChat([&] { return chat().delivered().size() == 1; }));
        QCOMPARE(app.server.countOf("ARA"), acceptances);
        QCOMPARE(stored().size(), storedType.isEmpty() ? 0 : 1);
        if (storedType.isEmpty()) {
            QCOMPARE(app.server.countOf("ASA"), 0);
            return;
        }
        const QZ_LuvetraVoiceMode row = stored().first();
        QCOMPARE(row.mSourceType, storedType);
        // The row keeps the way the watch addressed itself: M for the wearer id, T for the IMEI.
        QCOMPARE(row.mSource, fault == Fault::ByWearer ? QStringLiteral("M") : QStringLiteral("T"));
        const QByteArray sent = chat().delivered().first().payload;
        // Positions and texts have no file: their JSON payload stands in mVoiceWavPath itself. For
        // the other types mVoiceAmrPath names a file, in the voice folder for DF and in the photo
        // folder for snapshots and emoticons.
        if (kind == Kind::Position || kind == Kind::Text) {
            QCOMPARE(row.mVoiceWavPath.toUtf8(), sent);
        } else {
            const QZ_GlobalData *data = QZ_GlobalData::shareQZData();
            const QString folder = storedType == "DF" ? data->getLuvetraVoicePath() : data->getLuvetraPhotoPath();
            QFile file(folder + row.mVoiceAmrPath);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), sent);
        }
    }

    // Over the link: a voice of one-byte frames filling 2 MiB is refused whole (the watch hears
    // "ASA&1&<id>&" and stops), and a message the watch sends once more after missing its receipt
    // is confirmed again and noticed once.
    void hostileAndRepeatedMessagesOfTheWatch_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("receipts");
        QTest::addColumn<int>("storedRows");
        // Both kinds of ASA count as receipts here: the refused voice gets one, and a message sent
        // again gets two while one row is stored.
        QTest::newRow("voice of one-byte frames") << Kind::Voice << Fault::TinyFrames << 1 << 0;
        QTest::newRow("voice again after its receipt") << Kind::Voice << Fault::AgainAfterReceipt << 2 << 1;
        QTest::newRow("text again after its receipt") << Kind::Text << Fault::AgainAfterReceipt << 2 << 1;
    }
    void hostileAndRepeatedMessagesOfTheWatch()
    {
        QFETCH(Kind, kind);
        QFETCH(Fault, fault);
        QFETCH(int, receipts);
        QFETCH(int, storedRows);
        const QString id = chat().sendFromWatch(kImei, kind, fault);
        QVERIFY(!id.isEmpty());
        if (storedRows == 0)
            QVERIFY(waitForChat([&] { return chat().refused().size() == 1; }));
        else
            QVERIFY(waitForChat([&] { return chat().delivered().size() == 2; }));
        // A surplus receipt or row could still be on its way when the wait above ends, so the
        // exchange is drained before anything is counted.
        settle();
        QCOMPARE(app.server.countOf("ASA"), receipts);
        QCOMPARE(stored().size(), storedRows);
        QCOMPARE(app.notifier.shownOfKind("toast").size(), storedRows);
        if (storedRows == 0)
            QVERIFY(QDir(QZ_GlobalData::shareQZData()->getLuvetraVoicePath()).entryList(QDir::Files).isEmpty());
    }

    void aSnapshotFollowsTheCaptureCommand()
    {
        QVERIFY(QZ_SocketWatchDo::packageWatchDo_Capture(kImei));
        QVERIFY(app.server.waitForWord("CMD"));
        // The simulated watch takes its picture after a delay in QZ_Timing's time. The command has
        // to be at the server before time is advanced, otherwise the advance could pass before the
        // delay began.
        QZ_Timing::advance(DevServerChat::kSnapshotDelayMs);
        QVERIFY(waitForChat([&] { return stored().size() == 1; }));
        QCOMPARE(stored().first().mSourceType, QStringLiteral("DI"));
        QImage snapshot(QZ_GlobalData::shareQZData()->getLuvetraPhotoPath() + stored().first().mVoiceAmrPath, "JPG");
        QVERIFY(!snapshot.isNull());
        QCOMPARE(app.notifier.shownOfKind("toast").value(0).text, QStringLiteral("您收到来自小明的一张快照。"));
    }

    void theEmoticonPackComesThroughTheExchange()
    {
        QVERIFY(QZ_EmoticonPack::requestPack());
        QVERIFY(app.waitForRead(QStringLiteral("R_GET_ALL_EMOTICON")));
        QVERIFY(QZ_GlobalData::shareQZData()->getAllEmoticonImgFileName().contains(QStringLiteral("smile.png")));
    }
};

// The test class with its Q_OBJECT macro is defined in this source file, so the moc output has to
// be included after it.
QZ_TEST_REGISTER(TstVoiceChatSimulator)
#include "tst_voicechatsimulator.moc"
