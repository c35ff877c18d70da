/*
 * Stores each attribute as a small JCE stream of its own and reads it back on demand. The puts
 * encode a value at tag 0 and hand the bytes to setAttrValueWithNameAndType; the gets fetch bytes
 * through attrValueWithNameAndType and decode tag 0 inside readValue, which absorbs codec
 * failures. The type name is written with the value but plays no part in lookup, so a get succeeds
 * or fails on the bytes alone. The whole map is itself encoded at tag 0 by attributeData, ready
 * for a packet's buffer field.
 */
#include "UniAttribute.h"

#include "JceWire.h"

namespace {
// Reads one value's bytes with `read`; a codec failure reads as none.
template <typename Read>
auto readValue(const std::optional<QByteArray> &bytes, Read read) -> std::optional<decltype(read(std::declval<JceInputStream &>()))>
{
    // An absent attribute ends here, before a stream is built, and gives callers the same answer
    // as damaged bytes.
    if (!bytes)
        return std::nullopt;
    try {
        JceInputStream stream = JceInputStream::streamWithData(*bytes);
        return read(stream);
    } catch (const WupSerializableException &) {
        return std::nullopt;
    }
}
} // namespace

const JceFieldTable &UniAttribute::jcePropsDescription() const
{
    // The static reference is bound on the first call; later calls return the same table without
    // going through fieldTableOf again.
    static const JceFieldTable &table = fieldTableOf(className(), [] {
        JceClassRegistry::registerClass<UniAttribute>();
        return JceFieldTable{
            jceField<&UniAttribute::uniAttributes>(0, true, "uniAttributes", "M07OstringM07OstringObytes"),
        };
    });
    return table;
}

JceResult<UniAttribute> UniAttribute::fromAttributeData(const QByteArray &bytes)
{
    return fromData<UniAttribute>(bytes);
}

// Writes the map directly instead of through the field table, so the tag here and the tag in
// jcePropsDescription must stay the same.
QByteArray UniAttribute::attributeData() const
{
    JceOutputStream stream;
    stream.writeDictionary(uniAttributes, 0);
    return stream.data();
}

std::optional<QByteArray> UniAttribute::attrValueWithNameAndType(const QString &name, const QString &type) const
{
    Q_UNUSED(type)
    const auto found = uniAttributes.constFind(name);
    // The isEmpty test guards last(), which needs at least one entry; a decoded or directly
    // assigned map may hold a name with no types under it.
    if (found == uniAttributes.cend() || found->isEmpty())
        return std::nullopt;
    // QMap keeps its keys sorted, so with "int32" and "string" under one name the "string" bytes
    // are returned.
    return found->last();
}

void UniAttribute::setAttrValueWithNameAndType(const QByteArray &bytes, const QString &name, const QString &type)
{
    // Replaces the whole inner map, not just one type's entry: putting a "string" over an "int32"
    // leaves only the "string".
    uniAttributes.insert(name, QMap<QString, QByteArray>{{type, bytes}});
}

bool UniAttribute::setInAttributesWithName(const JceObject &record, const QString &name)
{
    return setInAttributesWithNameAndType(record, name, record.jceType());
}

bool UniAttribute::setInAttributesWithNameAndType(const JceObject &record, const QString &name, const QString &type)
{
    try {
        JceOutputStream stream;
        // An encoding failure jumps from here past the store below, which is why the old value
        // survives.
        stream.writeObject(record, 0);
        setAttrValueWithNameAndType(stream.data(), name, type);
        return true;
    } catch (const WupSerializableException &) {
        return false;
    }
}

void UniAttribute::setInAttributesWithName(const QString &text, const QString &name)
{
    // Converted first because the stream is sized in bytes, not in QString's UTF-16 units: "é" is
    // one unit but two bytes.
    const QByteArray utf8 = text.toUtf8();
    JceOutputStream stream = JceOutputStream::streamWithCapability(utf8.size());
    stream.writeUtf8(utf8, 0);
    setAttrValueWithNameAndType(stream.data(), name, QStringLiteral("string"));
}

void UniAttribute::setInAttributesWithName(const QByteArray &bytes, const QString &name)
{
    JceOutputStream stream = JceOutputStream::streamWithCapability(bytes.size());
    stream.writeData(bytes, 0);
    setAttrValueWithNameAndType(stream.data(), name, QStringLiteral("list<char>"));
}

void UniAttribute::setInAttributesWithName(const JceNumber &number, const QString &name)
{
    JceOutputStream stream = JceOutputStream::streamWithCapability(16);
    stream.writeNumber(number, 0);
    // Kinds other than Double and Float are labelled "i". These labels differ from those of the
    // typed puts, which does not matter to the gets here because they ignore the type.
    const char *code = number.kind == JceNumber::Double ? "d" : (number.kind == JceNumber::Float ? "f" : "i");
    setAttrValueWithNameAndType(stream.data(), name, QLatin1String(code));
}

