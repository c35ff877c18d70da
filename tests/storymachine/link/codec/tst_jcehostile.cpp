// Bad bytes from the story cloud: every cut and every one-byte change of a valid reply, forged
// counts and lengths, deep nesting. Each gives a record or nothing, with a reason, and no large
// allocation.

#include "QZTest.h"

#include "JceWire.h"
#include "StoryRecords.h"
#include "UniPacket.h"

#include <QtEndian>

namespace {
QByteArray hexBytes(const char *text) { return QByteArray::fromHex(text); }

QByteArray validReply()
{
    SGetCGtorysResp reply;
    reply.uStamp = 1700000000;
    reply.uTotal = 2;
    QList<MaSStory> stories;
    for (int i = 0; i < 2; ++i) {
        MaSStory story;
        story.uID = 100 + i;
        story.strName = QStringLiteral("睡前故事");
        story.sLogo = MaSPFile{};
        story.vecRes = QList<MaSRFile>{MaSRFile{}, MaSRFile{}};
        stories << story;
    }
    reply.vecStorys = stories;
    UniPacket packet;
    packet.setSFuncName(QStringLiteral("getCGStoryList"));
    packet.putObjectAttrValue(QStringLiteral("resp"), reply);
    packet.mutableAttributes().setIntInAttributesWithName(0, QString());
    return *packet.toData();
}

// Reads the reply the way the story service does; true when a record came out.
bool readReply(const QByteArray &bytes)
{
    const JceResult<UniPacket> packet = JceObject::fromData<UniPacket>(bytes);
    if (!packet.ok()) {
        if (packet.error.isEmpty())
            qFatal("a failure without a reason");
        return false;
    }
    packet->attributes().intValueWithNameInAttributes(QString());
    return packet->getObjectAttrForClass<SGetCGtorysResp>(QStringLiteral("resp")).has_value();
}

// An album as a server sends it, its pictures and texts included when full.
SGuideAlbum guideAlbum(quint32 id, bool full)
{
    SGuideAlbum album;
    album.uID = id;
    album.strName = QStringLiteral("album %1").arg(id);
    album.eGuideType = 1 + id % 2;
    if (full) {
        album.sLogo = MaSPFile{};
        album.sLogo->strUrl = QStringLiteral("https://127.0.0.1/logo.png");
        album.sPic = MaSPFile{};
        album.strIntro = QStringLiteral("简介");
    }
    return album;
}

void setLengthPrefix(QByteArray &bytes)
{
    if (bytes.size() >= 4)
        qToBigEndian<qint32>(qint32(bytes.size()), bytes.data());
}
} // namespace

class TestJceHostile : public QObject {
    Q_OBJECT

private slots:
    void everyCutOfAReply()
    {
        const QByteArray reply = validReply();
        QVERIFY(readReply(reply));
        for (qsizetype length = 0; length < reply.size(); ++length) {
            QByteArray cut = reply.left(length);
            QVERIFY2(!readReply(cut), qPrintable(QStringLiteral("cut at %1").arg(length)));
            // With a length prefix that agrees, the cut reaches the fields themselves.
            setLengthPrefix(cut);
            readReply(cut);
        }
    }

    void everyOneByteChangeOfAReply()
    {
        const QByteArray reply = validReply();
        int read = 0;
        for (qsizetype at = 0; at < reply.size(); ++at) {
            for (const quint8 change : {quint8(0x00), quint8(0xFF), quint8(0x80), quint8(0x7F), quint8(0xF0), quint8(0x0B)}) {
                QByteArray changed = reply;
                changed[at] = char(at < 4 ? quint8(changed[at]) ^ change : change);
                read += readReply(changed) ? 1 : 0;
            }
            QByteArray flipped = reply;
            flipped[at] = char(~quint8(flipped[at]));
            read += readReply(flipped) ? 1 : 0;
        }
        QVERIFY(read > 0); // some changes leave a readable reply (a changed text, a changed number)
    }

