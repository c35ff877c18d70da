/*
 * Chooses a member type's wire and JSON conversions at compile time, through specializations of
 * one template. jceField takes a pointer to member, derives the value type from it and fills a row
 * with functions that call the matching JceWire. Lists, maps and optionals hand the work on to the
 * JceWire of what they hold, so nested types resolve by recursion. When a stream yields no value,
 * read returns false and leaves its target as it was; a number of the wrong kind throws instead.
 * Unsuitable JSON is refused with false, and the target is again left alone.
 */
#pragma once

// How each C++ member type travels: its field codec, its canonical element descriptor and its
// value view. The stream templates (lists, maps, any value) and the field declaration helper
// `jceField` are defined here.

#include "JceClassRegistry.h"
#include "JceObjectV2.h"

#include <QJsonArray>

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <type_traits>

template <typename T>
struct JceWire; // a member type the codec does not take fails to compile (unsigned 64-bit among them)

// bool is kept out because it has a specialization of its own. Unsigned types pass only up to 32
// bits, since values are carried as qint64, which cannot hold the upper half of the unsigned
// 64-bit range.
template <typename T>
concept JceInteger = std::is_integral_v<T> && !std::is_same_v<T, bool> && (std::is_signed_v<T> || sizeof(T) <= 4);

// Derivation from JceObjectV2 is what selects the record specialization, so a record class needs
// no JceWire of its own.
template <typename T>
concept JceRecord = std::is_base_of_v<JceObjectV2, T>;

namespace JceWireDetail {
// Does not return, so the readers below can use the number right after their check without another
// branch.
[[noreturn]] inline void mismatch(int tag, const char *what)
{
    throw WupSerializableException(QStringLiteral("tag %1 holds a number that is not %2").arg(tag).arg(QLatin1String(what)));
}
// Picks the enumerator from width and signedness, so quint16 gives UInt16. The last branch needs
// no signedness test because JceInteger admits no unsigned 64-bit type.
template <typename T>
constexpr JceValueType integerType()
{
    if constexpr (sizeof(T) == 1)
        return std::is_signed_v<T> ? JceValueType::Int8 : JceValueType::UInt8;
    else if constexpr (sizeof(T) == 2)
        return std::is_signed_v<T> ? JceValueType::Int16 : JceValueType::UInt16;
    else if constexpr (sizeof(T) == 4)
        return std::is_signed_v<T> ? JceValueType::Int32 : JceValueType::UInt32;
    else
        return JceValueType::Int64;
}
} // namespace JceWireDetail

// A boolean travels as the integer 0 or 1, but any non-zero integer reads as true: a 2 on the wire
// becomes true and would be written back as 1.
template <>
struct JceWire<bool> {
    static constexpr JceValueType type = JceValueType::Bool;
    // The boolean, integer and real specializations share this descriptor, so it cannot tell a
    // quint8 from a double; the type constant does that.
    static QString descriptor() { return QStringLiteral("Onumber"); }
    static QString className() { return {}; }
    static void registerClasses() {}
    static void write(JceOutputStream &s, bool v, int tag, bool) { s.writeInt(v ? 1 : 0, tag); }
    static bool read(JceInputStream &s, bool &into, int tag, bool required)
    {
        const std::optional<JceNumber> n = s.readNumber(tag, required);
        if (!n)
            return false;
        if (!n->isInteger())
            JceWireDetail::mismatch(tag, "a boolean");
        into = n->integer != 0;
        return true;
    }
    static QJsonValue toJson(bool v) { return v; }
    static bool fromJson(const QJsonValue &j, bool &into)
    {
        // Stricter than the wire: the JSON numbers 0 and 1 are refused, and only true or false is
        // taken.
        if (!j.isBool())
            return false;
        into = j.toBool();
        return true;
    }
};

