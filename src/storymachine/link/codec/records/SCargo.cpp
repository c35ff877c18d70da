/*
 * Declares the wire layout of SCargo, including a nested price record, and registers the class as
 * the table is built.
 */
#include "SCargo.h"

#include "JceWire.h"

// Tags 0 to 5 are required; only the three flags at 6 to 8 are optional. Their defaults are set in
// the class, not in this table.
const JceFieldTable &SCargo::jcePropsDescription() const
{
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<SCargo>();
        return JceFieldTable{
            jceField<&SCargo::uID>(0, true, "uID"),
            jceField<&SCargo::strPage>(1, true, "strPage"),
            jceField<&SCargo::eClassify>(2, true, "eClassify"),
            jceField<&SCargo::uSubID>(3, true, "uSubID"),
            jceField<&SCargo::sPrice>(4, true, "sPrice"),
            jceField<&SCargo::uCount>(5, true, "uCount"),
            jceField<&SCargo::bEnableShare>(6, false, "bEnableShare"),
            jceField<&SCargo::bEnablePresent>(7, false, "bEnablePresent"),
            jceField<&SCargo::bEnableTicket>(8, false, "bEnableTicket"),
        };
    });
    return table;
}
