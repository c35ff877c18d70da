/*
 * Builds the body of a WUP call: the record from getJceObj, if there is one, goes in under "req"
 * beside the servant and function names, and a failed encoding gives an empty array.
 */
#include "BTWupBaseService.h"

#include "UniPacket.h"

BTWupBaseService::BTWupBaseService(QObject *parent) : BTBaseService(parent)
{
    setProtocolType(WupPacket);
}

QByteArray BTWupBaseService::getPostData() const
{
    UniPacket packet = UniPacket::packet();
    const std::unique_ptr<JceObject> request = getJceObj();
    if (request && !packet.putObjectAttrValue(QStringLiteral("req"), *request))
        return {};
    packet.setSServantName(servantName());
    packet.setSFuncName(wupFunction());
    const JceResult<QByteArray> data = packet.toData();
    return data.ok() ? *data : QByteArray();
}
