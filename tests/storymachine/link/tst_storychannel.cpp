// The story channel: the headers of both modes, which reply header decides, a plain GET, a
// download replacing its file, a file body, and a reply that would inflate beyond the cap.

#include "QZTest.h"

#include "KPCrypt.h"
#include "KPGzip.h"
#include "BTVelaHTTPRequest.h"
#include "KPVelaHTTPRequest.h"
#include "ScriptedStoryHttp.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using Headers = QList<std::pair<QByteArray, QByteArray>>;

namespace {
// Sends real requests to ScriptedStoryHttp, which records what arrives and answers with the body
// and headers a test gave it. storyCall() builds the settings of a compressed, encrypted POST, and
// run() starts a request and turns the event loop until it finishes. Tests of the sending side
// then read server.sent; tests of the reply side set the script before run() and read the decoded
// data or the downloaded file. The key is shared with the test, which can so open request bodies
// and encrypt replies itself.
const QByteArray kKey = QByteArrayLiteral("ChannelTestKey16");

// The stat flag is the only thing that differs between the two header modes; body, key,
// compression and encryption stay the same.
KPVelaHTTPRequest::Settings storyCall(const QUrl &url, bool stat)
{
    KPVelaHTTPRequest::Settings settings;
    settings.url = url;
    settings.postBody = QByteArrayLiteral("a story request");
    settings.teaKey = kKey;
    settings.shouldCompressRequestBody = true;
    settings.shouldTeaEncryptRequestBody = true;
    settings.allowStatEncrypt = stat;
    return settings;
}

// Keeps bare pointers to compare identity and owns nothing. The list has no lock, so read it only
// after run() has returned.
class RecordingStartDelegate : public BTVelaHTTPDelegate {
public:
    QList<KPVelaHTTPRequest *> started;
    void requestStartedOnRquestThread(KPVelaHTTPRequest *request) override { started << request; }
};

// The spy is set up before start(), so a finish signalled early is not missed. True means only
// that the request finished, not that it succeeded, which is why callers check status()
// separately; false means it timed out.
bool run(KPVelaHTTPRequest &request)
{
    QSignalSpy spy(&request, &QZ_HttpJob::finished);
    request.start();
    return spy.wait(QZTest::kEventMsecs);
}
} // namespace

