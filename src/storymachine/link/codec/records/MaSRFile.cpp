/*
 * Declares the wire layout of MaSRFile: three required fields at tags 0 to 2, with the class
 * registered as its table is built.
 */
#include "MaSRFile.h"

#include "JceWire.h"

const JceFieldTable &MaSRFile::jcePropsDescription() const
{
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<MaSRFile>();
        return JceFieldTable{
            jceField<&MaSRFile::strUrl>(0, true, "strUrl"),
            jceField<&MaSRFile::uSize>(1, true, "uSize"),
            jceField<&MaSRFile::uVer>(2, true, "uVer"),
        };
    });
    return table;
}
