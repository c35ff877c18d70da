#pragma once

#include <span>

class QZ_SqlConnection;

// One numbered change of a database file's schema. Steps are applied in order of their numbers,
// each with its own number written to the file's PRAGMA user_version in the same transaction.
struct QZ_SchemaStep {
    int version;
    const char *summary;
    bool (*apply)(QZ_SqlConnection &db);
};

namespace QZ_SchemaMigration {
// Applies the steps numbered above the file's user_version. A step that fails is rolled back with
// its number, so the file stays at the step before it; the later steps are not tried. True when
// the file ends at the last step's number or above (a file from a newer version is left alone).
bool apply(QZ_SqlConnection &db, std::span<const QZ_SchemaStep> steps);
} // namespace QZ_SchemaMigration
