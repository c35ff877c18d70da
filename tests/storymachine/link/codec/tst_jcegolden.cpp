// The codec's bytes where the wire is fixed: integer widths, heads, texts, containers, fresh
// records and the fresh packet; and how the reader treats field order, missing and mistyped fields.

#include "QZTest.h"

#include "JceEnumHelper.h"
#include "JcePair.h"
#include "JceWire.h"
#include "StoryRecords.h"
#include "UniPacket.h"

#include <QDateTime>
#include <QtEndian>

#include <functional>

using Encode = std::function<QByteArray()>;
// Test columns travel through QVariant, so the function type has to be known to the meta-type
// system.
Q_DECLARE_METATYPE(Encode)

namespace {
// QByteArray::fromHex skips characters that are not hex digits, so a typing slip shortens the
// bytes instead of failing.
QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// Postpones the writing until the row runs. The function is captured by value because the data
// method has returned by then.
Encode written(std::function<void(JceOutputStream &)> write)
{
    return [write] {
        JceOutputStream stream;
        write(stream);
        return stream.data();
    };
}

template <typename Record>
Encode recordBytes(std::function<void(Record &)> change = {})
{
    // change may be empty, which encodes the record with its defaults. A failed encoding returns
    // its error as text, so the row fails on the comparison instead of reading a missing value.
    return [change] {
        Record record;
        if (change)
            change(record);
        const JceResult<QByteArray> bytes = record.toData();
        return bytes.ok() ? *bytes : QByteArray("(failed: " + bytes.error.toUtf8() + ")");
    };
}

// Shared by the rows in which a fresh SComm stands alone or nested between an opening 0a and a
// closing 0b. The 3063 in it is tag 3 with 99, the default of uAgeplanID.
const char *freshSComm = "0c1c2c30634c5c6c7c86009cacbccc";
} // namespace

