/*
 * Describes the SComm1 members under tags 0 to 10, with only the last two flagged false. The
 * numbering is its own: lUser has tag 2 here and 7 in SComm, so rows can't be moved between the
 * two tables unchanged.
 */
#include "SComm1.h"

#include "JceWire.h"

const JceFieldTable &SComm1::jcePropsDescription() const
{
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<SComm1>();
        return JceFieldTable{
            jceField<&SComm1::uLC>(0, true, "uLC"),
            jceField<&SComm1::uDevice>(1, true, "uDevice"),
            jceField<&SComm1::lUser>(2, true, "lUser"),
            jceField<&SComm1::strTicket>(3, true, "strTicket"),
            jceField<&SComm1::uAgeplanID>(4, true, "uAgeplanID"),
            jceField<&SComm1::ePic>(5, true, "ePic"),
            jceField<&SComm1::uDistrict>(6, true, "uDistrict"),
            jceField<&SComm1::uBirthday>(7, true, "uBirthday"),
            jceField<&SComm1::uGender>(8, true, "uGender"),
            jceField<&SComm1::sXinGeToken>(9, false, "sXinGeToken"),
            jceField<&SComm1::uChannel>(10, false, "uChannel"),
        };
    });
    return table;
}
