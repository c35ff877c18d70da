/*
 * Feeds frames to a socket engine that has no connection and checks where each payload lands. The
 * parsers registered in init append to parsed and the voice handler keeps its own calls list, so a
 * test compares these with the calls it expects. Single frames go straight to
 * handleSocketReadData, while the throwing and flood tests use socketReadData, which cuts a stream
 * into frames and may finish them in later event loop turns. The last tests call the static
 * helpers of QZ_SocketObject without the engine.
 */
#include "PayloadCommands.h"
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_ApplicationState.h"
#include "QZ_FrameWriter.h"
#include "QZ_GlobalData.h"
#include "QZ_NotificationCenter.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketObject.h"
#include "QZ_SureLogout.h"
#include "RecordingVoiceFrameHandler.h"

#include <QTimer>
#include <stdexcept>

namespace {
// The header comes from the engine's own frame writer, so the tests built on this check routing
// and not the header's layout.
QByteArray serverFrame(const QByteArray &payload)
{
    return QZ_FrameWriter::frameForPayload(payload);
}

// Words registered as ordinary parsers in these tests; each records "<word>:<payload>".
const QList<QZ_ReplyWord> kTextWords{QZ_ReplyWord("ARE"), QZ_ReplyWord("R_Q_WEARER"), QZ_ReplyWord("R_Q_FN"),
                                     QZ_ReplyWord("P_FN"), QZ_ReplyWord("R_G_TRACKER_VALIDATION_CODE"), QZ_ReplyWord("ACM"),
                                     QZ_ReplyWord("TLD"), QZ_ReplyWord("P_AA"), QZ_ReplyWord("P_AUTO_POWER")};
} // namespace

// The engine is given pointers to table and voice, so it is declared after them and is destroyed
// before them.
class TstSocketDispatch : public QObject {
    Q_OBJECT

    QZ_SocketCommandTable table;
    // Records each call as "<word>:<payload>", with the payload in hex for voice segments and
    // emoticon packages.
    RecordingVoiceFrameHandler voice;
    QZ_RecordingNotifier &notifier = QZTestWorld::notifier();
    QStringList parsed;
    QVariant nextResult;
    std::unique_ptr<QZ_SocketEngine> engine;

private slots:
    void init()
    {
        QZTestWorld::reset();
        // A word has one owner and a second registration is refused with a warning, so the table
        // is emptied before the words are added again. This also removes R_BAD, which one test
        // adds for itself.
        table.clear();
        parsed.clear();
        voice.calls.clear();
        nextResult = QVariant();
        for (const QZ_ReplyWord &word : kTextWords)
            PayloadCommands::add(table, word, [this, word = word.toString()](const QString &payload) {
                parsed << word + ":" + payload;
                return nextResult;
            });
        // The image is no text, so its bytes are recorded in hex.
        PayloadCommands::addBinary(table, QZ_ReplyWord("R_G_WEARER_AVATAR"),
                                   [this](const QByteArray &payload) { parsed << "avatar:" + QString::fromLatin1(payload.toHex()); });
        // A new engine for each test: no unread bytes or waiting frames carry over from the one
        // before.
        engine = std::make_unique<QZ_SocketEngine>();
        engine->setCommandTable(&table);
        engine->setVoiceFrameHandler(&voice);
    }

    void cleanup()
    {
        // The engine goes first, so the next init clears the table when no engine uses it any
        // more.
        engine.reset();
    }

    void routesEachFrame_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QStringList>("expected"); // parser, avatar and voice calls, in order