class TestStoryChannel : public QObject {
    Q_OBJECT
private slots:
    void statModeSendsThePartnersHeadersOnly()
    {
        ScriptedStoryHttp server;
        KPVelaHTTPRequest request(storyCall(server.url(), true));
        QVERIFY(run(request));
        QCOMPARE(server.sent.size(), 1);
        const ScriptedStoryHttp::Sent &sent = server.sent.constFirst();
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.header("QQ-S-Encrypt"), QByteArray("zzpfat0"));
        QCOMPARE(sent.header("QQ-S-ZIP"), QByteArray("gzip"));
        QCOMPARE(sent.header("Accept-Encoding"), QByteArray("identity"));
        // The length is that of the body as sent, after compression and encryption, not of the
        // 15-byte request text.
        QCOMPARE(sent.header("Content-Length"), QByteArray::number(sent.body.size()));
        QVERIFY(sent.has("User-Agent"));
        for (const char *absent : {"Content-Encrypt", "Accept-Encrypt", "Content-Encoding"})
            QVERIFY2(!sent.has(absent), absent);
        // The body is the gzip stream of the request, encrypted.
        const std::optional<QByteArray> plain = KPCrypt::decrypt(sent.body, kKey);
        // Undoing the encryption first and the gzip second proves the sending order: compress,
        // then encrypt.
        QVERIFY(plain);
        QCOMPARE(KPGzip::inflate(*plain), std::optional<QByteArray>("a story request"));
    }

    void normalModeSendsTheFourStandardHeaders()
    {
        ScriptedStoryHttp server;
        KPVelaHTTPRequest request(storyCall(server.url(), false));
        QVERIFY(run(request));
        const ScriptedStoryHttp::Sent &sent = server.sent.constFirst();
        QCOMPARE(sent.header("Accept-Encoding"), QByteArray("gzip"));
        QCOMPARE(sent.header("Content-Encoding"), QByteArray("gzip"));
        QCOMPARE(sent.header("Accept-Encrypt"), QByteArray("qencrypt"));
        QCOMPARE(sent.header("Content-Encrypt"), QByteArray("qencrypt"));
        QVERIFY(!sent.has("QQ-S-Encrypt"));
    }

    // The two flags say both how the test prepares the body and what the request must report about
    // it. A Content-Encrypt or Content-Encoding header settles its question by its value alone;
    // the QQ-S header is consulted only when the standard one is absent.
    void replyHeadersDecide_data()
    {
        QTest::addColumn<Headers>("headers");
        QTest::addColumn<bool>("encrypted");
        QTest::addColumn<bool>("compressed");
        QTest::newRow("partner's headers: decrypted, then inflated")
            << Headers{{"QQ-S-Encrypt", "zzpfat0"}, {"QQ-S-ZIP", "gzip"}} << true << true;
        // The body here is plain, so following QQ-S-Encrypt would try to decrypt text that was
        // never encrypted.
        QTest::newRow("Content-Encrypt without qencrypt wins over QQ-S-Encrypt")
            << Headers{{"Content-Encrypt", "none"}, {"QQ-S-Encrypt", "zzpfat0"}} << false << false;
        QTest::newRow("standard headers") << Headers{{"Content-Encrypt", "qencrypt"}, {"Content-Encoding", "gzip"}} << true << true;
        QTest::newRow("Content-Encoding decides before QQ-S-ZIP")
            << Headers{{"Content-Encrypt", "qencrypt"}, {"Content-Encoding", "identity"}, {"QQ-S-ZIP", "gzip"}} << true << false;
        QTest::newRow("no headers: taken as it is") << Headers{} << false << false;
    }
    void replyHeadersDecide()
    {
        QFETCH(Headers, headers);
        QFETCH(bool, encrypted);
        QFETCH(bool, compressed);
        const QByteArray payload("the story reply");
        ScriptedStoryHttp server;
        // Prepared in the order a request uses, compressed and then encrypted, so the reader has
        // to decrypt before it inflates.
        QByteArray body = compressed ? *KPGzip::compress(payload) : payload;
        if (encrypted)
            body = KPCrypt::encrypt(body, kKey);
        server.replyBody = body;
        server.replyHeaders = headers;
        // Every row sends in stat mode, so differences in how the reply is read come from its own
        // headers and not from the mode of the request.
        KPVelaHTTPRequest request(storyCall(server.url(), true));
        QVERIFY(run(request));
        QVERIFY(request.status().good());
        QCOMPARE(request.isResponseTeaEncrypted(), encrypted);
        QCOMPARE(request.isResponseCompressed(), compressed);
        QCOMPARE(request.responseData(), std::optional<QByteArray>(payload));
    }

    void aBombIsRefused()
    {
        ScriptedStoryHttp server;
        // One byte beyond the limit once inflated, yet small on the wire because a run of zeros
        // packs tightly. The size therefore shows only while inflating.
        server.replyBody = KPCrypt::encrypt(*KPGzip::compress(QByteArray(KPGzip::kMaxInflatedBytes + 1, '\0')), kKey);
        server.replyHeaders = {{"QQ-S-Encrypt", "zzpfat0"}, {"QQ-S-ZIP", "gzip"}};
        KPVelaHTTPRequest request(storyCall(server.url(), true));
        QVERIFY(run(request));
        // The request itself finishes normally; the refusal shows as no value at all, which
        // callers must tell apart from an empty reply.
        QCOMPARE(request.responseData(), std::nullopt);
    }

    void plainGetDownloadReplacesItsFile()
    {
        QTemporaryDir dir;
        const QString destination = dir.filePath(QStringLiteral("machinelinklist_online.txt"));
        QFile old(destination);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // At 45 bytes this is longer than the 12-byte reply, so writing over it without replacing
        // the file would leave 33 old bytes at the end and fail the comparison.
        old.write("an older list that is longer than the new one");
        old.close();
        ScriptedStoryHttp server;
        server.replyBody = QByteArrayLiteral("{\"stamp\": 2}");
        // No body is set, and that alone makes the request a GET without a Content-Length.
        KPVelaHTTPRequest::Settings settings;
        settings.url = server.url(QStringLiteral("/list.txt"));
        settings.downloadDestinationPath = destination;
        KPVelaHTTPRequest request(settings);
        QVERIFY(run(request));
        QVERIFY(request.status().good());
        const ScriptedStoryHttp::Sent &sent = server.sent.constFirst();
        QCOMPARE(sent.method, QByteArray("GET"));
        QVERIFY(!sent.has("Content-Length"));
        QFile replaced(destination);
        QVERIFY(replaced.open(QIODevice::ReadOnly));
        QCOMPARE(replaced.readAll(), server.replyBody);
        // The destination must be the only file listed, so a partial download left beside it under
        // another name would fail here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("machinelinklist_online.txt")});
    }

    void aCompressedDownloadIsInflatedIntoPlace()
    {
        QTemporaryDir dir;
        const QString destination = dir.filePath(QStringLiteral("pack.zip"));
        ScriptedStoryHttp server;
        server.replyBody = *KPGzip::compress(QByteArrayLiteral("pack bytes"));
        // The reply is compressed but not encrypted, and the settings hold no key: inflating a
        // download depends on the reply's header alone.
        server.replyHeaders = {{"Content-Encoding", "gzip"}};
        KPVelaHTTPRequest::Settings settings;
        settings.url = server.url(QStringLiteral("/pack.zip"));
        settings.downloadDestinationPath = destination;
        KPVelaHTTPRequest request(settings);
        QVERIFY(run(request));
        QFile file(destination);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("pack bytes"));
    }

    void aFileBodyGoesCompressed()
    {
        QTemporaryDir dir;
        const QString bodyFile = dir.filePath(QStringLiteral("body.bin"));
        QFile file(bodyFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A run of one letter is sure to shrink, which lets the size check below tell a compressed
        // body from one sent as it is.
        const QByteArray content(100000, 'z');
        file.write(content);
        // Closing flushes the content to disk before the request reads the file by its path.
        file.close();
        ScriptedStoryHttp server;
        KPVelaHTTPRequest::Settings settings;
        settings.url = server.url();
        settings.postBodyFilePath = bodyFile;
        settings.shouldCompressRequestBody = true;
        KPVelaHTTPRequest request(settings);
        QVERIFY(run(request));
        const ScriptedStoryHttp::Sent &sent = server.sent.constFirst();
        // Naming a body file is enough to make the request a POST, with no method set.
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.header("Content-Encoding"), QByteArray("gzip"));
        QVERIFY(sent.body.size() < content.size());
        QCOMPARE(KPGzip::inflate(sent.body), std::optional<QByteArray>(content));
    }

    void theStartIsToldToTheDelegateOnce()
    {
        ScriptedStoryHttp server;
        RecordingStartDelegate delegate;
        BTVelaHTTPRequest request(storyCall(server.url(), true));
        request.setReroZoduVelaDelegate(&delegate);
        QVERIFY(run(request));
        // Comparing whole lists checks two things at once: exactly one call, and that it carried
        // this very request.
        QCOMPARE(delegate.started, QList<KPVelaHTTPRequest *>{&request});
    }

    void aCopyStartsOverWithoutKeyOrEncryption()
    {
        // Neither the request nor its copy is started, so nothing has to listen at this address.
        KPVelaHTTPRequest::Settings settings = storyCall(QUrl(QStringLiteral("http://127.0.0.1:9/")), true);
        settings.needsRemoveTemporaryFileAfterDownload = false;
        KPVelaHTTPRequest request(settings);
        const std::unique_ptr<KPVelaHTTPRequest> copy = request.copyWithZone();
        QCOMPARE(copy->settings().url, settings.url);
        QCOMPARE(copy->settings().postBody, settings.postBody);
        QVERIFY(!copy->settings().needsRemoveTemporaryFileAfterDownload);
        // The copy keeps the address, the body and the temporary file setting but drops the key,
        // the body encryption and stat mode. Whoever wants the copy to send an encrypted call must
        // set those again.
        QVERIFY(copy->settings().teaKey.isEmpty());
        QVERIFY(!copy->settings().shouldTeaEncryptRequestBody);
        QVERIFY(!copy->settings().allowStatEncrypt);
        // storyCall() does not set this one, so what is checked is that the copy still accepts
        // encrypted replies by default.
        QVERIFY(copy->settings().allowTeaEncryptedResponse);
    }
};

QZ_TEST_REGISTER(TestStoryChannel)
#include "tst_storychannel.moc"
