/*
 * Drives a DevServer over loopback sockets inside the test process and checks what reaches each
 * end, byte for byte where framing matters. Tests that need a server build their own, so a
 * refusal, stall or closed connection in one test leaves no trace in another. The usual path is
 * listen, connect a TLS client, write or push frames, then wait for an event before looking at
 * counters and records. Spies are set up before the action they watch, since a signal emitted
 * earlier would be lost to them.
 */
#include "DevServer.h"
#include "DevServerDeployment.h"
#include "DevServerClient.h"
#include "DevServerFrameLog.h"
#include "DevServerFrameReader.h"
#include "DevServerWatchCamera.h"
#include "QZTest.h"
#include "TlsTestClient.h"

#include <QImage>
#include <QJsonArray>
#include <QSet>
#include <QSignalSpy>
#include <QSslSocket>
#include <memory>
#include <vector>
#include <QTemporaryDir>
#include <QtEndian>

namespace {
using Client = TlsTestClient;

// Builds only the seven header bytes, with a length that no payload has to match. DevServer::frame
// takes the length from its payload, so it could not announce a huge frame without making one.
QByteArray header(quint32 length)
{
    char bytes[4];
    qToLittleEndian(length, bytes);
    // The explicit size keeps zero bytes and needs no terminator: 16 MiB + 1 is 01 00 00 01, which
    // would end after its first byte if read as a C string.
    return QByteArray("QVL") + QByteArray(bytes, 4);
}
} // namespace

class TstDevServer : public QObject {
    Q_OBJECT
private slots:
    // A watch's video shows a person, lit and in colour, and the picture moves as a hand-held
    // camera's does; a flat pattern of two colours is what it must not be.
    void theWatchCameraShowsAFaceThatMoves()
    {
        const QSize size(288, 352);
        const DevServerWatchCamera camera(size);
        const QImage first = camera.frameAt(0);
        const QImage later = camera.frameAt(1500);
        QCOMPARE(first.size(), size);
        QVERIFY(first != later);
        QSet<QRgb> colours;
        // Every fourth pixel each way gives 72 x 88 = 6336 samples, so more than 500 distinct
        // values asks for real shading while sparing a look at all 101376 pixels.
        for (int y = 0; y < first.height(); y += 4)
            for (int x = 0; x < first.width(); x += 4)
                colours.insert(first.pixel(x, y));
        QVERIFY2(colours.size() > 500, qPrintable(QString::number(colours.size())));
        // Skin at the middle of the picture, where the child's face is.
        const QColor middle = first.pixelColor(size.width() / 2, size.height() / 2);
        QVERIFY(middle.red() > middle.green() && middle.green() > middle.blue() && middle.red() > 180);
    }

    void frameIsMagicLittleEndianUtf8LengthAndPayload()
    {
        const QByteArray payload = QStringLiteral("R_Q_WEARER&0&x&小明").toUtf8();
        // The 15 ASCII characters take one byte each and the two Chinese ones three, so the length
        // is 15 + 6 = 21, or 0x15; counting characters would give 17. The size 7 is passed because
        // the header holds zero bytes that would end a plain literal.
        QCOMPARE(DevServer::frame(payload), QByteArray("QVL\x15\x00\x00\x00", 7) + payload);
        QCOMPARE(DevServer::frame({}), QByteArray("QVL\0\0\0\0", 7));
    }

    // The server's own reader, fed one stream cut at every byte: same payloads, in order.
    void readerCutsTheSameFramesWhereverTheStreamIsSplit()
    {
        // Empty payloads at both ends check that a bare header counts as a frame even when nothing
        // follows it, and 300 bytes need a second length byte (2C 01).
        const QByteArrayList payloads{{}, QStringLiteral("R_Q_FN&0&1&[\"妈妈\"]").toUtf8(), QByteArray(300, 'x'), {}};
        QByteArray stream;
        for (const QByteArray &p : payloads)
            stream += DevServer::frame(p);
        // Both ends are included, so at cut 0 and at the last cut one of the two feeds is empty. A
        // fresh reader per cut keeps leftovers of one split out of the next.
        for (int cut = 0; cut <= stream.size(); ++cut) {
            DevServerFrameReader reader;
            QByteArrayList got = reader.feed(stream.left(cut));
            got += reader.feed(stream.mid(cut));
            QCOMPARE(got, payloads);
            QCOMPARE(reader.pendingBytes(), 0);
        }
        DevServerFrameReader bytewise;
        QByteArrayList got;
        for (char c : std::as_const(stream))
            got += bytewise.feed(QByteArray(1, c));
        QCOMPARE(got, payloads);
    }

