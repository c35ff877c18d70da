/*
 * Declares the wire layout of MaSStory, with nested records and lists alongside plain fields, and
 * registers the class as the table is built.
 */
#include "MaSStory.h"

#include "JceWire.h"

// Tags 0 to 5 are required and 6 to 11 optional. The two lists carry an extra type string naming
// MaSRFile, so renaming that class means changing these strings too.
const JceFieldTable &MaSStory::jcePropsDescription() const
{
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<MaSStory>();
        return JceFieldTable{
            jceField<&MaSStory::uID>(0, true, "uID"),
            jceField<&MaSStory::strName>(1, true, "strName"),
            jceField<&MaSStory::eType>(2, true, "eType"),
            jceField<&MaSStory::strAnnouncer>(3, true, "strAnnouncer"),
            jceField<&MaSStory::uSeconds>(4, true, "uSeconds"),
            jceField<&MaSStory::uStamp>(5, true, "uStamp"),
            jceField<&MaSStory::sLogo>(6, false, "sLogo"),
            jceField<&MaSStory::sPic>(7, false, "sPic"),
            jceField<&MaSStory::vecTipAudio>(8, false, "vecTipAudio", "VOMaSRFile"),
            jceField<&MaSStory::vecRes>(9, false, "vecRes", "VOMaSRFile"),
            jceField<&MaSStory::strBeatPoint>(10, false, "strBeatPoint"),
            jceField<&MaSStory::strPlayData>(11, false, "strPlayData"),
        };
    });
    return table;
}
