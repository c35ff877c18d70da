/*
 * Describes the guide list reply and replaces the table-driven read for one row, the albums, so
 * that their number can be capped.
 */
#include "SGetCustomGuideInfoResp.h"

#include "JceWire.h"

const JceFieldTable &SGetCustomGuideInfoResp::jcePropsDescription() const
{
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<SGetCustomGuideInfoResp>();
        return JceFieldTable{
            jceField<&SGetCustomGuideInfoResp::uStamp>(0, true, "uStamp"),
            jceField<&SGetCustomGuideInfoResp::uTotal>(1, true, "uTotal"),
            jceField<&SGetCustomGuideInfoResp::vecGuideInfo>(2, true, "vecGuideInfo", "VOSGuideTypeInfo"),
            jceField<&SGetCustomGuideInfoResp::vecSGuideAlbum>(kAlbumsTag, false, "vecSGuideAlbum", "VOSGuideAlbum"),
        };
    });
    return table;
}

// Rows are read in table order: tags 0, 1 and 2 go through their own row reader, and tag 3 through
// readArray with a limit of 100.
void SGetCustomGuideInfoResp::unpack(JceInputStream &stream)
{
    for (const JceFieldRow &row : jcePropsDescription()) {
        // The table row uses the same constant; if the two numbers differed, the albums would be
        // read without the limit.
        if (row.info.tag == kAlbumsTag)
            vecSGuideAlbum = stream.readArray<SGuideAlbum>(kAlbumsTag, row.info.flag, kAlbumsRead);
        else
            row.unpack(*this, stream, row.info);
    }
}
