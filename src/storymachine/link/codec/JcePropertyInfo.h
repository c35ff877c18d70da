#pragma once

#include "JcePair.h"

#include <QString>

#include <optional>

// A member's value type in a record's field table.
enum class JceValueType { Bool, Int8, UInt8, Int16, UInt16, Int32, UInt32, Int64, UInt64, Float, Double, Text, Bytes, List, Map, Record };

// One row of a record class's field table.
struct JcePropertyInfo {
    qint64 tag = 0;
    bool flag = false;  // required
    QString name;       // the accessor's name, "jce_" + the field's
    JceValueType type = JceValueType::Int64;
    QString className;  // a record member's class
    std::optional<JcePair> ext; // what a list or map holds

    static JcePropertyInfo propertyInfo() { return {}; }
    // -1, 0 or 1 as this row's tag is below, equal to or above the other's.
    int compareWithTag(const JcePropertyInfo &other) const { return tag < other.tag ? -1 : (tag > other.tag ? 1 : 0); }
    QString typeName() const;
    QString description() const;
};
