/*
 * Describes one banner under tags 0 to 8, all flagged true, including the text rows that may hold
 * an empty string.
 */
#include "SMBannerResource.h"

#include "JceWire.h"

// Doesn't read this object's members, so the result is the same for a fresh and a filled banner.
const JceFieldTable &SMBannerResource::jcePropsDescription() const
{
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<SMBannerResource>();
        return JceFieldTable{
            jceField<&SMBannerResource::lID>(0, true, "lID"),
            jceField<&SMBannerResource::uType>(1, true, "uType"),
            jceField<&SMBannerResource::sImgUrl>(2, true, "sImgUrl"),
            jceField<&SMBannerResource::sDescMsg>(3, true, "sDescMsg"),
            jceField<&SMBannerResource::sDownloadUrl>(4, true, "sDownloadUrl"),
            jceField<&SMBannerResource::sRunUrl>(5, true, "sRunUrl"),
            jceField<&SMBannerResource::uShowTimes>(6, true, "uShowTimes"),
            jceField<&SMBannerResource::uStartTime>(7, true, "uStartTime"),
            jceField<&SMBannerResource::uEndTime>(8, true, "uEndTime"),
        };
    });
    return table;
}
