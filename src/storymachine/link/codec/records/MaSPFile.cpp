/*
 * Declares the wire layout of MaSPFile: two required fields, with the class registered as its
 * table is built.
 */
#include "MaSPFile.h"

#include "JceWire.h"

const JceFieldTable &MaSPFile::jcePropsDescription() const
{
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<MaSPFile>();
        return JceFieldTable{
            jceField<&MaSPFile::strUrl>(0, true, "strUrl"),
            jceField<&MaSPFile::uVer>(1, true, "uVer"),
        };
    });
    return table;
}
