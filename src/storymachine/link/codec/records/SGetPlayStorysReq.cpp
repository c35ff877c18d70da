/*
 * Gives the play list request its one row, the nested SComm under tag 0, which is flagged true.
 */
#include "SGetPlayStorysReq.h"

#include "JceWire.h"

const JceFieldTable &SGetPlayStorysReq::jcePropsDescription() const
{
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<SGetPlayStorysReq>();
        return JceFieldTable{
            jceField<&SGetPlayStorysReq::sComm>(0, true, "sComm"),
        };
    });
    return table;
}