    void clientTrustingTheCaFileConnects_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("peerName");
        QTest::newRow("ip 127.0.0.1") << "127.0.0.1" << "127.0.0.1";
        QTest::newRow("localhost") << "127.0.0.1" << "localhost";
        QTest::newRow("second instance on 127.0.0.2") << "127.0.0.2" << "127.0.0.2";
    }
    void clientTrustingTheCaFileConnects()
    {
        QFETCH(QString, address);
        QFETCH(QString, peerName);
        QTemporaryDir dir;
        const QString caFile = dir.filePath("ca.pem");
        DevServer first;
        QVERIFY(first.listen());
        DevServer server; // runs beside the first one
        QVERIFY2(server.listen(QHostAddress(address)), qPrintable(server.errorString()));
        QVERIFY(server.port() != first.port() || address != "127.0.0.1");
        QVERIFY(server.certificates().writeCaFile(caFile));

        Client client(QSslCertificate::fromPath(caFile));
        QVERIFY(client.connectTo(server, peerName));
        QVERIFY(server.waitForClients(1));
        QCOMPARE(first.clientCount(), 0);
    }

    void untrustedCertificateFailsTheHandshake_data()
    {
        QTest::addColumn<bool>("selfSigned");
        QTest::newRow("self-signed") << true;
        QTest::newRow("signed by another CA") << false;
    }
    void untrustedCertificateFailsTheHandshake()
    {
        QFETCH(bool, selfSigned);
        DevServer server;
        server.setCertificates(selfSigned ? DevServerCertificates::selfSigned() : DevServerCertificates());
        QVERIFY(server.listen());
        QSignalSpy failed(&server, &DevServer::handshakeFailed);
        Client client;
        QSignalSpy errors(&client.socket, &QSslSocket::sslErrors);
        QVERIFY(!client.connectTo(server));
        QVERIFY(!errors.isEmpty());
        // The server may have reported the failure while connectTo was still running. wait()
        // counts only signals that come after it is called, so the spy is checked first; otherwise
        // a report already in would end in a timeout.
        QVERIFY(failed.size() == 1 || failed.wait(QZTest::kEventMsecs));
        QCOMPARE(server.clientCount(), 0);
        QVERIFY(server.receivedFrames().isEmpty());
    }

    void responderAnswersTheAskingConnectionOnly_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::newRow("at once") << 0;
        QTest::newRow("after a delay") << 30;
    }
    void responderAnswersTheAskingConnectionOnly()
    {
        QFETCH(int, delayMs);
        DevServer server;
        QVERIFY(server.listen());
        QString seenStamp;
        // The responder runs when the frame arrives, not here, and writes into seenStamp, which is
        // read after the reply is in. For REQ&1&1.0.2 field(1) is 1, the part after the word.
        server.on(
            "REQ",
            [&](const DevServerFrame &request) {
                seenStamp = request.field(1);
                return QByteArrayList{QStringLiteral("ARE&0&&10001&tok&&[{\"name\":\"小明&小红\"}]").toUtf8(),
                                      "R_Q_WEARER&0"};
            },
            delayMs);
        Client asking, other;
        QVERIFY(asking.connectTo(server));
        QVERIFY(other.connectTo(server));

        asking.socket.write(DevServer::frame("REQ&1&1.0.2&name&pw"));
        const QByteArray expected = DevServer::frame(QStringLiteral("ARE&0&&10001&tok&&[{\"name\":\"小明&小红\"}]").toUtf8())
                                    + DevServer::frame("R_Q_WEARER&0");
        QVERIFY(asking.waitForBytes(expected.size()));
        QCOMPARE(asking.received(), expected);
        QCOMPARE(seenStamp, "1");
        QCOMPARE(server.wordsReceived(), QStringList{"REQ"});
        QVERIFY(other.reads.isEmpty());
    }

    // Heartbeats, merged frames and frames cut inside their header all reach the record whole
    // and in order.
    void framesAreRecordedWholeAndInOrder()
    {
        DevServer server;
        QVERIFY(server.listen());
        QSignalSpy spy(&server, &DevServer::frameReceived);
        Client client;
        QVERIFY(client.connectTo(server));

        const QByteArray split = DevServer::frame(QStringLiteral("Q_TLD&20261213101500123&{\"地址\":\"a&b\"}").toUtf8());
        const QByteArray whole = DevServer::frame({}) + DevServer::frame("Q_TLL&1");
        client.socket.write(whole);
        // Five bytes are the magic and two of the four length bytes, so the server can know
        // neither the length nor the payload yet.
        client.socket.write(split.left(5));
        QTRY_COMPARE(server.receivedBytes().size(), whole.size() + 5); // the cut header is in too
        QCOMPARE(server.receivedFrames().size(), 2);
        client.socket.write(split.mid(5, 10));
        client.socket.write(split.mid(15));
        QVERIFY(server.waitForFrameCount(3));

        const QList<DevServerFrame> frames = server.receivedFrames();
        QVERIFY(frames.at(0).isHeartbeat());
        QCOMPARE(frames.at(0).word(), "");
        QCOMPARE(frames.at(1).word(), "Q_TLL");
        // The second argument true takes everything from field 2 to the end, so the ampersand
        // inside the JSON does not cut it off at a.
        QCOMPARE(frames.at(2).field(2, true), QStringLiteral("{\"地址\":\"a&b\"}"));
        QCOMPARE(spy.size(), 3);
        QCOMPARE(spy.at(0).at(0).toByteArray(), QByteArray());
        QCOMPARE(server.countOf("Q_TLD"), 1);
        QCOMPARE(server.receivedBytes(), DevServer::frame({}) + DevServer::frame("Q_TLL&1") + split);
    }

    void pushFramesMergesAndSplitsWrites_data()
    {
        QTest::addColumn<QList<int>>("offsets");
        // Offsets count from the start of the joined stream. The frames take 7 + 6 = 13 and 7 + 7
        // = 14 bytes, so the third starts at 27: two + 10 cuts after its header and KOT, two + 2
        // inside its magic.
        const int two = int(DevServer::frame("TLD&{}").size() + DevServer::frame("P_FN&{}").size());
        QTest::newRow("merged into one write") << QList<int>{};
        QTest::newRow("cut inside the first header") << QList<int>{3};
        QTest::newRow("two frames and half of a third") << QList<int>{two + 10};
        QTest::newRow("three pieces") << QList<int>{5, two + 2};
    }
    void pushFramesMergesAndSplitsWrites()
    {
        QFETCH(QList<int>, offsets);
        DevServer server;
        QVERIFY(server.listen());
        Client client;
        QVERIFY(client.connectTo(server));
        QVERIFY(server.waitForClients(1));

        const QByteArrayList payloads{"TLD&{}", "P_FN&{}", QStringLiteral("KOT&已在别处登录").toUtf8()};
        QByteArray expected;
        for (const QByteArray &p : payloads)
            expected += DevServer::frame(p);
        server.pushFrames(payloads, offsets);
        server.push("P_AA&1"); // queued behind the pieces
        expected += DevServer::frame("P_AA&1");
        QVERIFY(client.waitForBytes(expected.size()));
        QCOMPARE(client.received(), expected);
        int start = 0;
        // Each piece up to a cut must come as a read of its own: cuts 5 and 29 give bytes 0 to 4,
        // then 5 to 28. What follows the last cut is left out, as the later push may arrive in the
        // same read.
        for (int i = 0; i < offsets.size(); ++i) {
            QCOMPARE(client.reads.at(i), expected.mid(start, offsets.at(i) - start));
            start = offsets.at(i);
        }
    }

    void hostileBytesDropOnlyThatConnection_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("no magic") << QByteArray("GET / HTTP/1.1\r\n\r\n");
        // A valid empty frame follows the stray byte, so this row fails a reader that searches
        // ahead for the magic.
        QTest::newRow("magic after a stray byte") << QByteArray("xQVL\0\0\0\0", 8);
        // Only one byte of body follows, so the server has to refuse on the header alone instead
        // of waiting for the rest.
        QTest::newRow("length over 16 MiB") << header(16u * 1024 * 1024 + 1) + "x";
        QTest::newRow("length 0xffffffff") << header(0xffffffffu);
    }
    void hostileBytesDropOnlyThatConnection()
    {
        QFETCH(QByteArray, bytes);
        DevServer server;
        QVERIFY(server.listen());
        Client hostile, good;
        QVERIFY(hostile.connectTo(server));
        QVERIFY(good.connectTo(server));
        QSignalSpy gone(&hostile.socket, &QSslSocket::disconnected);

        hostile.socket.write(bytes);
        QVERIFY(gone.wait(QZTest::kEventMsecs));
        QCOMPARE(server.protocolErrors(), 1);
        good.socket.write(DevServer::frame("Q_TLL&1"));
        QVERIFY(server.waitForWord("Q_TLL"));
        QCOMPARE(server.receivedFrames().size(), 1);
    }

    // A peer that stops reading while the server has more and more to send is closed before
    // the server holds more than its bound for it; the others are served on.
    void peerThatStopsReadingIsClosedAtTheBound()
    {
        DevServer server;
        QVERIFY(server.listen());
        QSignalSpy misbehaved(&server, &DevServer::misbehaved);
        Client deaf, good;
        // The small buffer and the removed readyRead handlers leave the client deaf: once 1024
        // bytes lie unread the socket takes no more, the system's buffers fill, and the rest piles
        // up in the server.
        deaf.socket.setReadBufferSize(1024);
        QObject::disconnect(&deaf.socket, &QSslSocket::readyRead, nullptr, nullptr);
        QVERIFY(deaf.connectTo(server));
        QVERIFY(good.connectTo(server));
        QVERIFY(server.waitForClients(2));
        const int deafId = server.connectionIds().first();
        const QByteArray big(1024 * 1024, 'x');
        // At most twice the bound is offered, in 1 MiB pushes, since the system's socket buffers
        // may take in a part of it first. The loop stops as soon as the report is in.
        for (int i = 0; i < 2 * DevServerClient::kMaxUnsent / big.size() && misbehaved.isEmpty(); ++i)
            server.pushTo(deafId, big);
        QVERIFY(misbehaved.size() == 1 || misbehaved.wait(QZTest::kEventMsecs));
        QCOMPARE(misbehaved.first().first().toInt(), deafId);
        QVERIFY(server.waitForClients(1));
        server.pushTo(server.connectionIds().first(), "P_AA&1");
        QVERIFY(good.waitForBytes(DevServer::frame("P_AA&1").size()));
    }

    // A client that writes request after request and reads nothing: writing a reply flushes the
    // socket, which takes in the next requests while the reply is still being written. Each is
    // answered in turn, the client is closed once its unread answers pass the bound, and the
    // 200 others are served on.
    void clientThatSendsFastAndNeverReadsIsClosedAlone()
    {
        DevServer server;
        QVERIFY(server.listen());
        // Each answer is 7 + 7 + 4096 = 4110 bytes on the wire for a request of 15, so the 5000
        // requests of one round, 75000 bytes, call for about 20 MB of answers.
        server.answer("Q_PING", {QByteArray("A_PING&") + QByteArray(4096, 'x')});
        QSignalSpy misbehaved(&server, &DevServer::misbehaved);
        Client deaf;
        deaf.socket.setReadBufferSize(1024);
        QObject::disconnect(&deaf.socket, &QSslSocket::readyRead, nullptr, nullptr);
        // Held by pointer because a Client owns a socket, a QObject that can be neither copied nor
        // moved when the vector grows.
        std::vector<std::unique_ptr<Client>> others;
        for (int i = 0; i < 200; ++i)
            others.push_back(std::make_unique<Client>());
        QVERIFY(deaf.connectTo(server));
        for (const auto &other : others)
            QVERIFY(other->connectTo(server));
        QVERIFY(server.waitForClients(1 + int(others.size())));

        QByteArray requests;
        for (int i = 0; i < 5000; ++i)
            requests += DevServer::frame("Q_PING&1");
        for (int round = 0; round < 3 && misbehaved.isEmpty(); ++round) {
            deaf.socket.write(requests);
            for (const auto &other : others)
                other->socket.write(DevServer::frame("Q_PING&1"));
            QTest::qWait(50);
        }
        QVERIFY(misbehaved.size() == 1 || misbehaved.wait(QZTest::kEventMsecs));
        QVERIFY(server.waitForClients(int(others.size())));
        for (const auto &other : others) {
            QVERIFY(other->waitForText("A_PING&")); // the answers of the rounds above
            // Emptying the record makes the next wait depend on an answer that arrives after the
            // deaf client was closed.
            other->reads.clear();
            other->socket.write(DevServer::frame("Q_PING&1"));
            QVERIFY(other->waitForText("A_PING&"));
        }
    }

    void frameLogMasksEverySecret_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("shown");
        QTest::newRow("login line") << QByteArray("REQ&1&1.0.2&13800000000&demo1234&iOS 17")
                                    << "REQ&1&1.0.2&13800000000&***&iOS 17";
        QTest::newRow("login reply token") << QByteArray("ARE&0&8001&10001&demo-token&0&[]") << "ARE&0&8001&10001&***&0&[]";
        // The old password holds an escaped quote, so the mask has to run on to the closing quote;
        // stopping at the first one would leave b in the log.
        QTest::newRow("password change") << QByteArray("U_PASSWORD&1&{\"oldPassword\":\"a\\\"b\",\"newPassword\":\"c\"}")
                                         << "U_PASSWORD&1&{\"oldPassword\":\"***\",\"newPassword\":\"***\"}";
        QTest::newRow("short login line stays") << QByteArray("REQ&1") << "REQ&1";
        QTest::newRow("no secret") << QByteArray("Q_TLD&1") << "Q_TLD&1";
    }
    void frameLogMasksEverySecret()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QString, shown);
        QCOMPARE(DevServerFrameLog::masked(payload), shown);
        const QString line = DevServerFrameLog::line(QDateTime(QDate(2026, 12, 13), QTime(8, 30)), 7, true, payload);
        QCOMPARE(line, "08:30:00.000 #7 in  " + shown);
    }

    void frameInClearIsRefusedAndReported()
    {
        DevServer server;
        QVERIFY(server.listen());
        QSignalSpy clear(&server, &DevServer::plainTextReceived);
        QTcpSocket plain;
        plain.connectToHost(server.address(), server.port());
        // This blocks without running the event loop, which is enough: the system completes a TCP
        // connection to a listening port before the server accepts it.
        QVERIFY(plain.waitForConnected(5000));
        plain.write(DevServer::frame("REQ&1&1.0.2&name&pw"));
        QVERIFY(clear.wait(QZTest::kEventMsecs));
        QVERIFY(server.receivedFrames().isEmpty());
    }

    void droppedConnectionsAreReported()
    {
        DevServer server;
        QVERIFY(server.listen());
        QSignalSpy disconnected(&server, &DevServer::clientDisconnected);
        Client client;
        QVERIFY(client.connectTo(server));
        QVERIFY(server.waitForClients(1));
        QSignalSpy gone(&client.socket, &QSslSocket::disconnected);
        server.dropConnections();
        QVERIFY(gone.wait(QZTest::kEventMsecs));
        QCOMPARE(disconnected.size(), 1);
        QCOMPARE(server.clientCount(), 0);
        QVERIFY(server.isListening());
        Client again;
        QVERIFY(again.connectTo(server));
    }

    void stalledServerNeitherHandshakesNorReadsUntilReleased()
    {
        DevServer server;
        QVERIFY(server.listen());
        server.answer("Q_TLL", {"R_Q_TLL&0&1&[]"});
        Client open;
        QVERIFY(open.connectTo(server));
        server.setStalled(true);
        open.socket.write(DevServer::frame("Q_TLL&1"));
        Client late;
        QSignalSpy accepted(&server, &DevServer::connectionAccepted);
        // The socket is used directly because the handshake is meant to hang, and accepted shows
        // that the TCP connection itself still gets through.
        late.socket.connectToHostEncrypted(server.address().toString(), server.port(), "127.0.0.1");
        QVERIFY(accepted.wait(QZTest::kEventMsecs));
        // An absence raises no signal to wait for, so the loop gets 50 ms in which a handshake or
        // an answer could wrongly appear.
        QTest::qWait(50);
        QVERIFY(!late.socket.isEncrypted());
        QVERIFY(server.receivedFrames().isEmpty());
        QVERIFY(open.reads.isEmpty());

        // Release must take up what was held: the request sent during the stall is answered once,
        // and the pending handshake completes without a new connection.
        server.setStalled(false);
        QVERIFY(open.waitForBytes(DevServer::frame("R_Q_TLL&0&1&[]").size()));
        QVERIFY(QTest::qWaitFor([&] { return late.socket.isEncrypted(); }, QZTest::kEventMsecs));
        QCOMPARE(server.countOf("Q_TLL"), 1);
    }

    void refusedHandshakeNeverConnects()
    {
        DevServer server;
        QVERIFY(server.listen());
        server.setRefuseHandshake(true);
        QSignalSpy refused(&server, &DevServer::handshakeRefused);
        Client client;
        QSignalSpy gone(&client.socket, &QSslSocket::disconnected);
        client.socket.connectToHostEncrypted(server.address().toString(), server.port(), "127.0.0.1");
        QVERIFY(gone.wait(QZTest::kEventMsecs));
        QVERIFY(!client.socket.isEncrypted());
        QCOMPARE(refused.size(), 1);

        server.setRefuseHandshake(false);
        Client later;
        QVERIFY(later.connectTo(server));
    }

    void deploymentPointsEveryRoleAtTheServer()
    {
        const QJsonObject base{{"httpVerifyKey", "k"},
                               {"hosts", QJsonObject{{"H1", "dev1.example"}, {"X9", "x"}}},
                               {"httpScheme", "http"},
                               {"httpSchemes", QJsonObject{{"N1", "http"}}}};
        const QJsonObject d = DevServerDeployment::make(base, "127.0.0.1:4321", "/tmp/ca.pem", "127.0.0.1",
                                                        {{"A1", "127.0.0.1:8088"}});
        const QJsonObject hosts = d.value("hosts").toObject();
        QCOMPARE(hosts.value("H1").toString(), "127.0.0.1:4321");
        // X9 comes from the base and C5 is in no input, yet both point at the server; A1 has an
        // entry of its own, which wins over the general address.
        QCOMPARE(hosts.value("X9").toString(), "127.0.0.1:4321");
        QCOMPARE(hosts.value("C5").toString(), "127.0.0.1:4321");
        QCOMPARE(hosts.value("A1").toString(), "127.0.0.1:8088");
        QCOMPARE(d.value("caFile").toString(), "/tmp/ca.pem");
        QCOMPARE(d.value("deviceServerPeerName").toString(), "127.0.0.1");
        QCOMPARE(d.value("httpVerifyKey").toString(), "k");
        // The simulated services speak TLS only.
        QCOMPARE(d.value("httpScheme").toString(), "https");
        QVERIFY(!d.contains("httpSchemes"));
    }
};

QZ_TEST_REGISTER(TstDevServer)
#include "tst_devserver.moc"
