// A story server's reply as the channel and the services read it: decrypted, inflated within its
// cap, then decoded as a packet with its code and reply records; also the raw bytes inflated and
// decoded, so that the fuzzer reaches the inflater and the decoder without a valid cipher text.

#include "KPCrypt.h"
#include "KPGzip.h"
#include "StoryRecords.h"
#include "UniPacket.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace {
const QByteArray kKey = QByteArrayLiteral("FuzzStoryKey0123");

void decode(const QByteArray &bytes)
{
    const JceResult<UniPacket> packet = JceObject::fromData<UniPacket>(bytes);
    if (!packet.ok())
        return;
    const UniAttribute &attributes = packet->attributes();
    attributes.intValueWithNameInAttributes(QString());
    attributes.numberWithNameInAttributes(QStringLiteral("resp"));
    attributes.stringWithNameInAttributes(QStringLiteral("resp"));
    packet->getObjectAttrForClass<SGetCustomGuideInfoResp>(QStringLiteral("resp"));
    packet->getObjectAttrForClass<SGetCGtorysResp>(QStringLiteral("resp"));
    packet->getObjectAttrForClass<SSingleMachineStoryResponse>(QStringLiteral("rsp"));
}

void inflateAndDecode(const QByteArray &bytes)
{
    const std::optional<QByteArray> inflated = KPGzip::inflate(bytes);
    if (inflated && inflated->size() > KPGzip::kMaxInflatedBytes)
        __builtin_trap(); // the cap holds
    decode(inflated ? *inflated : bytes);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<QByteArray> plain = KPCrypt::decrypt(bytes, kKey)) {
        if (plain->size() > bytes.size())
            __builtin_trap(); // a plain text is never longer than its cipher text
        inflateAndDecode(*plain);
    }
    inflateAndDecode(bytes);
    return 0;
}
