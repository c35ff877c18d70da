/*
 * Describes the banner request with its SComm1 header under tag 0 and the screen size under tags 1
 * and 2, height before width. All three are flagged true.
 */
#include "SMBannerRequest.h"

#include "JceWire.h"

const JceFieldTable &SMBannerRequest::jcePropsDescription() const
{
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<SMBannerRequest>();
        return JceFieldTable{
            jceField<&SMBannerRequest::sComm>(0, true, "sComm"),
            jceField<&SMBannerRequest::uScreen_height>(1, true, "uScreen_height"),
            jceField<&SMBannerRequest::uScreen_width>(2, true, "uScreen_width"),
        };
    });
    return table;
}
