/*
 * Describes one album under tags 0 to 8, without gaps. The first five rows are flagged true; the
 * pictures, the intro text and uColor are flagged false.
 */
#include "SGuideAlbum.h"

#include "JceWire.h"

const JceFieldTable &SGuideAlbum::jcePropsDescription() const
{
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<SGuideAlbum>();
        // A name doesn't fix its tag: uStoryCount has tag 3 here and tag 4 in SInstrument.
        return JceFieldTable{
            jceField<&SGuideAlbum::uID>(0, true, "uID"),
            jceField<&SGuideAlbum::strName>(1, true, "strName"),
            jceField<&SGuideAlbum::eGuideType>(2, true, "eGuideType"),
            jceField<&SGuideAlbum::uStoryCount>(3, true, "uStoryCount"),
            jceField<&SGuideAlbum::uStamp>(4, true, "uStamp"),
            jceField<&SGuideAlbum::sLogo>(5, false, "sLogo"),
            jceField<&SGuideAlbum::sPic>(6, false, "sPic"),
            jceField<&SGuideAlbum::strIntro>(7, false, "strIntro"),
            jceField<&SGuideAlbum::uColor>(8, false, "uColor"),
        };
    });
    return table;
}
