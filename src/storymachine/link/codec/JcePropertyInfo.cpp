/*
 * Renders one row of a record's field table as text for people to read. The value type becomes a
 * short name, and the row becomes a braced block that nests the text of its element pair when it
 * has one.
 */
#include "JcePropertyInfo.h"

QString JcePropertyInfo::typeName() const
{
    switch (type) {
    case JceValueType::Bool: return QStringLiteral("bool");
    case JceValueType::Int8: return QStringLiteral("int8");
    case JceValueType::UInt8: return QStringLiteral("uint8");
    case JceValueType::Int16: return QStringLiteral("int16");
    case JceValueType::UInt16: return QStringLiteral("uint16");
    case JceValueType::Int32: return QStringLiteral("int32");
    case JceValueType::UInt32: return QStringLiteral("uint32");
    case JceValueType::Int64: return QStringLiteral("int64");
    case JceValueType::UInt64: return QStringLiteral("uint64");
    case JceValueType::Float: return QStringLiteral("float");
    case JceValueType::Double: return QStringLiteral("double");
    case JceValueType::Text: return QStringLiteral("string");
    case JceValueType::Bytes: return QStringLiteral("bytes");
    case JceValueType::List: return QStringLiteral("list");
    case JceValueType::Map: return QStringLiteral("map");
    // A record goes by its class name, so fields of different record classes can be told apart.
    case JceValueType::Record: return className;
    }
    // Reached only by a value outside the enumeration, since the enumerators all return above.
    return {};
}

QString JcePropertyInfo::description() const
{
    // The three texts go in through one arg call, which fills %3 to %5 in a single pass, so a name
    // that contains %4 is not itself substituted.
    return QStringLiteral("{\n    tag      : %1\n    required : %2\n    name     : %3\n    type     : %4\n    ext      : %5\n}\n")
        .arg(tag)
        .arg(flag ? 1 : 0)
        .arg(name, typeName(), ext ? ext->description() : QStringLiteral("(null)"));
}
