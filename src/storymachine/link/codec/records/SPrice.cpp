/*
 * Describes SPrice's five members, numbered 0 to 4, to the codec and registers the class along
 * with them.
 */
#include "SPrice.h"

#include "JceWire.h"

const JceFieldTable &SPrice::jcePropsDescription() const
{
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<SPrice>();
        // The flag is false for the last two fields only, so it must move with its field.
        return JceFieldTable{
            jceField<&SPrice::uBalance>(0, true, "uBalance"),
            jceField<&SPrice::uDiscount>(1, true, "uDiscount"),
            jceField<&SPrice::uRealy>(2, true, "uRealy"),
            jceField<&SPrice::uBegin>(3, false, "uBegin"),
            jceField<&SPrice::uEnd>(4, false, "uEnd"),
        };
    });
    return table;
}
