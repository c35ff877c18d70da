/*
 * Describes SRFile's address, size and version members, numbered 0 to 2, to the codec and
 * registers the class in the same builder.
 */
#include "SRFile.h"

#include "JceWire.h"

const JceFieldTable &SRFile::jcePropsDescription() const
{
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<SRFile>();
        return JceFieldTable{
            jceField<&SRFile::strUrl>(0, true, "strUrl"),
            jceField<&SRFile::uSize>(1, true, "uSize"),
            jceField<&SRFile::uVer>(2, true, "uVer"),
        };
    });
    return table;
}