// One specialization serves the admitted integer widths: a value is widened to qint64 for writing
// and cast back to the member's width on reading.
template <JceInteger T>
struct JceWire<T> {
    static constexpr JceValueType type = JceWireDetail::integerType<T>();
    static QString descriptor() { return QStringLiteral("Onumber"); }
    static QString className() { return {}; }
    static void registerClasses() {}
    static void write(JceOutputStream &s, T v, int tag, bool) { s.writeInt(qint64(v), tag); }
    static bool read(JceInputStream &s, T &into, int tag, bool required)
    {
        const std::optional<JceNumber> n = s.readNumber(tag, required);
        if (!n)
            return false;
        // A real number is refused even when it has no fraction, because the test looks at the
        // kind of number on the wire and not at its value.
        if (!n->isInteger())
            JceWireDetail::mismatch(tag, "an integer");
        // The cast wraps where the value does not fit: 200 read into a qint8 becomes -56, and -1
        // read into a quint8 becomes 255.
        into = T(n->integer); // kept at the member's width, as the wire's sender meant it
        return true;
    }
    // 64-bit values as decimal text: a JSON number holds 53 bits.
    static QJsonValue toJson(T v)
    {
        if constexpr (sizeof(T) == 8)
            return QString::number(v);
        else
            return qint64(v);
    }
    static bool fromJson(const QJsonValue &j, T &into)
    {
        if constexpr (sizeof(T) == 8) {
            bool ok = false;
            // Only text can succeed here, matching what toJson gives for this width. For a JSON
            // number toString yields an empty text, the parse fails and ok stays false.
            const qint64 v = j.toString().toLongLong(&ok);
            if (ok)
                into = v;
            return ok;
        } else {
            const double d = j.toDouble(std::nan(""));
            // The range is tested before the cast, because converting an out-of-range double to an
            // integer is undefined. For a quint8, 255 passes while 256, -1 and 1.5 are refused.
            // Anything that is not a number fails the isDouble test.
            if (!j.isDouble() || d != std::floor(d) || d < double(std::numeric_limits<T>::min())
                || d > double(std::numeric_limits<T>::max()))
                return false;
            into = T(d);
            return true;
        }
    }
};

// A 4-byte type goes out through writeFloat and a wider one through writeDouble; reading casts the
// real number to the member's width.
template <typename T>
    requires std::is_floating_point_v<T>
struct JceWire<T> {
    static constexpr JceValueType type = sizeof(T) == 4 ? JceValueType::Float : JceValueType::Double;
    static QString descriptor() { return QStringLiteral("Onumber"); }
    static QString className() { return {}; }
    static void registerClasses() {}
    static void write(JceOutputStream &s, T v, int tag, bool)
    {
        if constexpr (sizeof(T) == 4)
            s.writeFloat(v, tag);
        else
            s.writeDouble(v, tag);
    }
    static bool read(JceInputStream &s, T &into, int tag, bool required)
    {
        const std::optional<JceNumber> n = s.readNumber(tag, required);
        if (!n)
            return false;
        // The counterpart of the integer check: a whole number on the wire is refused here and not
        // converted.
        if (n->isInteger())
            JceWireDetail::mismatch(tag, "a real number");
        into = T(n->real);
        return true;
    }
    static QJsonValue toJson(T v) { return double(v); }
    static bool fromJson(const QJsonValue &j, T &into)
    {
        // Whole JSON numbers are taken too, since JSON does not separate integers from reals. A
        // float member rounds the value to its own precision.
        if (!j.isDouble())
            return false;
        into = T(j.toDouble());
        return true;
    }
};

template <>
struct JceWire<QString> {
    static constexpr JceValueType type = JceValueType::Text;
    static QString descriptor() { return QStringLiteral("Ostring"); }
    static QString className() { return {}; }
    static void registerClasses() {}
    static void write(JceOutputStream &s, const QString &v, int tag, bool) { s.writeString(v, tag); }
    static bool read(JceInputStream &s, QString &into, int tag, bool required)
    {
        std::optional<QString> text = s.readString(tag, required);
        if (!text)
            return false;
        into = std::move(*text);
        return true;
    }
    static QJsonValue toJson(const QString &v) { return v; }
    static bool fromJson(const QJsonValue &j, QString &into)
    {
        // The kind is tested first because toString would turn a number or an object into an empty
        // text, which would look like a valid value.
        if (!j.isString())
            return false;
        into = j.toString();
        return true;
    }
};

