/*
 * Describes SPage's four members, numbered 0 to 3, to the codec.
 */
#include "SPage.h"

#include "JceWire.h"

const JceFieldTable &SPage::jcePropsDescription() const
{
    // The static reference is bound on the first call only; later calls return the same table.
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<SPage>();
        return JceFieldTable{
            jceField<&SPage::uStamp>(0, true, "uStamp"),
            jceField<&SPage::uLastID>(1, true, "uLastID"),
            jceField<&SPage::uCount>(2, true, "uCount"),
            jceField<&SPage::bASC>(3, true, "bASC"),
        };
    });
    return table;
}
