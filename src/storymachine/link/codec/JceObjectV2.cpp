/*
 * Drives a record's packing, unpacking, text and JSON views from one table of function-pointer
 * rows per class. The table is built on first request under a process-wide lock: the classes its
 * fields name are registered, each row is checked, duplicate tags are dropped and the rest sorted.
 * After that the table is only read, and the same row order serves writer and reader.
 */
#include "JceObjectV2.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>

#include <algorithm>
#include <map>
#include <memory>

namespace {
struct FieldTables {
    QMutex lock;
    std::map<QString, std::unique_ptr<JceFieldTable>> byClass;
};

// jcev2_class_props_descriptions: every class's table, kept for the life of the process.
FieldTables &jcev2_class_props_descriptions()
{
    static FieldTables tables;
    return tables;
}

// Parses both the declared descriptor and the one the C++ type gives, then compares the results,
// so a mismatch surfaces when the table is built. An unregistered record class fails to parse,
// which is why registerClasses has to run on the rows first.
void check(JceFieldRow &row, const QString &className)
{
    const bool container = row.info.type == JceValueType::List || row.info.type == JceValueType::Map;
    if (container && row.descriptor.isEmpty())
        throw WupSerializableException(QStringLiteral("%1.%2 declares no element descriptor").arg(className, row.info.name));
    if (row.descriptor.isEmpty())
        return;
    const QString &declared = row.descriptor;
    const JceResult<JceDescription> described = JcePair::analyzeExtStr(declared);
    const JceResult<JceDescription> actual = JcePair::analyzeExtStr(row.canonical);
    if (!described.ok() || !actual.ok() || !(*described == *actual))
        throw WupSerializableException(QStringLiteral("%1.%2 declares %3 but holds %4")
                                           .arg(className, row.info.name, declared, row.canonical));
    if (container) {
        const JceResult<JcePair> pair = JcePair::pairFromExtStr(declared);
        if (!pair.ok())
            throw WupSerializableException(QStringLiteral("%1.%2: %3").arg(className, row.info.name, pair.error));
        row.info.ext = *pair;
    }
}
} // namespace

const JceFieldTable &JceObjectV2::fieldTableOf(const QString &className, const std::function<JceFieldTable()> &declare)
{
    FieldTables &tables = jcev2_class_props_descriptions();
    // Held while declare and registerClasses run. QMutex is not recursive, so neither may call
    // back into fieldTableOf.
    QMutexLocker locker(&tables.lock);
    if (const auto found = tables.byClass.find(className); found != tables.byClass.end())
        return *found->second;
    JceFieldTable declared = declare();
    for (const JceFieldRow &row : declared)
        row.registerClasses();
    // A later row with the same tag replaces an earlier one.
    JceFieldTable rows;
    // Rows are checked before duplicates go, so a bad row throws even if a later one would replace
    // it.
    for (JceFieldRow &row : declared) {
        check(row, className);
        std::erase_if(rows, [&](const JceFieldRow &kept) { return kept.info.tag == row.info.tag; });
        rows.push_back(std::move(row));
    }
    // The reader finds a field only when it is the very next one, so packing and unpacking both
    // depend on ascending tags.
    std::sort(rows.begin(), rows.end(), [](const JceFieldRow &a, const JceFieldRow &b) { return a.info.compareWithTag(b.info) < 0; });
    // Stored only once every row has passed; a throw above leaves no entry and the next call
    // builds again. An entry is not replaced later, so the returned reference stays valid.
    auto &slot = tables.byClass[className];
    slot = std::make_unique<JceFieldTable>(std::move(rows));
    return *slot;
}

void JceObjectV2::pack(JceOutputStream &stream) const
{
    for (const JceFieldRow &row : jcePropsDescription())
        row.pack(*this, stream, row.info);
}

void JceObjectV2::unpack(JceInputStream &stream)
{
    for (const JceFieldRow &row : jcePropsDescription())
        row.unpack(*this, stream, row.info);
}

QString JceObjectV2::description() const
{
    QString text = QStringLiteral("{\n");
    for (const JceFieldRow &row : jcePropsDescription()) {
        const QJsonValue value = row.toJson(*this);
        QString shown;
        // QJsonDocument takes only an object or array at the top, so other values go through
        // QVariant.
        if (value.isObject())
            shown = QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
        else if (value.isArray())
            shown = QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
        else
            shown = value.toVariant().toString();
        text += QStringLiteral("\t%1: %2\n").arg(row.info.name, value.isNull() ? QStringLiteral("(null)") : shown);
    }
    return text + QStringLiteral("}\n");
}

QJsonObject JceObjectV2::toJson() const
{
    QJsonObject values;
    // The JSON key is the field name without its first four characters; fromJson must cut it the
    // same way.
    for (const JceFieldRow &row : jcePropsDescription())
        values.insert(row.info.name.mid(4), row.toJson(*this));
    return values;
}

// Fields the object does not name keep their values, and names without a row are ignored. On
// failure the fields set by earlier rows stay set, so the record is then partly changed.
bool JceObjectV2::fromJson(const QJsonObject &values, QString *why)
{
    for (const JceFieldRow &row : jcePropsDescription()) {
        const QString field = row.info.name.mid(4);
        if (!values.contains(field))
            continue;
        if (!row.fromJson(*this, values.value(field))) {
            if (why)
                *why = QStringLiteral("%1 holds a value of another kind").arg(field);
            return false;
        }
    }
    return true;
}