template <>
struct JceWire<QByteArray> {
    static constexpr JceValueType type = JceValueType::Bytes;
    static QString descriptor() { return QStringLiteral("Obytes"); }
    static QString className() { return {}; }
    static void registerClasses() {}
    static void write(JceOutputStream &s, const QByteArray &v, int tag, bool) { s.writeData(v, tag); }
    static bool read(JceInputStream &s, QByteArray &into, int tag, bool required)
    {
        std::optional<QByteArray> bytes = s.readData(tag, required);
        if (!bytes)
            return false;
        into = std::move(*bytes);
        return true;
    }
    // Hex lets arbitrary bytes pass through JSON text, two digits to a byte: 0x01 0xAB is shown as
    // 01ab.
    static QJsonValue toJson(const QByteArray &v) { return QString::fromLatin1(v.toHex()); }
    static bool fromJson(const QJsonValue &j, QByteArray &into)
    {
        if (!j.isString())
            return false;
        // fromHex passes over characters that are not hex digits, so "01 ab" gives the same two
        // bytes as "01ab".
        into = QByteArray::fromHex(j.toString().toLatin1());
        return true;
    }
};

// The descriptor is O followed by the class name, so a list of records with class name MaSRFile
// gets VOMaSRFile from the list specialization's added V.
template <JceRecord T>
struct JceWire<T> {
    static constexpr JceValueType type = JceValueType::Record;
    static QString descriptor() { return QStringLiteral("O") + T::className(); }
    static QString className() { return T::className(); }
    static void registerClasses() { JceClassRegistry::registerClass<T>(); }
    static void write(JceOutputStream &s, const T &v, int tag, bool) { s.writeObject(v, tag); }
    static bool read(JceInputStream &s, T &into, int tag, bool required)
    {
        // Reading into a new record keeps the caller's one whole if readObject throws partway, and
        // lets no old member value survive for a field that the wire leaves out.
        T fresh;
        if (!s.readObject(fresh, tag, required))
            return false;
        into = std::move(fresh);
        return true;
    }
    static QJsonValue toJson(const T &v) { return v.toJson(); }
    static bool fromJson(const QJsonValue &j, T &into)
    {
        // JSON also starts from a new record, so nothing of the old value carries over, and into
        // changes only once the whole object has been accepted.
        T fresh;
        if (!j.isObject() || !fresh.fromJson(j.toObject()))
            return false;
        into = std::move(fresh);
        return true;
    }
};

// The descriptor is V followed by the element's, so a list of lists of strings is VVOstring.
template <typename E>
struct JceWire<QList<E>> {
    static constexpr JceValueType type = JceValueType::List;
    static QString descriptor() { return QStringLiteral("V") + JceWire<E>::descriptor(); }
    static QString className() { return {}; }
    // Passes the request inward, because a record class may sit several containers deep.
    static void registerClasses() { JceWire<E>::registerClasses(); }
    static void write(JceOutputStream &s, const QList<E> &v, int tag, bool) { s.writeArray(v, tag); }
    static bool read(JceInputStream &s, QList<E> &into, int tag, bool required)
    {
        std::optional<QList<E>> list = s.template readArray<E>(tag, required);
        if (!list)
            return false;
        into = std::move(*list);
        return true;
    }
    static QJsonValue toJson(const QList<E> &v)
    {
        QJsonArray array;
        for (const E &element : v)
            array.append(JceWire<E>::toJson(element));
        return array;
    }
    static bool fromJson(const QJsonValue &j, QList<E> &into)
    {
        if (!j.isArray())
            return false;
        // Elements gather in a local list, so a single refused element leaves into unchanged
        // instead of half filled.
        QList<E> list;
        for (const QJsonValue &element : j.toArray()) {
            E value{};
            if (!JceWire<E>::fromJson(element, value))
                return false;
            list.append(std::move(value));
        }
        into = std::move(list);
        return true;
    }
};

