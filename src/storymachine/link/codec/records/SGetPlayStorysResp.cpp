/*
 * Describes the play list reply: a stamp flagged true, then a total and a story list flagged
 * false. Tags and flags match those of the sleep story reply.
 */
#include "SGetPlayStorysResp.h"

#include "JceWire.h"

const JceFieldTable &SGetPlayStorysResp::jcePropsDescription() const
{
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<SGetPlayStorysResp>();
        return JceFieldTable{
            jceField<&SGetPlayStorysResp::uStamp>(0, true, "uStamp"),
            jceField<&SGetPlayStorysResp::uTotal>(1, false, "uTotal"),
            jceField<&SGetPlayStorysResp::vecStorys>(2, false, "vecStorys", "VOMaSStory"),
        };
    });
    return table;
}
