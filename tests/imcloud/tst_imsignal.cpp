/*
 * Checks how the codec turns message text into a signal record and back. dropped() feeds it
 * malformed messages and expects no signal and an exact reason; roundTrip() feeds it good ones,
 * decodes, encodes and decodes again, and expects the same fields both times. The reason texts are
 * compared word for word, so rewording one in the codec means changing its row here.
 */
#include "QZTest.h"
#include "QZ_ImSignal.h"

// The IM signalling's codec: one message per row, the record it reads or the reason it drops it.
class TstImSignal : public QObject {
    Q_OBJECT

private slots:
    void dropped_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("problem");
        QTest::newRow("not JSON") << QByteArray("ring ring") << "not a JSON object";
        QTest::newRow("a JSON array") << QByteArray("[1,2]") << "not a JSON object";
        QTest::newRow("an unknown type") << QByteArray(R"({"type":"dance","callId":"c1"})") << "unknown type";
        // There is no call id either, yet the type is what gets reported: it is judged before the
        // id.
        QTest::newRow("a type that is not text") << QByteArray(R"({"type":7})") << "unknown type";
        QTest::newRow("a call event without an id") << QByteArray(R"({"type":"accepted"})") << "accepted without a call id";
        QTest::newRow("an end without a reason") << QByteArray(R"({"type":"ended","callId":"c1"})") << "ended without a reason";
        // A reason has to be a whole number; 1.5 is refused and not cut down to 1.
        QTest::newRow("a fractional reason") << QByteArray(R"({"type":"ended","callId":"c1","reason":1.5})")
                                             << "ended without a reason";
        QTest::newRow("an incoming call from nobody") << QByteArray(R"({"type":"incoming","callId":"c1"})")
                                                      << "incoming without a user";
        // The text has session lines but no "m=" line. In these raw strings \r\n stays a JSON
        // escape, turned into line ends by the JSON parser.
        QTest::newRow("an offer without media")
            << QByteArray(R"({"type":"offer","callId":"c1","sdp":"v=0\r\ns=-\r\nt=0 0\r\n"})") << "SDP without media";
        // Here an "m=" line is present, but the text does not begin like SDP, so that line alone
        // is not enough.
        QTest::newRow("an answer that is no SDP") << QByteArray(R"({"type":"answer","callId":"c1","sdp":"hello\nm=x"})")
                                                  << "SDP without media";
        QTest::newRow("a candidate on a negative media line")
            << QByteArray(R"({"type":"ice","callId":"c1","mline":-1,"candidate":"x"})") << "ice without a media line";
        // 2e60 is a valid JSON number. In C++, converting a double that the integer type cannot
        // hold is undefined, so the range has to be checked before the conversion.
        QTest::newRow("a media line beyond any integer")
            << QByteArray(R"({"type":"ice","callId":"c1","mline":2e60,"candidate":"x"})") << "ice without a media line";
        // The filler alone is kMaxMessageBytes long, so the JSON around it takes the message over
        // the limit. Its SDP has no media either, and the expected reason shows that the size is
        // judged first.
        QByteArray huge = "{\"type\":\"offer\",\"callId\":\"c1\",\"sdp\":\"" + QByteArray(QZ_ImSignalCodec::kMaxMessageBytes, 'a') + "\"}";
        QTest::newRow("a message over 64 KiB") << huge << QStringLiteral("oversized message (%1 bytes)").arg(huge.size());
    }
    void dropped()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, problem);
        const QZ_ImSignalCodec::Decoded decoded = QZ_ImSignalCodec::decode(text);
        QVERIFY(!decoded.signal);
        QCOMPARE(decoded.problem, problem);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("number"); // reason, state, mline or code as the type has it
        // The other party's name comes as "from" in this message and as "to" in the next one; both
        // are expected in the same user field.
        QTest::newRow("incoming video from a device")
            << QByteArray(R"({"type":"incoming","callId":"d1","from":"rx1","video":true})") << int(QZ_ImSignal::Type::Incoming)
            << "rx1" << 0;
        QTest::newRow("a receive-only call")
            << QByteArray(R"({"type":"call","callId":"c1","to":"rx1","video":true,"receiveOnly":true})")
            << int(QZ_ImSignal::Type::Call) << "rx1" << 0;
        QTest::newRow("ended busy") << QByteArray(R"({"type":"ended","callId":"c1","reason":3})") << int(QZ_ImSignal::Type::Ended)
                                    << "" << 3;
        QTest::newRow("network unstable") << QByteArray(R"({"type":"network","callId":"c1","state":1})")
                                          << int(QZ_ImSignal::Type::Network) << "" << 1;
        // Kicked, ping and pong concern no single call, so they must decode without the id that a
        // message such as "accepted" cannot lack.
        QTest::newRow("kicked needs no call id") << QByteArray(R"({"type":"kicked"})") << int(QZ_ImSignal::Type::Kicked) << "" << 0;
        QTest::newRow("the keep-alive needs no call id") << QByteArray(R"({"type":"ping"})") << int(QZ_ImSignal::Type::Ping) << ""
                                                         << 0;
        QTest::newRow("nor its answer") << QByteArray(R"({"type":"pong"})") << int(QZ_ImSignal::Type::Pong) << "" << 0;
        QTest::newRow("a failed login keeps its code")
            << QByteArray(R"({"type":"loginResult","ok":false,"code":204})") << int(QZ_ImSignal::Type::LoginResult) << "" << 204;
    }
    void roundTrip()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, type);
        QFETCH(QString, user);
        QFETCH(int, number);
        const auto first = QZ_ImSignalCodec::decode(text);
        // Checked before the signal is dereferenced below; on failure the codec's own reason is
        // printed.
        QVERIFY2(first.signal, qPrintable(first.problem));
        const auto again = QZ_ImSignalCodec::decode(QZ_ImSignalCodec::encode(*first.signal));
        QVERIFY2(again.signal, qPrintable(again.problem));
        // Both records are held against the row's values and not just against each other, so a
        // field lost in the first decoding is noticed too.
        for (const QZ_ImSignal &signal : {*first.signal, *again.signal}) {
            QCOMPARE(int(signal.type), type);
            QCOMPARE(signal.user, user);
            // Each row uses at most one of the four numbers and the others stay 0, so the sum
            // equals that number: the failed login gives 0 + 0 + 0 + 204.
            QCOMPARE(signal.reason + signal.state + signal.mline + signal.code, number);
        }
        // The rows have no column for this flag, so it is compared between the two decodings: the
        // encoder must carry it over.
        QCOMPARE(again.signal->receiveOnly, first.signal->receiveOnly);
    }
};

QZ_TEST_REGISTER(TstImSignal)
#include "tst_imsignal.moc"