class TestJceGolden : public QObject {
    Q_OBJECT

private slots:
    void encodes_data()
    {
        QTest::addColumn<Encode>("encode");
        QTest::addColumn<QByteArray>("expected");
        // A head byte holds the tag in its upper four bits and the wire type in its lower four,
        // and an integer takes the narrowest signed width that fits. So 128 at tag 3 becomes 31 00
        // 80: tag 3, type 1, then two big-endian bytes.
        const auto integer = [](qint64 v, int tag) { return written([=](JceOutputStream &s) { s.writeInt(v, tag); }); };
        QTest::newRow("0 at tag 3 is the bare zero head") << integer(0, 3) << hex("3c");
        QTest::newRow("127 is one byte") << integer(127, 3) << hex("307f");
        QTest::newRow("128 is two bytes") << integer(128, 3) << hex("310080");
        QTest::newRow("-129 is two bytes") << integer(-129, 3) << hex("31ff7f");
        QTest::newRow("32768 is four bytes") << integer(32768, 3) << hex("3200008000");
        QTest::newRow("2^31 is eight bytes") << integer(2147483648LL, 3) << hex("330000000080000000");
        QTest::newRow("tag 14 takes one head byte") << integer(1, 14) << hex("e001");
        // 15 no longer fits as a tag in the head, so the upper bits are set to f and the tag
        // follows in a byte of its own: f0 0f, then the value 01.
        QTest::newRow("tag 15 takes two") << integer(1, 15) << hex("f00f01");
        const auto text = [](QString t, int tag) { return written([=](JceOutputStream &s) { s.writeString(t, tag); }); };
        // 255 is the largest length one byte can hold. One more character switches the type from 6
        // to 7 and the length to four bytes, 00000100.
        QTest::newRow("255 bytes of text are short") << text(QString(255, u'a'), 3) << hex("36ff") + QByteArray(255, 'a');
        QTest::newRow("256 bytes of text are long") << text(QString(256, u'a'), 3) << hex("3700000100") + QByteArray(256, 'a');
        QTest::newRow("empty text") << text(QString(), 0) << hex("0600");
        // The length counts UTF-8 bytes, not characters: two characters take six bytes.
        QTest::newRow("text is UTF-8") << text(QStringLiteral("故事"), 1) << hex("1606e69585e4ba8b");
        // The element count is itself written as an integer at tag 0, so an empty list is its head
        // 29 followed by the zero head 0c.
        QTest::newRow("empty list at tag 2")
            << written([](JceOutputStream &s) { s.writeArray(QList<quint32>(), 2); }) << hex("290c");
        QTest::newRow("empty map at tag 0")
            << written([](JceOutputStream &s) { s.writeDictionary(QMap<QString, QString>(), 0); }) << hex("080c");
        // After the head 1d come an element head 00, the length 3 as an integer at tag 0 (00 03)
        // and the raw bytes. For empty data the length shrinks to 0c.
        QTest::newRow("bytes") << written([](JceOutputStream &s) { s.writeData("abc", 1); }) << hex("1d000003616263");
        QTest::newRow("empty bytes") << written([](JceOutputStream &s) { s.writeData({}, 0); }) << hex("0d000c");
        // Only integers use the bare zero head; a real number keeps its full width even when it is
        // 0.
        QTest::newRow("float 0 keeps its four bytes") << written([](JceOutputStream &s) { s.writeFloat(0, 0); }) << hex("0400000000");
        QTest::newRow("double 0 keeps its eight bytes")
            << written([](JceOutputStream &s) { s.writeDouble(0, 1); }) << hex("150000000000000000");
        QTest::newRow("fresh SComm: all thirteen fields") << recordBytes<SComm>() << hex(freshSComm);
        QTest::newRow("fresh SGetCustomGuideInfoReq")
            << recordBytes<SGetCustomGuideInfoReq>() << hex("0a") + hex(freshSComm) + hex("0b");
        QTest::newRow("uDevice 60088888 is four bytes")
            << recordBytes<SComm>([](SComm &c) { c.uDevice = 60088888; }) << hex("0c120394e2382c30634c5c6c7c86009cacbccc");
        // Widths are chosen as signed, and 3000000000 is above 2147483647, so this unsigned 32-bit
        // field needs the eight-byte form.
        QTest::newRow("uDevice 3000000000 is eight bytes")
            << recordBytes<SComm>([](SComm &c) { c.uDevice = 3000000000U; })
            << hex("0c1300000000b2d05e002c30634c5c6c7c86009cacbccc");
        QTest::newRow("SCargo defaults: three YES and the price's discount")
            << recordBytes<SCargo>() << hex("0c16002c3c4a0c10642c3c4c0b5c600170018001");
        QTest::newRow("SPage ends with bASC YES") << recordBytes<SPage>() << hex("0c1c2c3001");
        // An absent optional field writes nothing at all, not even a zero head.
        QTest::newRow("SOS without vData is its header alone") << recordBytes<SOS>() << hex("0a0c1c2c0b");
        // The sizes follow the nested header at tags 1 and 2: 1334 is 0536 and 750 is 02ee.
        QTest::newRow("SMBannerRequest's underscored fields")
            << recordBytes<SMBannerRequest>([](SMBannerRequest &r) {
                   r.uScreen_height = 1334;
                   r.uScreen_width = 750;
               })
            << hex("0a0c1c2c360040635c6c7c8c9600ac0b1105362102ee");
    }
    void encodes()
    {
        QFETCH(Encode, encode);
        QFETCH(QByteArray, expected);
        QCOMPARE(encode().toHex(), expected.toHex());
    }

    void freshPacketIsTwentyEightBytes()
    {
        UniPacket packet;
        // The id of a new packet counts seconds from a later start than the Unix epoch, hence the
        // fixed offset.
        const qint64 sinceReference = QDateTime::currentSecsSinceEpoch() - 978307200;
        const JceResult<QByteArray> bytes = packet.toData();
        QVERIFY(bytes.ok());
        QCOMPARE(bytes->size(), 28);
        QByteArray masked = *bytes;
        // Bytes 0 to 3 are the length prefix and byte 8 is the head of the request id, so its four
        // bytes start at 9. They change with the clock and are zeroed before the comparison.
        masked.replace(9, 4, QByteArray(4, '\0'));
        QCOMPARE(masked.toHex(), QByteArray("0000001c10022c3c42000000005600660" "07d000002080c8c980ca80c"));
        // The packet was made just before the clock was read, so a second may have ticked over in
        // between.
        QVERIFY(qAbs(packet.iRequestId() - sinceReference) <= 2);
        // Ties the masked bytes to the header field: the id goes out big-endian.
        QCOMPARE(qFromBigEndian<qint32>(bytes->constData() + 9), packet.iRequestId());
    }