template <typename K, typename V>
struct JceWire<QMap<K, V>> {
    static constexpr JceValueType type = JceValueType::Map;
    static QString descriptor()
    {
        const QString key = JceWire<K>::descriptor();
        // The key descriptor's length comes first, padded to two digits, so the point where the
        // key ends and the value begins can be found. A map from strings to numbers gives
        // M07OstringOnumber, as Ostring has 7 characters.
        return QStringLiteral("M%1").arg(key.size(), 2, 10, QLatin1Char('0')) + key + JceWire<V>::descriptor();
    }
    static QString className() { return {}; }
    static void registerClasses()
    {
        JceWire<K>::registerClasses();
        JceWire<V>::registerClasses();
    }
    static void write(JceOutputStream &s, const QMap<K, V> &v, int tag, bool) { s.writeDictionary(v, tag); }
    static bool read(JceInputStream &s, QMap<K, V> &into, int tag, bool required)
    {
        std::optional<QMap<K, V>> map = s.template readDictionary<K, V>(tag, required);
        if (!map)
            return false;
        into = std::move(*map);
        return true;
    }
    // Maps are shown and set by text keys.
    static QJsonValue toJson(const QMap<K, V> &v)
    {
        // The check sits in the function body, so a map with other keys can still be written to
        // and read from a stream. It stops compilation only where toJson is instantiated, which
        // jceField does for the members it describes.
        static_assert(std::is_same_v<K, QString>, "maps are viewed by text keys");
        QJsonObject object;
        for (auto it = v.cbegin(); it != v.cend(); ++it)
            object.insert(it.key(), JceWire<V>::toJson(it.value()));
        return object;
    }
    static bool fromJson(const QJsonValue &j, QMap<K, V> &into)
    {
        static_assert(std::is_same_v<K, QString>, "maps are viewed by text keys");
        if (!j.isObject())
            return false;
        // Values gather in a local map for the same reason as in the list specialization: a
        // refusal midway must not leave into partly changed.
        QMap<K, V> map;
        const QJsonObject object = j.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            V value{};
            if (!JceWire<V>::fromJson(it.value(), value))
                return false;
            map.insert(it.key(), std::move(value));
        }
        into = std::move(map);
        return true;
    }
};

// An optional member: absent is written as nothing (a failure when the field is required) and
// read as absent.
template <typename T>
struct JceWire<std::optional<T>> {
    // Type, descriptor and class name are those of the held type, so the field table describes an
    // optional member just like a plain one.
    static constexpr JceValueType type = JceWire<T>::type;
    static QString descriptor() { return JceWire<T>::descriptor(); }
    static QString className() { return JceWire<T>::className(); }
    static void registerClasses() { JceWire<T>::registerClasses(); }
    static void write(JceOutputStream &s, const std::optional<T> &v, int tag, bool required)
    {
        if (v)
            JceWire<T>::write(s, *v, tag, required);
        else if (required)
            throw WupSerializableException(QStringLiteral("required field %1 is absent").arg(tag));
    }
    static bool read(JceInputStream &s, std::optional<T> &into, int tag, bool required)
    {
        T value{};
        // When the field is absent into keeps what it held, so it ends up empty only if it was
        // empty before the call.
        if (!JceWire<T>::read(s, value, tag, required))
            return false;
        into = std::move(value);
        return true;
    }
    static QJsonValue toJson(const std::optional<T> &v) { return v ? JceWire<T>::toJson(*v) : QJsonValue(QJsonValue::Null); }
    static bool fromJson(const QJsonValue &j, std::optional<T> &into)
    {
        // Null is how toJson shows an absent value, so it clears the member and counts as success.
        // An undefined value is not null and goes on to the held type's own check.
        if (j.isNull()) {
            into.reset();
            return true;
        }
        T value{};
        if (!JceWire<T>::fromJson(j, value))
            return false;
        into = std::move(value);
        return true;
    }
};

template <typename T>
void JceOutputStream::writeArray(const QList<T> &value, int tag)
{
    writeTag(tag, JCE_TYPE_LIST);
    writeInt(value.size(), 0);
    // Elements share tag 0 and are told apart by position alone, so the count written above must
    // match what follows. Passing required as true makes an empty optional throw instead of
    // silently dropping out of the sequence.
    for (const T &element : value)
        JceWire<T>::write(*this, element, 0, true);
}

// Pairs follow the count with the key under tag 0 and the value under tag 1. QMap iterates in
// ascending key order, so the order of insertion does not affect the output.
template <typename K, typename V>
void JceOutputStream::writeDictionary(const QMap<K, V> &value, int tag)
{
    writeTag(tag, JCE_TYPE_MAP);
    writeInt(value.size(), 0);
    for (auto it = value.cbegin(); it != value.cend(); ++it) {
        JceWire<K>::write(*this, it.key(), 0, true);
        JceWire<V>::write(*this, it.value(), 1, true);
    }
}

template <typename T>
void JceOutputStream::writeAnything(const T &value, int tag, bool required)
{
    JceWire<T>::write(*this, value, tag, required);
}

