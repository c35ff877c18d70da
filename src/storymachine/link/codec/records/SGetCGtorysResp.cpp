/*
 * Describes a reply with uStamp flagged true and the total and story list flagged false. Only the
 * list's row carries a fourth argument, "VOMaSStory".
 */
#include "SGetCGtorysResp.h"

#include "JceWire.h"

const JceFieldTable &SGetCGtorysResp::jcePropsDescription() const
{
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<SGetCGtorysResp>();
        return JceFieldTable{
            jceField<&SGetCGtorysResp::uStamp>(0, true, "uStamp"),
            jceField<&SGetCGtorysResp::uTotal>(1, false, "uTotal"),
            jceField<&SGetCGtorysResp::vecStorys>(2, false, "vecStorys", "VOMaSStory"),
        };
    });
    return table;
}
