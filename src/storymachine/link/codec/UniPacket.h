#pragma once

#include "RequestPacket.h"
#include "UniAttribute.h"

// One story-service call: the request header carrying the attribute map in its buffer field.
class UniPacket : public RequestPacket {
public:
    static UniPacket packet() { return UniPacket(); }

    // Decoding replaces them.
    const UniAttribute &attributes() const { return m_attributes; }

    // False when the record cannot be encoded.
    bool putObjectAttrValue(const QString &name, const JceObject &record) { return m_attributes.setInAttributesWithName(record, name); }
    bool putObjectAttrTypeValue(const QString &name, const QString &type, const JceObject &record)
    {
        return m_attributes.setInAttributesWithNameAndType(record, name, type);
    }
    bool putDataAttrValue(const QString &name, const JceObject &record) { return putObjectAttrValue(name, record); }
    void putDataAttrValue(const QString &name, const QString &text) { m_attributes.setInAttributesWithName(text, name); }
    void putDataAttrValue(const QString &name, const QByteArray &bytes) { m_attributes.setInAttributesWithName(bytes, name); }
    void putDataAttrValue(const QString &name, const JceNumber &number) { m_attributes.setInAttributesWithName(number, name); }
    // The typed puts of the attribute map.
    UniAttribute &mutableAttributes() { return m_attributes; }

    template <typename Record>
    std::optional<Record> getObjectAttrForClass(const QString &name) const
    {
        return m_attributes.objectWithNameInAttributes<Record>(name);
    }

    void pack(JceOutputStream &stream) const override;
    void unpack(JceInputStream &stream) override;
    QString description() const override;

private:
    UniAttribute m_attributes;
};
