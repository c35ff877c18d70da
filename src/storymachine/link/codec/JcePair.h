#pragma once

#include "JceResult.h"

#include <QString>

#include <memory>
#include <optional>

class JcePair;

// What a value is, as far as a reader must know: a number, a text, a byte string, a record of a
// named class, or a list or map (a pair).
struct JceDescription {
    enum Kind { Number, Text, Bytes, Record, Pair };
    Kind kind = Number;
    QString className;                    // Record
    std::shared_ptr<const JcePair> pair;  // Pair

    static JceDescription record(const QString &className) { return {Record, className, nullptr}; }
    static JceDescription ofPair(const JcePair &pair);
    QString kindName() const;
    bool operator==(const JceDescription &other) const;
};

// A list (no key) or a map (key and value) description. Element descriptors are read from the left:
// "O" + kind name ("Ostring", "Obytes", "Onumber" or a record class's name), "V" + the elements'
// descriptor, "M" + two decimal digits k + k characters of the keys' descriptor + the values'.
class JcePair {
public:
    static constexpr int maxDescriptorLength = 127;

    static JcePair pairWithValueForKey(JceDescription value, std::optional<JceDescription> key)
    {
        JcePair pair;
        pair.m_value = std::move(value);
        pair.m_key = std::move(key);
        return pair;
    }
    const std::optional<JceDescription> &key() const { return m_key; }
    void setKey(std::optional<JceDescription> key) { m_key = std::move(key); }
    const JceDescription &value() const { return m_value; }
    void setValue(JceDescription value) { m_value = std::move(value); }
    bool isMap() const { return m_key.has_value(); }
    // "<key kind, value kind>"
    QString description() const;
    bool operator==(const JcePair &other) const { return m_key == other.m_key && m_value == other.m_value; }

    // One descriptor; record classes must be registered.
    static JceResult<JceDescription> analyzeExtStr(const QString &descriptor);
    // A list or map field's descriptor: shorter than 128 characters, and a pair.
    static JceResult<JcePair> pairFromExtStr(const QString &descriptor);

private:
    std::optional<JceDescription> m_key;
    JceDescription m_value;
};