        // The parser gets this text in place of whatever the server wrote in the fourth field.
        const QString offline = QStringLiteral("该手表不在线");
        // A parser receives the whole payload, word included, and the & inside the JSON does not
        // cut it.
        QTest::newRow("reply reaches its parser") << QByteArray("R_Q_FN&0&8041&{\"a\":\"x&y\"}")
                                                 << QStringList{"R_Q_FN:R_Q_FN&0&8041&{\"a\":\"x&y\"}"};
        QTest::newRow("push reaches its parser") << QByteArray("P_FN&{}") << QStringList{"P_FN:P_FN&{}"};
        QTest::newRow("word without fields") << QByteArray("TLD") << QStringList{"TLD:TLD"};
        // P_AA and P_AUTO_POWER both begin with P_A. These two rows show that the whole word up to
        // the first & decides, not a common beginning.
        QTest::newRow("P_AA reaches the auto-answer push only") << QByteArray("P_AA&1") << QStringList{"P_AA:P_AA&1"};
        QTest::newRow("P_AUTO_POWER reaches the auto-power parser")
            << QByteArray("P_AUTO_POWER&{}") << QStringList{"P_AUTO_POWER:P_AUTO_POWER&{}"};
        QTest::newRow("ACM status 2: fourth field says offline")
            << QByteArray("ACM&2&8009&863000") << QStringList{"ACM:ACM&2&8009&" + offline};
        // The split stops at four fields, so "busy&later" is one field and goes as a whole. A cut
        // at every & would leave "&later" behind the new text.
        QTest::newRow("ACM status 2: a message holding & is replaced whole")
            << QByteArray("ACM&2&8009&busy&later") << QStringList{"ACM:ACM&2&8009&" + offline};
        // W001 in the second field brings the same replacement without the word being ACM.
        QTest::newRow("W001 on any word: fourth field says offline")
            << QByteArray("R_G_TRACKER_VALIDATION_CODE&W001&8018&not online")
            << QStringList{"R_G_TRACKER_VALIDATION_CODE:R_G_TRACKER_VALIDATION_CODE&W001&8018&" + offline};
        // With only ACM, 2 and 8009 there is no fourth field to replace, and none is added.
        QTest::newRow("ACM status 2 with three fields stays as it is")
            << QByteArray("ACM&2&8009") << QStringList{"ACM:ACM&2&8009"};
        QTest::newRow("ACM status 0 stays as it is") << QByteArray("ACM&0&8009&863000")
                                                     << QStringList{"ACM:ACM&0&8009&863000"};
        // The 28 bytes are 24 of word and fields and 4 of image. 0x89 cannot begin a UTF-8
        // character, so the text route would drop this frame.
        QTest::newRow("avatar image reply goes out as bytes")
            << QByteArray("R_G_WEARER_AVATAR&0&1&8&\x89PNG", 28)
            << QStringList{"avatar:" + QString::fromLatin1(QByteArray("R_G_WEARER_AVATAR&0&1&8&\x89PNG", 28).toHex())};
        QTest::newRow("short avatar text is ignored") << QByteArray("R_G_WEARER_AVATAR") << QStringList{};
        // 0xff and 0xfe occur nowhere in valid UTF-8, so this reaches the handler only if the word
        // is recognised before any decoding to text.
        QTest::newRow("voice segment is binary, even when not UTF-8")
            << QByteArray("SAU&7&1&\xff\xfe", 10) << QStringList{"SAU:" + QString::fromLatin1(QByteArray("SAU&7&1&\xff\xfe", 10).toHex())};
        // The package goes to the voice handler too, which records it under the tag EMO instead of
        // the word.
        QTest::newRow("emoticon package is binary")
            << QByteArray("R_GET_ALL_EMOTICON&0&1&3&PK\x03\x04", 28)
            << QStringList{"EMO:" + QString::fromLatin1(QByteArray("R_GET_ALL_EMOTICON&0&1&3&PK\x03\x04", 28).toHex())};
        // No parser is registered for this word or the four after it, so their calls can come only
        // from the voice handler.
        QTest::newRow("RAU to the voice chat") << QByteArray("RAU&m1&100&2&3&DF&{}") << QStringList{"RAU:RAU&m1&100&2&3&DF&{}"};
        QTest::newRow("ARA to the voice chat") << QByteArray("ARA&0&m1") << QStringList{"ARA:ARA&0&m1"};
        QTest::newRow("SAE to the voice chat") << QByteArray("SAE&m1") << QStringList{"SAE:SAE&m1"};
        QTest::newRow("ASA to the voice chat") << QByteArray("ASA&0&m1") << QStringList{"ASA:ASA&0&m1"};
        QTest::newRow("ARD to the voice chat") << QByteArray("ARD&0") << QStringList{"ARD:ARD&0"};
        QTest::newRow("unknown word is ignored") << QByteArray("R_NOTHING&0&1&{}") << QStringList{};
        // 0xc3 opens a two-byte character and 0x28 cannot continue it. R_Q_FN has a parser, so its
        // silence shows that the frame was dropped before routing.
        QTest::newRow("text that is not UTF-8 is dropped") << QByteArray("R_Q_FN&0&\xc3\x28") << QStringList{};
        QTest::newRow("empty payload carries nothing") << QByteArray() << QStringList{};
    }

    void routesEachFrame()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QStringList, expected);
        engine->handleSocketReadData(serverFrame(payload));
        // Adding the lists loses the order between parsers and voice handler, which does no harm
        // while a row expects one call at most.
        QCOMPARE(parsed + voice.calls, expected);
        QVERIFY(notifier.shown().isEmpty());
    }

    void framesShorterThanTheHeaderAreDropped()
    {
        // Four bytes are fewer than the header's seven, so there is no complete length to read.
        engine->handleSocketReadData(QByteArray("QVL\x01", 4));
        QVERIFY(parsed.isEmpty());
    }

    void forcedLogoutInFront()
    {
        struct CountingLogout : QZ_SureLogout {
            int calls = 0;
            void qzSureLogout() override { ++calls; }
        } logout;
        QZ_SureLogout::install(&logout);

        engine->handleSocketReadData(serverFrame("KOT&20240613"));
        // Uninstalled before the comparisons: a failing QCOMPARE returns at once and would leave
        // the installed pointer aimed at a dead local object.
        QZ_SureLogout::install(nullptr);
        QCOMPARE(logout.calls, 1);
        const auto alerts = notifier.shownOfKind("alert");
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first().title, QStringLiteral("温馨提示"));
        QCOMPARE(alerts.first().text, QStringLiteral("您的账号在其他地方登录"));
        QCOMPARE(alerts.first().buttons, QStringList{QStringLiteral("确定")});
    }

    void forcedLogoutInTheBackground()
    {
        QZ_ApplicationState::shared()->setForcedBackground(true);
        // Set to true first, since the check for false below would otherwise prove nothing.
        QZ_GlobalData::shareQZData()->mLoginSuccess = true;

        engine->handleSocketReadData(serverFrame("KOT"));
        QVERIFY(!QZ_GlobalData::shareQZData()->mLoginSuccess); // logged out without a facade installed
        QVERIFY(notifier.shownOfKind("alert").isEmpty());
        const auto local = notifier.shownOfKind("local");
        QCOMPARE(local.size(), 1);
        QCOMPARE(local.first().text, QStringLiteral("您的账号在其他地方登录"));
        QVERIFY(QZTestWorld::audio().calls.isEmpty()); // the light alarm is the notification's own sound
    }

    void aThrowingParserEndsOnlyItsOwnFrame()
    {
        PayloadCommands::add(table, QZ_ReplyWord("R_BAD"), [](const QString &) -> QVariant { throw std::runtime_error("broken record"); });
        // Both frames arrive in one read, so the second is parsed only if the exception is caught
        // around each frame and not around the whole read.
        engine->socketReadData(serverFrame("R_BAD&0&1&{}") + serverFrame("TLD&{}"));
        QCOMPARE(parsed, QStringList{"TLD:TLD&{}"});
    }

    // A flood is handled in passes with the event loop turning between them: the first pass stops
    // part-way, a timer due meanwhile runs before the rest, and order holds. A TLS socket hands on
    // each record in a read of its own, all within one event, so many small reads count as one.
    void aFloodLeavesTheEventLoopTurnsBetweenPasses_data()
    {
        QTest::addColumn<int>("framesPerRead");
        QTest::addColumn<bool>("cutFrames"); // each read ends inside the next one's first frame
        QTest::newRow("in one read") << 10000 << false;
        QTest::newRow("in a read per frame, all in one turn") << 1 << false;
        QTest::newRow("in reads of three frames, each cut across two reads") << 3 << true;
    }

    void aFloodLeavesTheEventLoopTurnsBetweenPasses()
    {
        QFETCH(int, framesPerRead);
        QFETCH(bool, cutFrames);
        QList<QByteArray> reads;
        QStringList sent;
        for (int i = 0; i < 10000; ++i) {
            const QByteArray payload = "TLD&" + QByteArray::number(i);
            // Starts a new read every framesPerRead frames. With 3 that gives 3334 reads, the last
            // holding frame 9999 alone.
            if (i % framesPerRead == 0)
                reads.append(QByteArray());
            reads.last() += serverFrame(payload);
            sent << "TLD:" + QString::fromLatin1(payload);
        }
        if (cutFrames) {
            // Moves the first three bytes of each read to the end of the one before. Three is less
            // than the header's seven, so every cut falls inside a header, and the joined stream
            // stays the same.
            for (qsizetype i = 1; i < reads.size(); ++i) {
                reads[i - 1] += reads[i].left(3);
                reads[i].remove(0, 3);
            }
        }
        bool timerRan = false;
        int parsedWhenTimerRan = -1;
        // Due at once, but it cannot fire until the event loop turns, which first happens in
        // QTRY_COMPARE below.
        QTimer::singleShot(0, this, [&] {
            timerRan = true;
            parsedWhenTimerRan = int(parsed.size());
        });
        // All reads are handed over without a return to the event loop, so they fall into one
        // turn.
        for (const QByteArray &read : std::as_const(reads))
            engine->socketReadData(read);
        // No event has been processed yet, so parsed holds just what the first pass handled inside
        // socketReadData: some frames, but not all.
        QVERIFY(!parsed.isEmpty());
        QVERIFY(parsed.size() < sent.size());
        QTRY_COMPARE(parsed.size(), sent.size());
        // Needed beside the next check, because the initial -1 would also be less than the number
        // of frames if the timer had not run.
        QVERIFY(timerRan);
        QVERIFY(parsedWhenTimerRan < int(sent.size()));
        QCOMPARE(parsed, sent);
    }

    void resultNotificationHasTheRecordShape()
    {
        QObject observer;
        QVariantMap got;
        QZ_NotificationCenter::defaultCenter()->addObserver(&observer, "QZ_SocketReadData",
                                                            [&](const QZ_Notification &n) { got = n.userInfo; });
        const QVariantMap info{{"cmd", "R_Q_MUTE_RANGE"}, {"id", 8045}, {"para", QVariantMap{{"status", "0"}}}};
        QZ_SocketObject::postSocketReadNotification(info);
        // Compared without a turn of the event loop, so the observer must have been called before
        // the post returned.
        QCOMPARE(got, info);
    }

    void splitStopsAtTheFixedFields_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<int>("fields");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("JSON with & survives as the last field")
            << "R_Q_LOC_MARK&0&123&{\"address\":\"A&B road\"}" << 4
            << QStringList{"R_Q_LOC_MARK", "0", "123", "{\"address\":\"A&B road\"}"};
        // The number of fields is an upper limit: missing fields are not filled up with empty
        // ones.
        QTest::newRow("fewer fields than asked") << "R_Q_TLD&1" << 4 << QStringList{"R_Q_TLD", "1"};
        QTest::newRow("empty last field is kept") << "ACM&0&8009&" << 4 << QStringList{"ACM", "0", "8009", ""};
        // A limit of one means no cut at all.
        QTest::newRow("one field is the whole payload") << "a&b&c" << 1 << QStringList{"a&b&c"};
        // An empty payload still gives one empty field, so the first field can be read without
        // checking for an empty list.
        QTest::newRow("empty payload") << "" << 3 << QStringList{""};
    }

    void splitStopsAtTheFixedFields()
    {
        QFETCH(QString, payload);
        QFETCH(int, fields);
        QFETCH(QStringList, expected);
        QCOMPARE(QZ_SocketObject::splitPayload(payload, fields), expected);
    }

    void binarySplitKeepsTheRawBytes()
    {
        // The length is given because the literal starts with a zero byte. The & in the middle
        // must survive, as the fourth field takes all that is left.
        const QByteArray raw("\x00&\xff", 3);
        const QList<QByteArray> fields = QZ_SocketObject::splitPayload(QByteArray("SAU&m1&2&") + raw, 4);
        QCOMPARE(fields, (QList<QByteArray>{"SAU", "m1", "2", raw}));
    }

    void requestStampHasSeventeenDigits()
    {
        const QString stamp = QZ_SocketObject::getCurrentDate();
        QCOMPARE(stamp.size(), 17);
        // Only the form is checked, since the value changes with the clock.
        QVERIFY(std::all_of(stamp.begin(), stamp.end(), [](QChar c) { return c.isDigit(); }));
    }
};

QZ_TEST_REGISTER(TstSocketDispatch)
#include "tst_socketdispatch.moc"
