/*
 * Describes the report as a nested header flagged true and an item list flagged false, under tags
 * 0 and 1.
 */
#include "SOS.h"

#include "JceWire.h"

const JceFieldTable &SOS::jcePropsDescription() const
{
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<SOS>();
        return JceFieldTable{
            jceField<&SOS::sComm>(0, true, "sComm"),
            jceField<&SOS::vData>(1, false, "vData", "VOSOSItem"),
        };
    });
    return table;
}