// Mirrors writeArray: the head, the count and the elements are consumed in that order, each step
// starting where the one before left the cursor. No value means the field was not there, which
// differs from a present list with no elements.
template <typename T>
std::optional<QList<T>> JceInputStream::readArray(int tag, bool required, qint64 atMost)
{
    if (!fieldAhead(tag, required))
        return std::nullopt;
    readHeadOfType(JCE_TYPE_LIST, "a list");
    // A list entry is one field and a map entry is two, hence 1 here and 2 in readDictionary.
    const qint64 count = readCount(1);
    QList<T> list;
    // The count is bounded by the bytes left; the reservation is bounded further still.
    list.reserve(qMin<qint64>(qMin(count, atMost), 1024));
    for (qint64 i = 0; i < count; ++i) {
        // Elements past the limit are still stepped over, so the cursor ends behind the list and
        // the next field is read from the right place. With a count of 5 and atMost 2, two
        // elements are kept and three skipped.
        if (i >= atMost) {
            skipField();
            continue;
        }
        T element{};
        JceWire<T>::read(*this, element, 0, true);
        list.append(std::move(element));
    }
    return list;
}

// Reads pairs in the order writeDictionary puts them, key before value. The result can hold fewer
// entries than the count says: two pairs with the same key leave one entry.
template <typename K, typename V>
std::optional<QMap<K, V>> JceInputStream::readDictionary(int tag, bool required)
{
    if (!fieldAhead(tag, required))
        return std::nullopt;
    readHeadOfType(JCE_TYPE_MAP, "a map");
    const qint64 count = readCount(2);
    QMap<K, V> map;
    for (qint64 i = 0; i < count; ++i) {
        K key{};
        V value{};
        JceWire<K>::read(*this, key, 0, true);
        JceWire<V>::read(*this, value, 1, true);
        map.insert(std::move(key), std::move(value)); // a later equal key replaces an earlier one
    }
    return map;
}

template <typename T>
bool JceInputStream::readAnything(T &into, int tag, bool required)
{
    return JceWire<T>::read(*this, into, tag, required);
}

namespace JceWireDetail {
// Splits a pointer-to-member type into its class and its value type. Only the specialization below
// has a body, so giving jceField any other kind of argument fails to compile.
template <typename>
struct MemberOf;
template <typename Record, typename Value>
struct MemberOf<Value Record::*> {
    using RecordType = Record;
    using ValueType = Value;
};
} // namespace JceWireDetail

// One row of a record's field table: the member, its tag, whether it is required, its name and,
// for a list or map, the element descriptor ("VOMaSRFile"), which must agree with the member's type.
template <auto Member>
JceFieldRow jceField(qint64 tag, bool required, const char *name, const char *descriptor = "")
{
    using Record = typename JceWireDetail::MemberOf<decltype(Member)>::RecordType;
    using Value = typename JceWireDetail::MemberOf<decltype(Member)>::ValueType;
    using Wire = JceWire<Value>;
    JceFieldRow row;
    row.info.tag = tag;
    row.info.flag = required;
    row.info.name = QStringLiteral("jce_") + QLatin1String(name);
    row.info.type = Wire::type;
    row.info.className = Wire::className();
    // The declared descriptor and the one computed from the member's type are both kept in the
    // row, so that they can be compared.
    row.descriptor = QLatin1String(descriptor);
    row.canonical = Wire::descriptor();
    // Only the function's address is stored: building a row registers nothing until somebody calls
    // it.
    row.registerClasses = &Wire::registerClasses;
    // The member is a template argument, so the function needs no captures, and tag and required
    // flag come from the info passed at the call. The downcast is unchecked: the row must be used
    // only with objects of the class it was built for.
    row.pack = [](const JceObject &record, JceOutputStream &stream, const JcePropertyInfo &info) {
        Wire::write(stream, static_cast<const Record &>(record).*Member, int(info.tag), info.flag);
    };
    // The result of read is dropped because an absent optional field is no error; the member then
    // keeps its earlier value.
    row.unpack = [](JceObject &record, JceInputStream &stream, const JcePropertyInfo &info) {
        Wire::read(stream, static_cast<Record &>(record).*Member, int(info.tag), info.flag);
    };
    row.toJson = [](const JceObject &record) { return QJsonValue(Wire::toJson(static_cast<const Record &>(record).*Member)); };
    // Passes the verdict on, so the caller learns of refused JSON while the member stays
    // unchanged.
    row.fromJson = [](JceObject &record, const QJsonValue &value) {
        return Wire::fromJson(value, static_cast<Record &>(record).*Member);
    };
    return row;
}
