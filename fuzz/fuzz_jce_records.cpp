// Each reply record of the story cloud, the first byte picking the class: what is read writes back
// and reads again to the same values.

#include "StoryRecords.h"

#include <cstdint>

namespace {
template <typename Record>
void readBack(const QByteArray &bytes)
{
    const JceResult<Record> record = JceObject::fromData<Record>(bytes);
    if (!record.ok())
        return;
    const JceResult<QByteArray> written = record->toData();
    if (!written.ok())
        __builtin_trap();
    const JceResult<Record> again = JceObject::fromData<Record>(*written);
    if (!again.ok() || again->toJson() != record->toJson())
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 8) {
    case 0: readBack<SGetCustomGuideInfoResp>(bytes); break;
    case 1: readBack<SGetCGtorysResp>(bytes); break;
    case 2: readBack<SSingleMachineStoryResponse>(bytes); break;
    case 3: readBack<SMBannerResponse>(bytes); break;
    case 4: readBack<SGetInstrumentResp>(bytes); break;
    case 5: readBack<SGetInstrumentStoryListResp>(bytes); break;
    case 6: readBack<SGetPlayStorysResp>(bytes); break;
    case 7: readBack<SGetSleepStoryResp>(bytes); break;
    }
    return 0;
}
