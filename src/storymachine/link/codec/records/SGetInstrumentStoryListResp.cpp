/*
 * Lists three rows for an instrument's story reply, of which only uStamp is flagged true.
 */
#include "SGetInstrumentStoryListResp.h"

#include "JceWire.h"

const JceFieldTable &SGetInstrumentStoryListResp::jcePropsDescription() const
{
    // C++ initialises this static once, even when several threads make the first call.
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<SGetInstrumentStoryListResp>();
        return JceFieldTable{
            jceField<&SGetInstrumentStoryListResp::uStamp>(0, true, "uStamp"),
            jceField<&SGetInstrumentStoryListResp::uTotal>(1, false, "uTotal"),
            jceField<&SGetInstrumentStoryListResp::vecStorys>(2, false, "vecStorys", "VOMaSStory"),
        };
    });
    return table;
}
