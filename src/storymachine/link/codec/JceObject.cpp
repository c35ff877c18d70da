/*
 * Encodes a record by running its pack over a fresh stream, turning a codec exception into an
 * error result; archiving stores an empty byte string when encoding fails.
 */
#include "JceObject.h"

JceResult<QByteArray> JceObject::toData() const
{
    try {
        JceOutputStream stream;
        pack(stream);
        return JceResult<QByteArray>::of(stream.data());
    } catch (const WupSerializableException &failure) {
        return JceResult<QByteArray>::failure(failure.reason());
    }
}

void JceObject::encodeWithCoder(QDataStream &coder) const
{
    const JceResult<QByteArray> bytes = toData();
    coder << (bytes.ok() ? *bytes : QByteArray());
}
