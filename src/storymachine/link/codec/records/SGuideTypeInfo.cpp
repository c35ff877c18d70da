/*
 * Describes a guide type as a number under tag 0 and a text under tag 1, both flagged true.
 */
#include "SGuideTypeInfo.h"

#include "JceWire.h"

const JceFieldTable &SGuideTypeInfo::jcePropsDescription() const
{
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<SGuideTypeInfo>();
        return JceFieldTable{
            jceField<&SGuideTypeInfo::uID>(0, true, "uID"),
            jceField<&SGuideTypeInfo::strTypeText>(1, true, "strTypeText"),
        };
    });
    return table;
}