// Takes the value widened to qint64, so the declared width survives only in the type name.
void UniAttribute::setInteger(qint64 value, const QString &name, const QString &type)
{
    JceOutputStream stream = JceOutputStream::streamWithCapability(16);
    stream.writeInt(value, 0);
    setAttrValueWithNameAndType(stream.data(), name, type);
}

// These five differ only in the label: 5 put as char or as int64 yields the same bytes under
// another type name.
void UniAttribute::setBoolInAttributesWithName(bool value, const QString &name) { setInteger(value ? 1 : 0, name, QStringLiteral("bool")); }
void UniAttribute::setCharInAttributesWithName(qint8 value, const QString &name) { setInteger(value, name, QStringLiteral("char")); }
void UniAttribute::setShortInAttributesWithName(qint16 value, const QString &name) { setInteger(value, name, QStringLiteral("short")); }
void UniAttribute::setIntInAttributesWithName(qint32 value, const QString &name) { setInteger(value, name, QStringLiteral("int32")); }
void UniAttribute::setLonglongInAttributesWithName(qint64 value, const QString &name) { setInteger(value, name, QStringLiteral("int64")); }

void UniAttribute::setFloatInAttributesWithName(float value, const QString &name)
{
    JceOutputStream stream = JceOutputStream::streamWithCapability(16);
    stream.writeFloat(value, 0);
    setAttrValueWithNameAndType(stream.data(), name, QStringLiteral("float"));
}

void UniAttribute::setDoubleInAttributesWithName(double value, const QString &name)
{
    JceOutputStream stream = JceOutputStream::streamWithCapability(16);
    stream.writeDouble(value, 0);
    setAttrValueWithNameAndType(stream.data(), name, QStringLiteral("double"));
}

std::optional<QString> UniAttribute::stringWithNameInAttributes(const QString &name) const
{
    const auto text = readValue(attrValueWithNameAndType(name, QStringLiteral("string")),
                                [](JceInputStream &s) { return s.readString(0, true); });
    // readString answers with an optional of its own, so readValue's result is nested; this
    // flattens the two levels into one. The data and number gets do the same.
    return text ? *text : std::nullopt;
}

std::optional<QByteArray> UniAttribute::dataWithNameInAttributes(const QString &name) const
{
    const auto bytes = readValue(attrValueWithNameAndType(name, QStringLiteral("list<char>")),
                                 [](JceInputStream &s) { return s.readData(0, true); });
    return bytes ? *bytes : std::nullopt;
}

std::optional<JceNumber> UniAttribute::numberWithNameInAttributes(const QString &name) const
{
    const auto number = readValue(attrValueWithNameAndType(name, QString()),
                                  [](JceInputStream &s) { return s.readNumber(0, true); });
    return number ? *number : std::nullopt;
}

std::optional<qint64> UniAttribute::integerWithName(const QString &name) const
{
    // The type is left empty because the lookup ignores it; an integer is found whichever put
    // stored it.
    return readValue(attrValueWithNameAndType(name, QString()), [](JceInputStream &s) { return s.readInt(0); });
}

// Zero stands for a missing or unreadable value as well as a stored 0; use
// numberWithNameInAttributes where the difference matters.
bool UniAttribute::boolValueWithNameInAttributes(const QString &name) const { return integerWithName(name).value_or(0) != 0; }
// The cast keeps the low bits of a wider value: a stored 300 reads as 44.
qint8 UniAttribute::charValueWithNameInAttributes(const QString &name) const { return qint8(integerWithName(name).value_or(0)); }
qint16 UniAttribute::shortValueWithNameInAttributes(const QString &name) const { return qint16(integerWithName(name).value_or(0)); }
qint32 UniAttribute::intValueWithNameInAttributes(const QString &name) const { return qint32(integerWithName(name).value_or(0)); }
qint64 UniAttribute::longlongValueWithNameInAttributes(const QString &name) const { return integerWithName(name).value_or(0); }

float UniAttribute::floatValueWithNameInAttributes(const QString &name) const
{
    // The fallback of 0 covers a missing name and a codec failure alike, as in the integer gets.
    return readValue(attrValueWithNameAndType(name, QStringLiteral("float")), [](JceInputStream &s) { return s.readFloat(0); }).value_or(0);
}

double UniAttribute::doubleValueWithNameInAttributes(const QString &name) const
{
    return readValue(attrValueWithNameAndType(name, QStringLiteral("double")), [](JceInputStream &s) { return s.readDouble(0); }).value_or(0);
}
