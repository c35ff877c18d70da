/*
 * Describes the sleep story request, which has the header as its one row and no parameters
 * besides.
 */
#include "SGetSleepStoryReq.h"

#include "JceWire.h"

const JceFieldTable &SGetSleepStoryReq::jcePropsDescription() const
{
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<SGetSleepStoryReq>();
        return JceFieldTable{
            jceField<&SGetSleepStoryReq::sComm>(0, true, "sComm"),
        };
    });
    return table;
}
