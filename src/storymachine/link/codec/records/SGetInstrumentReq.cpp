/*
 * Puts the SComm header under tag 0 as the only row of the request, flagged true.
 */
#include "SGetInstrumentReq.h"

#include "JceWire.h"

const JceFieldTable &SGetInstrumentReq::jcePropsDescription() const
{
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<SGetInstrumentReq>();
        return JceFieldTable{
            jceField<&SGetInstrumentReq::sComm>(0, true, "sComm"),
        };
    });
    return table;
}
