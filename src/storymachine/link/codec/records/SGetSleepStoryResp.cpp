/*
 * Describes the sleep story reply under tags 0 to 2. The member pointers are template arguments,
 * so renaming a member without changing its row stops this table from compiling.
 */
#include "SGetSleepStoryResp.h"

#include "JceWire.h"

const JceFieldTable &SGetSleepStoryResp::jcePropsDescription() const
{
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<SGetSleepStoryResp>();
        return JceFieldTable{
            jceField<&SGetSleepStoryResp::uStamp>(0, true, "uStamp"),
            jceField<&SGetSleepStoryResp::uTotal>(1, false, "uTotal"),
            jceField<&SGetSleepStoryResp::vecStorys>(2, false, "vecStorys", "VOMaSStory"),
        };
    });
    return table;
}
