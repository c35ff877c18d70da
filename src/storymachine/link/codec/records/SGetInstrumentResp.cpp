/*
 * Describes the reply under tags 0 to 2; uTotal and vecInstruments are flagged false. The string
 * "VOSInstrument" ends in the class name of the list's elements.
 */
#include "SGetInstrumentResp.h"

#include "JceWire.h"

const JceFieldTable &SGetInstrumentResp::jcePropsDescription() const
{
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<SGetInstrumentResp>();
        return JceFieldTable{
            jceField<&SGetInstrumentResp::uStamp>(0, true, "uStamp"),
            jceField<&SGetInstrumentResp::uTotal>(1, false, "uTotal"),
            jceField<&SGetInstrumentResp::vecInstruments>(2, false, "vecInstruments", "VOSInstrument"),
        };
    });
    return table;
}
