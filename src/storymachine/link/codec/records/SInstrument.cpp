/*
 * Describes an instrument in eight rows whose tags run from 0 to 8 with 3 left out.
 */
#include "SInstrument.h"

#include "JceWire.h"

const JceFieldTable &SInstrument::jcePropsDescription() const
{
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<SInstrument>();
        // From uStoryCount on, a tag is one higher than the row's zero-based position; closing the
        // gap would renumber the fields on the wire.
        return JceFieldTable{
            jceField<&SInstrument::uID>(0, true, "uID"),
            jceField<&SInstrument::strName>(1, true, "strName"),
            jceField<&SInstrument::eType>(2, true, "eType"),
            jceField<&SInstrument::uStoryCount>(4, true, "uStoryCount"),
            jceField<&SInstrument::uStamp>(5, true, "uStamp"),
            jceField<&SInstrument::sLogo>(6, false, "sLogo"),
            jceField<&SInstrument::sPic>(7, false, "sPic"),
            jceField<&SInstrument::strIntro>(8, false, "strIntro"),
        };
    });
    return table;
}
