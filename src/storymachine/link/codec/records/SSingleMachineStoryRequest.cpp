/*
 * Describes the request's story id and its nested SComm, numbered 0 and 1, to the codec, and
 * registers the request class in the same builder.
 */
#include "SSingleMachineStoryRequest.h"

#include "JceWire.h"

const JceFieldTable &SSingleMachineStoryRequest::jcePropsDescription() const
{
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<SSingleMachineStoryRequest>();
        return JceFieldTable{
            jceField<&SSingleMachineStoryRequest::uStoryID>(0, true, "uStoryID"),
            jceField<&SSingleMachineStoryRequest::sComm>(1, true, "sComm"),
        };
    });
    return table;
}
