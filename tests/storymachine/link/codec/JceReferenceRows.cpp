/*
 * Converts reference rows to bytes and back so that a test can compare the project's codec with
 * them. encode builds a record or a UniPacket from a row, decode reads bytes into the row's shape,
 * and expected brings the row itself into that same shape. put and get mirror each other kind by
 * kind, so a new attribute kind has to be added to both. Failures are reported through why, which
 * must not be null.
 */
#include "JceReferenceRows.h"

#include "StoryRecords.h"
#include "UniPacket.h"

#include <QFile>
#include <QJsonDocument>

namespace JceReferenceRows {
namespace {
// One attribute kind: how we put it into a packet and read it back out.
void put(UniPacket &packet, const QJsonObject &attribute, QString *why)
{
    const QString name = attribute.value(QStringLiteral("name")).toString();
    const QString kind = attribute.value(QStringLiteral("kind")).toString();
    const QJsonValue value = attribute.value(QStringLiteral("value"));
    UniAttribute &attributes = packet.mutableAttributes();
    if (kind == u"record") {
        // The lambda is a template that is called with the record type matching the class name,
        // which is how a run-time string selects a compile-time type.
        withStoryRecordClass(attribute.value(QStringLiteral("cls")).toString(), [&]<typename Record>() {
            Record record;
            // The reason already left in why is kept inside the new message, as in "record req not
            // put: <reason>".
            if (!record.fromJson(value.toObject(), why) || !packet.putObjectAttrValue(name, record))
                *why = QStringLiteral("record %1 not put: %2").arg(name, *why);
        });
    } else if (kind == u"string") {
        packet.putDataAttrValue(name, value.toString());
    } else if (kind == u"bytes") {
        // JSON has no byte type, so rows hold hex text: "0aff" stands for the two bytes 0a and ff.
        packet.putDataAttrValue(name, QByteArray::fromHex(value.toString().toLatin1()));
    } else if (kind == u"bool") {
        attributes.setBoolInAttributesWithName(value.toBool(), name);
    } else if (kind == u"char") {
        attributes.setCharInAttributesWithName(qint8(value.toInt()), name);
    } else if (kind == u"short") {
        // The casts narrow silently, so a row's value must fit its kind; 70000 as a short would
        // wrap to 4464.
        attributes.setShortInAttributesWithName(qint16(value.toInt()), name);
    } else if (kind == u"int32") {
        attributes.setIntInAttributesWithName(qint32(value.toInteger()), name);
    } else if (kind == u"int64") {
        // Kept as text in the rows, because a JSON number handled as a double is exact only up to
        // 2^53.
        attributes.setLonglongInAttributesWithName(value.toString().toLongLong(), name);
    } else if (kind == u"float") {
        attributes.setFloatInAttributesWithName(float(value.toDouble()), name);
    } else if (kind == u"double") {
        attributes.setDoubleInAttributesWithName(value.toDouble(), name);
    } else if (kind == u"i") {
        packet.putDataAttrValue(name, JceNumber::ofInteger(value.toString().toLongLong()));
    } else if (kind == u"f") {
        packet.putDataAttrValue(name, JceNumber::ofFloat(float(value.toDouble())));
    } else if (kind == u"d") {
        packet.putDataAttrValue(name, JceNumber::ofDouble(value.toDouble()));
    } else {
        *why = QStringLiteral("unknown attribute kind %1").arg(kind);
    }
}

// Returns the value in the form put accepts: hex for bytes and text for 64-bit integers. A missing
// string reads "(none)" and a missing record or JceNumber reads null, so the difference shows when
// compared with the row.
QJsonValue get(const UniPacket &packet, const QJsonObject &attribute)
{
    const QString name = attribute.value(QStringLiteral("name")).toString();
    const QString kind = attribute.value(QStringLiteral("kind")).toString();
    const UniAttribute &attributes = packet.attributes();
    // Stays Undefined if the class name is unknown. Inserting Undefined into a QJsonObject removes
    // the key, so the attribute then has no "value" in decode's result.
    QJsonValue read = QJsonValue::Undefined;
    if (kind == u"record") {
        withStoryRecordClass(attribute.value(QStringLiteral("cls")).toString(), [&]<typename Record>() {
            const std::optional<Record> record = attributes.objectWithNameInAttributes<Record>(name);
            read = record ? QJsonValue(record->toJson()) : QJsonValue(QJsonValue::Null);
        });
        return read;
    }
    if (kind == u"string")
        return attributes.stringWithNameInAttributes(name).value_or(QStringLiteral("(none)"));
    // A missing attribute gives the hex of the text "(none)", which is 286e6f6e6529.
    if (kind == u"bytes")
        return QString::fromLatin1(attributes.dataWithNameInAttributes(name).value_or("(none)").toHex());
    if (kind == u"bool")
        return attributes.boolValueWithNameInAttributes(name);
    if (kind == u"char")
        return attributes.charValueWithNameInAttributes(name);
    if (kind == u"short")
        return attributes.shortValueWithNameInAttributes(name);
    if (kind == u"int32")
        return attributes.intValueWithNameInAttributes(name);
    if (kind == u"int64")
        return QString::number(attributes.longlongValueWithNameInAttributes(name));
    // Widening keeps the float's exact value: 0.1f becomes 0.10000000149011612, so a row has to
    // hold that number and not 0.1.
    if (kind == u"float")
        return double(attributes.floatValueWithNameInAttributes(name));
    if (kind == u"double")
        return attributes.doubleValueWithNameInAttributes(name);
    const std::optional<JceNumber> number = attributes.numberWithNameInAttributes(name);
    if (!number)
        return QJsonValue::Null;
    // No conversion between integers and reals: a number of the other class comes back as null, so
    // a change in how it was stored is not hidden.
    if (kind == u"i")
        return number->isInteger() ? QJsonValue(QString::number(number->integer)) : QJsonValue::Null;
    return number->isInteger() ? QJsonValue::Null : QJsonValue(number->real);
}

// iVersion is left out here and added by decode, since encode never sets it and the rows' side
// gets it from expected.
QJsonObject headerOf(const UniPacket &packet)
{
    const auto mapOf = [](const QMap<QString, QString> &map) {
        QJsonObject object;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object.insert(it.key(), it.value());
        return object;
    };
    return {{QStringLiteral("cPacketType"), packet.cPacketType()},  {QStringLiteral("iMessageType"), packet.iMessageType()},
            {QStringLiteral("iRequestId"), packet.iRequestId()},    {QStringLiteral("sServantName"), packet.sServantName()},
            {QStringLiteral("sFuncName"), packet.sFuncName()},      {QStringLiteral("iTimeout"), packet.iTimeout()},
            {QStringLiteral("context"), mapOf(packet.context())},   {QStringLiteral("status"), mapOf(packet.status())}};
}

// The inverse of mapOf in headerOf. A missing or non-object value gives an empty map, and an entry
// that is not a string becomes empty text.
QMap<QString, QString> mapFrom(const QJsonValue &value)
{
    QMap<QString, QString> map;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
        map.insert(it.key(), it.value().toString());
    return map;
}

// JSON numbers compared as the reference printed them: a float's or double's shortest text.
QJsonObject normalised(const QJsonObject &object)
{
    // Going through text gives both sides the same stored form; a double 5.0 is printed as 5 and
    // read back like any other 5.
    return QJsonDocument::fromJson(QJsonDocument(object).toJson(QJsonDocument::Compact)).object();
}
} // namespace

QJsonArray fixture()
{
    QFile file(QStringLiteral(QZ_TEST_FIXTURES "/jce/reference-rows.json"));
    // A file that cannot be opened, like one that holds no JSON array, gives an empty array.
    // Callers need to check for that, or a loop over the rows would pass without testing anything.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array();
}

QByteArray encode(const QJsonObject &row, QString *why)
{
    if (row.value(QStringLiteral("kind")).toString() == u"record") {
        QByteArray bytes;
        const bool known = withStoryRecordClass(row.value(QStringLiteral("class")).toString(), [&]<typename Record>() {
            Record record;
            // Leaves only the lambda. known is still true, so the reason from fromJson is not
            // overwritten by the message about the class.
            if (!record.fromJson(row.value(QStringLiteral("values")).toObject(), why))
                return;
            const JceResult<QByteArray> encoded = record.toData();
            if (encoded.ok())
                bytes = *encoded;
            else
                *why = encoded.error;
        });
        if (!known)
            *why = QStringLiteral("no record class %1").arg(row.value(QStringLiteral("class")).toString());
        return bytes;
    }
    const QJsonObject header = row.value(QStringLiteral("header")).toObject();
    UniPacket packet;
    packet.setCPacketType(qint16(header.value(QStringLiteral("cPacketType")).toInt()));
    packet.setIMessageType(qint32(header.value(QStringLiteral("iMessageType")).toInteger()));
    // A new UniPacket takes its request id from the clock, so the row's id has to replace it for
    // the bytes to be repeatable.
    packet.setIRequestId(qint32(header.value(QStringLiteral("iRequestId")).toInteger()));
    packet.setSServantName(header.value(QStringLiteral("sServantName")).toString());
    packet.setSFuncName(header.value(QStringLiteral("sFuncName")).toString());
    packet.setITimeout(qint32(header.value(QStringLiteral("iTimeout")).toInteger()));
    packet.setContext(mapFrom(header.value(QStringLiteral("context"))));
    packet.setStatus(mapFrom(header.value(QStringLiteral("status"))));
    // A failed put does not stop the encoding, and bytes may still be returned; the caller must
    // look at why as well as at the result.
    for (const QJsonValue attribute : row.value(QStringLiteral("attributes")).toArray())
        put(packet, attribute.toObject(), why);
    const JceResult<QByteArray> encoded = packet.toData();
    if (!encoded.ok())
        *why = encoded.error;
    return encoded.value.value_or(QByteArray());
}

QJsonObject decode(const QJsonObject &row, const QByteArray &bytes, QString *why)
{
    if (row.value(QStringLiteral("kind")).toString() == u"record") {
        QJsonObject values;
        withStoryRecordClass(row.value(QStringLiteral("class")).toString(), [&]<typename Record>() {
            const JceResult<Record> record = JceObject::fromData<Record>(bytes);
            if (record.ok())
                values = record->toJson();
            else
                *why = record.error;
        });
        // An unreadable record still yields an object with empty values, while an unreadable
        // packet below yields an empty object; why carries the reason in both cases.
        return normalised({{QStringLiteral("values"), values}});
    }
    const JceResult<UniPacket> packet = JceObject::fromData<UniPacket>(bytes);
    if (!packet.ok()) {
        *why = packet.error;
        return {};
    }
    QJsonArray attributes;
    for (const QJsonValue value : row.value(QStringLiteral("attributes")).toArray()) {
        // Starts from the row's own attribute and replaces only its value, so name and kind match
        // by construction. An attribute in the packet that the row does not list is not reported.
        QJsonObject attribute = value.toObject();
        attribute.insert(QStringLiteral("value"), get(*packet, attribute));
        attributes.append(attribute);
    }
    QJsonObject header = headerOf(*packet);
    header.insert(QStringLiteral("iVersion"), packet->iVersion());
    return normalised({{QStringLiteral("header"), header}, {QStringLiteral("attributes"), attributes}});
}

QJsonObject expected(const QJsonObject &row)
{
    if (row.value(QStringLiteral("kind")).toString() == u"record")
        return normalised({{QStringLiteral("values"), row.value(QStringLiteral("values"))}});
    QJsonObject header = row.value(QStringLiteral("header")).toObject();
    // Must equal the version a UniPacket has by default, because encode leaves it untouched.
    header.insert(QStringLiteral("iVersion"), 2);
    return normalised({{QStringLiteral("header"), header}, {QStringLiteral("attributes"), row.value(QStringLiteral("attributes"))}});
}

QString text(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}
} // namespace JceReferenceRows
