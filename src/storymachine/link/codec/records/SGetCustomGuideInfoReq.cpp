/*
 * Describes a request whose single row is the nested SComm under tag 0; it has no parameters of
 * its own.
 */
#include "SGetCustomGuideInfoReq.h"

#include "JceWire.h"

const JceFieldTable &SGetCustomGuideInfoReq::jcePropsDescription() const
{
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<SGetCustomGuideInfoReq>();
        return JceFieldTable{
            jceField<&SGetCustomGuideInfoReq::sComm>(0, true, "sComm"),
        };
    });
    return table;
}
