/*
 * Describes SRComm's three members, numbered 0 to 2, to the codec.
 */
#include "SRComm.h"

#include "JceWire.h"

const JceFieldTable &SRComm::jcePropsDescription() const
{
    // Registration sits in the table's builder, so the two go together.
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<SRComm>();
        return JceFieldTable{
            jceField<&SRComm::uLC>(0, true, "uLC"),
            jceField<&SRComm::uDevice>(1, false, "uDevice"),
            jceField<&SRComm::lUser>(2, false, "lUser"),
        };
    });
    return table;
}
