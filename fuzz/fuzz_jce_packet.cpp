// A story-cloud reply packet as the story service reads it: the packet, its return code and its
// reply record by name, then written back out.

#include "StoryRecords.h"
#include "UniPacket.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const JceResult<UniPacket> packet = JceObject::fromData<UniPacket>(bytes);
    if (!packet.ok())
        return 0;
    const UniAttribute &attributes = packet->attributes();
    attributes.intValueWithNameInAttributes(QString());
    attributes.stringWithNameInAttributes(QStringLiteral("resp"));
    attributes.numberWithNameInAttributes(QStringLiteral("resp"));
    packet->getObjectAttrForClass<SGetCustomGuideInfoResp>(QStringLiteral("resp"));
    packet->getObjectAttrForClass<SGetCGtorysResp>(QStringLiteral("resp"));
    packet->getObjectAttrForClass<SSingleMachineStoryResponse>(QStringLiteral("rsp"));
    packet->description();
    if (!packet->toData().ok())
        __builtin_trap(); // a packet that was read can be written
    return 0;
}