    void reads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("viaReadInt");
        // A single byte is signed, which is also why 128 needs two bytes when written.
        QTest::newRow("0xFF is -1") << hex("00ff") << qint64(-1);
        QTest::newRow("zero head") << hex("0c") << qint64(0);
        QTest::newRow("two bytes sign-extended") << hex("01ff7f") << qint64(-129);
        QTest::newRow("eight bytes") << hex("030000000080000000") << qint64(2147483648LL);
    }
    void reads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, viaReadInt);
        // Reading moves the cursor, so each of the two readers gets a stream of its own; both must
        // agree on the value.
        JceInputStream first = JceInputStream::streamWithData(bytes);
        QCOMPARE(first.readInt(0), viaReadInt);
        JceInputStream second = JceInputStream::streamWithData(bytes);
        const std::optional<JceNumber> number = second.readNumber(0, true);
        QVERIFY(number && number->isInteger());
        QCOMPARE(number->integer, viaReadInt);
    }

    // Fields are looked up in ascending tag order, moving forward only. A missing optional field
    // leaves its default or null, while a missing required field, a wrong type or invalid text
    // fails the whole record.
    void recordsByFieldOrder_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected"); // the record's values, or "" for no record
        QTest::newRow("MaSStory without tags 6-11")
            << "MaSStory" << hex("0001160178200536034a4b4c4005500a")
            << R"({"eType":"5","sLogo":null,"sPic":null,"strAnnouncer":"JKL","strBeatPoint":"","strName":"x","strPlayData":"","uID":1,"uSeconds":5,"uStamp":10,"vecRes":null,"vecTipAudio":null})";
        QTest::newRow("SInstrument with a tag-3 field fails") << "SInstrument" << hex("0c16002c3c4c5c") << "";
        QTest::newRow("SGetCustomGuideInfoResp without tag 2 fails") << "SGetCustomGuideInfoResp" << hex("0c1c") << "";
        // The empty list at tag 2 reads as [] and the missing tag 3 as null; the two states must
        // stay distinct.
        QTest::newRow("SGetCustomGuideInfoResp without tag 3 has no albums")
            << "SGetCustomGuideInfoResp" << hex("0c1c290c") << R"({"uStamp":0,"uTotal":0,"vecGuideInfo":[],"vecSGuideAlbum":null})";
        // The search for tag 1 stops at the higher tag 5, so the value 5 that comes after it is
        // not picked up and stays 0 in the result.
        QTest::newRow("a known field after an unknown one reads as absent")
            << "SRComm" << hex("0c5c1005") << R"({"lUser":"0","uDevice":0,"uLC":0})";
        QTest::newRow("a required field after an unknown one fails") << "MaSRFile" << hex("06005c10052005") << "";
        QTest::newRow("a required field of the wrong type fails") << "MaSPFile" << hex("0c1c") << "";
        // 04 is a float at tag 0. Even a float of 0 is not converted for an integer field.
        QTest::newRow("a real number in an integer field fails") << "SRComm" << hex("0400000000") << "";
        QTest::newRow("text that is not UTF-8 in a required field fails") << "MaSPFile" << hex("0601ff1c") << "";
        QTest::newRow("no bytes give no record") << "SOSItem" << QByteArray() << "";
        // The extra fields sit inside sComm at tags 13 to 16: a record, a list, a map and bytes.
        // The reader has to know the extent of each to reach the closing 0b, after which the outer
        // record must still end properly.
        QTest::newRow("a nested record's unknown trailing fields are skipped")
            << "SGetCGStorysReq"
            << hex("00051a") + hex(freshSComm) + hex("da0c0be900010cf80f000106016b1cfd100000" "02abcd0b")
            << R"({"sComm":{"ePic":"0","lUser":"0","needMoney":false,"strTicket":"","uAgeplanID":99,"uBirthday":0,"uCount":0,"uDevice":0,"uDistrict":0,"uGender":0,"uLC":0,"uLastID":0,"uStamp":0},"uGuideID":5})";
    }
    void recordsByFieldOrder()
    {
        QFETCH(QString, className);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        // A failed QVERIFY or QCOMPARE in here returns from the lambda only; the failure is
        // already recorded, and the check of known below still runs.
        const bool known = withStoryRecordClass(className, [&]<typename Record>() {
            const JceResult<Record> record = JceObject::fromData<Record>(bytes);
            if (expected.isEmpty()) {
                // The message is guarded because a failed result holds no record to describe.
                QVERIFY2(!record.ok(), qPrintable(record.ok() ? record->description() : QString()));
                QVERIFY(!record.error.isEmpty());
                return;
            }
            QVERIFY2(record.ok(), qPrintable(record.error));
            // Compared as exact text, which works because QJsonObject keeps its keys sorted.
            QCOMPARE(QString::fromUtf8(QJsonDocument(record->toJson()).toJson(QJsonDocument::Compact)), expected);
        });
        QVERIFY(known);
    }

    void repliesByName()
    {
        SGetCGtorysResp reply;
        reply.uStamp = 7;
        UniPacket sent;
        QVERIFY(sent.putObjectAttrValue(QStringLiteral("rsp"), reply));
        const JceResult<UniPacket> received = JceObject::fromData<UniPacket>(*sent.toData());
        QVERIFY2(received.ok(), qPrintable(received.error));
        // The lookup goes by the exact attribute name: the record was put as "rsp", so "resp"
        // finds nothing.
        QVERIFY(!received->getObjectAttrForClass<SGetCGtorysResp>(QStringLiteral("resp")));
        QCOMPARE(received->getObjectAttrForClass<SGetCGtorysResp>(QStringLiteral("rsp"))->uStamp, 7u);
        // A record attribute is stored as a nested record at tag 0, so its bytes begin with the
        // opening head 0a.
        QCOMPARE(received->attributes().attrValueWithNameAndType(QStringLiteral("rsp"), {}).value().left(1), hex("0a"));
        QCOMPARE(received->attributes().jce_uniAttributes().value(QStringLiteral("rsp")).firstKey(), QStringLiteral("KP.SGetCGtorysResp"));
        // No attribute of empty name is the return code 0; a -1 sent as one byte reads as -1.
        QCOMPARE(received->attributes().intValueWithNameInAttributes(QString()), 0);
        UniPacket failed;
        failed.mutableAttributes().setAttrValueWithNameAndType(hex("00ff"), QString(), QStringLiteral("int32"));
        QCOMPARE(JceObject::fromData<UniPacket>(*failed.toData())->attributes().intValueWithNameInAttributes(QString()), -1);
    }

    void severalTypesUnderOneNameGiveTheLastInTypeOrder()
    {
        UniAttribute attributes;
        // The inner map is ordered by type name, so "short" comes after "int32" and its value 1
        // wins, even when "int32" is the type asked for.
        attributes.setJce_uniAttributes({{QStringLiteral("code"), {{QStringLiteral("short"), hex("0001")}, {QStringLiteral("int32"), hex("0002")}}}});
        QCOMPARE(attributes.attrValueWithNameAndType(QStringLiteral("code"), QStringLiteral("int32")).value(), hex("0001"));
        QCOMPARE(attributes.intValueWithNameInAttributes(QStringLiteral("code")), 1);
    }

    void descriptionsShowTheCursorAndTheHeader()
    {
        const QByteArray bytes = hex("0c1c");
        JceInputStream stream = JceInputStream::streamWithData(bytes);
        // Consumes the first head byte, which puts the cursor between 0c and 1c.
        stream.readHead();
        QCOMPARE(stream.description(), QStringLiteral("0c ^cursor 1c"));
        UniPacket packet;
        packet.setSFuncName(QStringLiteral("getCGStoryList"));
        const QString text = packet.description();
        QVERIFY(text.startsWith(QStringLiteral("--------------- UniPacket ---------------\nversion: 2\n")));
        QVERIFY(text.contains(QStringLiteral("func-name: getCGStoryList\n")));
    }

    void aSecondPutUnderOneNameReplacesTheFirst()
    {
        UniPacket packet;
        SOSItem first;
        first.uEventID = 1;
        SOSItem second;
        second.uEventID = 2;
        packet.putObjectAttrValue(QStringLiteral("req"), first);
        packet.putObjectAttrValue(QStringLiteral("req"), second);
        // The outer map is keyed by name, so the second put must leave one entry and not add
        // another.
        QCOMPARE(packet.attributes().jce_uniAttributes().size(), 1);
        QCOMPARE(packet.getObjectAttrForClass<SOSItem>(QStringLiteral("req"))->uEventID, 2u);
    }

    void aLengthPrefixOneTooLargeGivesNoPacket()
    {
        QByteArray bytes = *UniPacket().toData();
        // Byte 3 is the lowest byte of the big-endian prefix. It goes from 28 to 29 while the data
        // stays 28 bytes long, and the error names the condition that failed.
        bytes[3] = char(bytes[3] + 1);
        const JceResult<UniPacket> packet = JceObject::fromData<UniPacket>(bytes);
        QVERIFY(!packet.ok());
        QCOMPARE(packet.error, QStringLiteral("stream.streamSize == size"));
    }

    // V introduces a list's element, O a class name and M a map, whose two digits give the length
    // of the key's descriptor: in M07Ostring the 07 counts "Ostring". Lists and maps both come out
    // as pairs, a list with "(none)" as its key.
    void descriptors_data()
    {
        QTest::addColumn<QString>("descriptor");
        QTest::addColumn<QString>("described"); // kind name, or "" for a failure
        QTest::addColumn<bool>("isPair");
        QTest::newRow("a list of MaSRFile") << "VOMaSRFile" << "<(none), MaSRFile>" << true;
        QTest::newRow("the record class itself") << "OMaSRFile" << "MaSRFile" << false;
        QTest::newRow("the attribute map") << "M07OstringM07OstringObytes" << "<string, <string, bytes>>" << true;
        QTest::newRow("a class not registered") << "ONoSuchRecord" << "" << false;
        QTest::newRow("another first letter") << "XOMaSRFile" << "" << false;
        QTest::newRow("a key length beyond the text") << "M99Ostring" << "" << false;
        QTest::newRow("128 characters") << "V" + QString(127, u'V') << "" << false;
    }
    void descriptors()
    {
        QFETCH(QString, descriptor);
        QFETCH(QString, described);
        QFETCH(bool, isPair);
        // Class names in a descriptor are looked up in the registry, so this has to come before
        // the analysis; an unregistered name fails.
        JceClassRegistry::registerClass<MaSRFile>();
        const JceResult<JceDescription> result = JcePair::analyzeExtStr(descriptor);
        QCOMPARE(result.ok(), !described.isEmpty());
        // A failed result has no description to look into.
        if (!result.ok())
            return;
        QCOMPARE(result->kindName(), described);
        QCOMPARE(result->kind == JceDescription::Pair, isPair);
        // pairFromExtStr accepts only pairs, so the plain class descriptor parses above and is
        // still refused here.
        QCOMPARE(JcePair::pairFromExtStr(descriptor).ok(), isPair);
        if (descriptor == u"OMaSRFile")
            QCOMPARE(result->className, QStringLiteral("MaSRFile"));
    }

    void archivesAsTheRecordsBytes()
    {
        MaSStory story;
        story.uID = 42;
        story.strName = QStringLiteral("小兔子乖乖");
        // One default element makes the archive cover a nested list of records too.
        story.vecRes = QList<MaSRFile>{MaSRFile()};
        QByteArray archive;
        {
            // The inner scope ends the writing stream before the archive is read.
            QDataStream coder(&archive, QIODevice::WriteOnly);
            story.encodeWithCoder(coder);
        }
        QDataStream reader(archive);
        const JceResult<MaSStory> restored = JceObject::initWithCoder<MaSStory>(reader);
        QVERIFY2(restored.ok(), qPrintable(restored.error));
        QCOMPARE(restored->toJson(), story.toJson());
        // A broken archive of one byte must be reported as a failure and not give a default story.
        QDataStream nothing(QByteArray("\xff"));
        QVERIFY(!JceObject::initWithCoder<MaSStory>(nothing).ok());
    }

    void fieldTablesFollowTheDeclarations()
    {
        // The reference outlives the temporary record, so the table must not be stored inside the
        // instance.
        const JceFieldTable &rows = SInstrument().jcePropsDescription();
        QList<qint64> tags;
        for (const JceFieldRow &row : rows)
            tags << row.info.tag;
        // The tags jump from 2 to 4, so the table's positions are not its tags; rows have to be
        // found by info.tag.
        QCOMPARE(tags, (QList<qint64>{0, 1, 2, 4, 5, 6, 7, 8}));
        const JcePropertyInfo &res = MaSStory().jcePropsDescription().at(9).info;
        QCOMPARE(res.name, QStringLiteral("jce_vecRes"));
        QVERIFY(!res.flag);
        QCOMPARE(res.ext->description(), QStringLiteral("<(none), MaSRFile>"));
        QVERIFY(SComm().description().contains(QStringLiteral("\tjce_uAgeplanID: 99\n")));
        QCOMPARE(SComm::staticJceType(), QStringLiteral("KP.SComm"));
        QCOMPARE(SGetCGtorysResp().jceType(), QStringLiteral("KP.SGetCGtorysResp"));
        // The plain helper maps nothing: a name gives the smallest qint64 and a number gives a
        // null string.
        QCOMPARE(JceEnumHelper().stoe(QStringLiteral("any")), std::numeric_limits<qint64>::min());
        QVERIFY(JceEnumHelper().etos(3).isNull());
    }
};

QZ_TEST_REGISTER(TestJceGolden)
#include "tst_jcegolden.moc"
