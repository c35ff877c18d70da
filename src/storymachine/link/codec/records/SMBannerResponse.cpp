/*
 * Describes the stamp and the banner list, both flagged true, unlike the story and instrument
 * replies, whose lists are flagged false.
 */
#include "SMBannerResponse.h"

#include "JceWire.h"

const JceFieldTable &SMBannerResponse::jcePropsDescription() const
{
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<SMBannerResponse>();
        return JceFieldTable{
            jceField<&SMBannerResponse::uStamp>(0, true, "uStamp"),
            jceField<&SMBannerResponse::vRes>(1, true, "vRes", "VOSMBannerResource"),
        };
    });
    return table;
}
