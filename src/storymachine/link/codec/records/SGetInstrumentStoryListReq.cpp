/*
 * Places uInstrumentID under tag 0 and the header under tag 1. Requests that hold a header alone
 * put it under tag 0 instead.
 */
#include "SGetInstrumentStoryListReq.h"

#include "JceWire.h"

const JceFieldTable &SGetInstrumentStoryListReq::jcePropsDescription() const
{
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<SGetInstrumentStoryListReq>();
        return JceFieldTable{
            jceField<&SGetInstrumentStoryListReq::uInstrumentID>(0, true, "uInstrumentID"),
            jceField<&SGetInstrumentStoryListReq::sComm>(1, true, "sComm"),
        };
    });
    return table;
}
