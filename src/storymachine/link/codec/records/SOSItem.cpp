/*
 * Describes one report entry in three rows, all flagged false, so unlike the other records here it
 * has no row flagged true.
 */
#include "SOSItem.h"

#include "JceWire.h"

const JceFieldTable &SOSItem::jcePropsDescription() const
{
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<SOSItem>();
        return JceFieldTable{
            jceField<&SOSItem::uEventID>(0, false, "uEventID"),
            jceField<&SOSItem::uStamp>(1, false, "uStamp"),
            jceField<&SOSItem::sValue>(2, false, "sValue"),
        };
    });
    return table;
}
