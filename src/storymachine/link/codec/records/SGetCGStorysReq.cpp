/*
 * Maps uGuideID to tag 0 and the nested sComm to tag 1, both flagged true, in a table built once
 * and then reused.
 */
#include "SGetCGStorysReq.h"

#include "JceWire.h"

const JceFieldTable &SGetCGStorysReq::jcePropsDescription() const
{
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<SGetCGStorysReq>();
        return JceFieldTable{
            jceField<&SGetCGStorysReq::uGuideID>(0, true, "uGuideID"),
            jceField<&SGetCGStorysReq::sComm>(1, true, "sComm"),
        };
    });
    return table;
}
