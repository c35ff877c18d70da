#pragma once

#include "JceNumber.h"
#include "JceObjectV2.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

// A packet's attributes in the layout of packet version 2: name -> type name -> the value's bytes,
// each value the JCE encoding of one field at tag 0. Gets answer none (or 0 / false) for a name
// that is absent or whose bytes do not read as the wanted kind; puts replace the name's value.
class UniAttribute : public JceObjectV2 {
public:
    using Map = QMap<QString, QMap<QString, QByteArray>>;

    static QString className() { return QStringLiteral("UniAttribute"); }
    const JceFieldTable &jcePropsDescription() const override;

    static JceResult<UniAttribute> fromAttributeData(const QByteArray &bytes);
    QByteArray attributeData() const;

    const Map &jce_uniAttributes() const { return uniAttributes; }
    void setJce_uniAttributes(const Map &value) { uniAttributes = value; }

    // The bytes stored under the name (with several types, the one last in type-name order);
    // the type is not consulted.
    std::optional<QByteArray> attrValueWithNameAndType(const QString &name, const QString &type) const;
    void setAttrValueWithNameAndType(const QByteArray &bytes, const QString &name, const QString &type);

    // A record under its JCE type name, or the type name given; false when the record cannot be
    // encoded, and the attribute is then left as it was.
    bool setInAttributesWithName(const JceObject &record, const QString &name);
    bool setInAttributesWithNameAndType(const JceObject &record, const QString &name, const QString &type);
    void setInAttributesWithName(const QString &text, const QString &name);
    void setInAttributesWithName(const QByteArray &bytes, const QString &name);
    // A number of any kind, under a one-letter code of its kind ("i", "f" or "d").
    void setInAttributesWithName(const JceNumber &number, const QString &name);
    void setBoolInAttributesWithName(bool value, const QString &name);
    void setCharInAttributesWithName(qint8 value, const QString &name);
    void setShortInAttributesWithName(qint16 value, const QString &name);
    void setIntInAttributesWithName(qint32 value, const QString &name);
    void setLonglongInAttributesWithName(qint64 value, const QString &name);
    void setFloatInAttributesWithName(float value, const QString &name);
    void setDoubleInAttributesWithName(double value, const QString &name);

    template <typename Record>
    std::optional<Record> objectWithNameInAttributes(const QString &name) const
    {
        return objectWithNameAndTypeInAttributes<Record>(name, Record::staticJceType());
    }
    template <typename Record>
    std::optional<Record> objectWithNameAndTypeInAttributes(const QString &name, const QString &type) const
    {
        const std::optional<QByteArray> bytes = attrValueWithNameAndType(name, type);
        return bytes ? objectWithAttributeData<Record>(*bytes) : std::nullopt;
    }
    // The record a value's bytes hold (a record field at tag 0).
    template <typename Record>
    static std::optional<Record> objectWithAttributeData(const QByteArray &bytes)
    {
        try {
            JceInputStream stream = JceInputStream::streamWithData(bytes);
            Record record;
            stream.readObject(record, 0, true);
            return record;
        } catch (const WupSerializableException &) {
            return std::nullopt;
        }
    }
    std::optional<QString> stringWithNameInAttributes(const QString &name) const;
    std::optional<QByteArray> dataWithNameInAttributes(const QString &name) const;
    std::optional<JceNumber> numberWithNameInAttributes(const QString &name) const;
    bool boolValueWithNameInAttributes(const QString &name) const;
    qint8 charValueWithNameInAttributes(const QString &name) const;
    qint16 shortValueWithNameInAttributes(const QString &name) const;
    qint32 intValueWithNameInAttributes(const QString &name) const;
    qint64 longlongValueWithNameInAttributes(const QString &name) const;
    float floatValueWithNameInAttributes(const QString &name) const;
    double doubleValueWithNameInAttributes(const QString &name) const;

    Map uniAttributes;

private:
    void setInteger(qint64 value, const QString &name, const QString &type);
    std::optional<qint64> integerWithName(const QString &name) const;
};
