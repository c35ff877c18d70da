// The one payload split and the readings every decoder builds on: the fixed fields cut at "&",
// the JSON of the rest, and the loose numbers and switches of each field.

#include "FuzzWorld.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketObject.h"

#include <QStringDecoder>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzWorld *world = new FuzzWorld;
    Q_UNUSED(world);
    if (size == 0)
        return 0;
    const int fieldCount = 1 + data[0] % 8;
    const QByteArray bytes = FuzzWorld::bytes(data + 1, size - 1);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    const QStringList fields = QZ_SocketObject::splitPayload(text, fieldCount);
    for (const QString &field : fields) {
        QZ_SocketCommandSupport::integerValue(field);
        QZ_SocketCommandSupport::intValue(field);
        QZ_SocketCommandSupport::boolValue(field);
    }
    const QVariant json = QZ_SocketCommandSupport::decodeJson(fields.constLast());
    for (const QVariant &value : json.toList() + json.toMap().values()) {
        QZ_SocketCommandSupport::integerValue(value);
        QZ_SocketCommandSupport::boolValue(value);
    }
    QZ_SocketObject::splitPayload(bytes, fieldCount);
    return 0;
}