    void forgedCountsAndLengths_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // SGetCGtorysResp: uStamp, then a list of stories whose count is forged.
        QTest::newRow("a list count of 2^31") << hexBytes("0c29030000000080000000") + QByteArray(16, '\x0c');
        QTest::newRow("a list count of 2^31 - 1") << hexBytes("0c29027fffffff") + QByteArray(16, '\x0c');
        QTest::newRow("a negative list count") << hexBytes("0c2900ff0c");
        QTest::newRow("a list count one beyond the bytes") << hexBytes("0c2900050a0b0a0b");
        // MaSPFile: its text's length is forged.
        QTest::newRow("a long text's length of 2^31 - 1") << hexBytes("077fffffff616263");
        QTest::newRow("a negative long text length") << hexBytes("07ffffffff616263");
        QTest::newRow("a short text's length beyond the bytes") << hexBytes("0605616263");
        // SGetCGtorysResp with an unknown byte string after uStamp, skipped when the record nests.
        QTest::newRow("a byte string's length beyond the bytes") << hexBytes("0c290001" "0a" "00011600" "2c360040" "505c" "fd1000017fff" "0b");
        QTest::newRow("a byte string's element head that is no byte") << hexBytes("0c290001" "0a" "00011600" "2c3600405c5c" "fd10060001ab" "0b");
        QTest::newRow("an unknown type code") << hexBytes("0c290001" "0a" "00011600" "2c3600405c5c" "fe10" "0b");
        QTest::newRow("a map count of 2^31 being skipped") << hexBytes("0c290001" "0a" "00011600" "2c3600405c5c" "f810030000000080000000" "0b");
        QTest::newRow("records nested 65 deep being skipped")
            << hexBytes("0c290001" "0a" "00011600" "2c3600405c5c") + QByteArray(65, '\xca') + QByteArray(66, '\x0b');
        QTest::newRow("no closing head") << hexBytes("0c290001" "0a" "00011600" "2c3600405c5c");
    }
    void forgedCountsAndLengths()
    {
        QFETCH(QByteArray, bytes);
        const JceResult<SGetCGtorysResp> reply = JceObject::fromData<SGetCGtorysResp>(bytes);
        const JceResult<MaSPFile> file = JceObject::fromData<MaSPFile>(bytes);
        QVERIFY(!reply.ok() && !file.ok());
        QVERIFY(!reply.error.isEmpty());
    }

    // A guide of any length reads as its first page of albums: the rest are skipped, not decoded.
    void aGuideReadsNoMoreThanAPageOfAlbums_data()
    {
        QTest::addColumn<int>("sent");
        QTest::addColumn<bool>("full");
        QTest::newRow("3") << 3 << true;
        QTest::newRow("a page") << int(SGetCustomGuideInfoResp::kAlbumsRead) << true;
        QTest::newRow("2,500 with pictures and texts") << 2500 << true;
        QTest::newRow("20,000 bare") << 20000 << false;
    }
    void aGuideReadsNoMoreThanAPageOfAlbums()
    {
        QFETCH(int, sent);
        QFETCH(bool, full);
        SGetCustomGuideInfoResp reply;
        reply.uStamp = 1700000000;
        reply.uTotal = quint32(sent);
        for (quint32 type = 1; type <= 2; ++type) {
            SGuideTypeInfo info;
            info.uID = type;
            info.strTypeText = QStringLiteral("type %1").arg(type);
            reply.vecGuideInfo << info;
        }
        QList<SGuideAlbum> albums;
        for (int id = 1; id <= sent; ++id)
            albums << guideAlbum(quint32(id), full);
        reply.vecSGuideAlbum = albums;
        UniPacket packet;
        packet.setSFuncName(QStringLiteral("getCustomGuideList"));
        packet.putObjectAttrValue(QStringLiteral("resp"), reply);
        const JceResult<UniPacket> read = JceObject::fromData<UniPacket>(*packet.toData());
        QVERIFY(read.ok());
        const std::optional<SGetCustomGuideInfoResp> guide = read->getObjectAttrForClass<SGetCustomGuideInfoResp>(QStringLiteral("resp"));
        QVERIFY(guide);
        QCOMPARE(guide->uTotal, quint32(sent));
        QCOMPARE(guide->vecGuideInfo.size(), 2);
        const qsizetype kept = qMin<qsizetype>(sent, SGetCustomGuideInfoResp::kAlbumsRead);
        QCOMPARE(guide->vecSGuideAlbum->size(), kept);
        QCOMPARE(guide->vecSGuideAlbum->constLast().uID, quint32(kept));
        QCOMPARE(guide->vecSGuideAlbum->constLast().strName, QStringLiteral("album %1").arg(kept));
        QCOMPARE(guide->vecSGuideAlbum->constLast().sLogo.has_value(), full);
    }

    // A list read in part skips its other elements whole: the field after it reads as sent, and
    // a cut or nested-too-deep element among the skipped ones is still a failure.
    void aListReadInPartSkipsTheRestWhole_data()
    {
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<bool>("reads");
        QTest::newRow("whole") << QByteArray() << true;
        QTest::newRow("a skipped element cut short") << QByteArray("cut") << false;
        QTest::newRow("a skipped element nested 65 deep") << QByteArray("deep") << false;
    }
    void aListReadInPartSkipsTheRestWhole()
    {
        QFETCH(QByteArray, tail);
        QFETCH(bool, reads);
        QList<SGuideAlbum> albums;
        for (quint32 id = 1; id <= 5; ++id)
            albums << guideAlbum(id, true);
        JceOutputStream out = JceOutputStream::stream();
        if (tail == "deep") {
            // Four albums, then an element of records nested 65 deep.
            out.writeTag(1, JCE_TYPE_LIST);
            out.writeInt(5, 0);
            for (const SGuideAlbum &album : albums.first(4))
                out.writeObject(album, 0);
            for (int level = 0; level < 65; ++level)
                out.writeTag(0, JCE_TYPE_STRUCT_S);
            for (int level = 0; level < 65; ++level)
                out.writeTag(0, JCE_TYPE_STRUCT_E);
        } else {
            out.writeArray(albums, 1);
        }
        out.writeInt(77, 2);
        QByteArray bytes = out.data();
        if (tail == "cut")
            bytes.chop(4);
        try {
            JceInputStream in = JceInputStream::streamWithData(bytes);
            const std::optional<QList<SGuideAlbum>> read = in.readArray<SGuideAlbum>(1, true, 2);
            QCOMPARE(read->size(), 2);
            QCOMPARE(read->constLast().uID, 2u);
            QCOMPARE(in.readInt(2), 77);
            QVERIFY(reads);
        } catch (const WupSerializableException &) {
            QVERIFY(!reads);
        }
    }

    void nestingWithinTheLimitIsSkipped()
    {
        // 64 records deep inside an unknown field of a nested story: skipped, and the reply reads.
        const QByteArray deep = QByteArray(62, '\xca') + QByteArray(62, '\x0b');
        const QByteArray bytes = hexBytes("0c290001" "0a" "00011600" "2c3600405c5c" "ca") + deep + hexBytes("0b" "0b");
        const JceResult<SGetCGtorysResp> reply = JceObject::fromData<SGetCGtorysResp>(bytes);
        QVERIFY2(reply.ok(), qPrintable(reply.error));
        QCOMPARE(reply->vecStorys->size(), 1);
    }
};

QZ_TEST_REGISTER(TestJceHostile)
#include "tst_jcehostile.moc"
