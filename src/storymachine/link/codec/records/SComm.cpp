/*
 * Ties the members of SComm to field tags 0 to 12, giving each row a flag and a name. The rows
 * come from one table for the class, so they hold no values of a single object.
 */
#include "SComm.h"

#include "JceWire.h"

const JceFieldTable &SComm::jcePropsDescription() const
{
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        // Runs while the table is being built, so this code registers nothing until a description
        // is first asked for.
        JceClassRegistry::registerClass<SComm>();
        return JceFieldTable{
            jceField<&SComm::uLC>(0, true, "uLC"),
            jceField<&SComm::uDevice>(1, true, "uDevice"),
            jceField<&SComm::uStamp>(2, false, "uStamp"),
            jceField<&SComm::uAgeplanID>(3, false, "uAgeplanID"),
            jceField<&SComm::uLastID>(4, false, "uLastID"),
            jceField<&SComm::uCount>(5, false, "uCount"),
            jceField<&SComm::ePic>(6, false, "ePic"),
            jceField<&SComm::lUser>(7, false, "lUser"),
            jceField<&SComm::strTicket>(8, false, "strTicket"),
            jceField<&SComm::uDistrict>(9, false, "uDistrict"),
            jceField<&SComm::uBirthday>(10, false, "uBirthday"),
            jceField<&SComm::uGender>(11, false, "uGender"),
            jceField<&SComm::needMoney>(12, false, "needMoney"),
        };
    });
    return table;
}
