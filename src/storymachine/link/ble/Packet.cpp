/*
 * Puts the fixed six-byte header before a command; a message without bytes yields the bare header.
 */
#include "Packet.h"

#include "BaseProtocol.h"
#include "ParserUtil.h"

QByteArray Packet::packet(const BaseProtocol &message)
{
    QByteArray frame(ParserUtil::kMagic, 4);
    frame.append('\0');
    frame.append('\1');
    frame.append(message.getData());
    return frame;
}
