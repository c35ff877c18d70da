/*
 * Describes the response's single member, a nested MaSStory with number 0, to the codec and
 * registers the response class.
 */
#include "SSingleMachineStoryResponse.h"

#include "JceWire.h"

const JceFieldTable &SSingleMachineStoryResponse::jcePropsDescription() const
{
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<SSingleMachineStoryResponse>();
        return JceFieldTable{
            jceField<&SSingleMachineStoryResponse::stStory>(0, true, "stStory"),
        };
    });
    return table;
}
