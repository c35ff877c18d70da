#pragma once

#include "JceObject.h"
#include "JcePropertyInfo.h"

#include <QJsonObject>
#include <QJsonValue>

#include <functional>
#include <vector>

// One declared field: its row and what reads and writes the member behind it.
struct JceFieldRow {
    JcePropertyInfo info;
    QString descriptor;  // as declared; empty for a field that is no list or map
    QString canonical;   // the descriptor the member's C++ type gives
    void (*registerClasses)() = nullptr;
    void (*pack)(const JceObject &record, JceOutputStream &stream, const JcePropertyInfo &row) = nullptr;
    void (*unpack)(JceObject &record, JceInputStream &stream, const JcePropertyInfo &row) = nullptr;
    QJsonValue (*toJson)(const JceObject &record) = nullptr;
    bool (*fromJson)(JceObject &record, const QJsonValue &value) = nullptr;
};

// A record's fields in ascending tag order.
using JceFieldTable = std::vector<JceFieldRow>;

// A record whose fields are declared in a table (tag, required, name, kind, descriptor), which is
// checked and built once per class under one process-wide lock, and then drives packing,
// unpacking and the value views field by field.
class JceObjectV2 : public JceObject {
public:
    virtual const JceFieldTable &jcePropsDescription() const = 0;

    void pack(JceOutputStream &stream) const override;
    void unpack(JceInputStream &stream) override;
    // "{\n", "\t<field>: <value>\n" per field, "}\n"
    QString description() const override;

    // The field values by field name: numbers of 64 bits as decimal texts, byte strings as hex,
    // absent members as null.
    QJsonObject toJson() const;
    // Sets the fields the object names; false (with the reason) for a value of the wrong kind.
    bool fromJson(const QJsonObject &values, QString *why = nullptr);

protected:
    // The class's table, built on first use from the declared rows (the classes its fields
    // name registered first); a declaration fault is raised as the codec failure.
    static const JceFieldTable &fieldTableOf(const QString &className, const std::function<JceFieldTable()> &declare);
};
