/*
 * Puts the attribute map into the header's buffer field when packing and takes it out again when
 * unpacking.
 */
#include "UniPacket.h"

void UniPacket::pack(JceOutputStream &stream) const
{
    // The encoded map is sent instead of the base class's buffer, so bytes given to setSBuffer are
    // not packed.
    packWithBuffer(stream, m_attributes.attributeData());
}

void UniPacket::unpack(JceInputStream &stream)
{
    // The header comes first because it fills sBuffer, which the next step decodes. If that fails,
    // the header fields are already replaced but the attributes are not.
    RequestPacket::unpack(stream);
    JceResult<UniAttribute> attributes = UniAttribute::fromAttributeData(sBuffer());
    if (!attributes.ok())
        throw WupSerializableException(QStringLiteral("the buffer holds no attribute map: %1").arg(attributes.error));
    m_attributes = std::move(*attributes);
}

QString UniPacket::description() const
{
    return QStringLiteral("--------------- UniPacket ---------------\n") + headerLines()
        + QStringLiteral("--------------- Attributes ---------------\n") + m_attributes.description();
}
