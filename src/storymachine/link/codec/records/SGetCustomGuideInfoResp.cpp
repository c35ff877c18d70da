#include "SGetCustomGuideInfoResp.h"

#include "JceWire.h"

const JceFieldTable &SGetCustomGuideInfoResp::jcePropsDescription() const
{
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<SGetCustomGuideInfoResp>();
        return JceFieldTable{
            jceField<&SGetCustomGuideInfoResp::uStamp>(0, true, "uStamp"),
            jceField<&SGetCustomGuideInfoResp::uTotal>(1, true, "uTotal"),
            jceField<&SGetCustomGuideInfoResp::vecGuideInfo>(2, true, "vecGuideInfo", "VOSGuideTypeInfo"),
            jceField<&SGetCustomGuideInfoResp::vecSGuideAlbum>(3, false, "vecSGuideAlbum", "VOSGuideAlbum"),
        };
    });
    return table;
}
