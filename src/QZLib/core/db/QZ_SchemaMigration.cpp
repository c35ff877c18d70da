#include "QZ_SchemaMigration.h"

#include "QZ_DatabaseLog.h"
#include "QZ_SqlConnection.h"

#include <QDebug>

bool QZ_SchemaMigration::apply(QZ_SqlConnection &db, std::span<const QZ_SchemaStep> steps)
{
    const int fileVersion = db.userVersion();
    if (fileVersion < 0)
        return false;
    for (const QZ_SchemaStep &step : steps) {
        if (step.version <= fileVersion)
            continue;
        // IMMEDIATE takes the write lock first, so a file busy elsewhere waits here (busy time-out)
        // instead of failing in the middle of a step.
        if (!db.execute("BEGIN IMMEDIATE"))
            return false;
        const bool applied = step.apply(db) && db.setUserVersion(step.version) && db.execute("COMMIT");
        if (!applied) {
            db.execute("ROLLBACK");
            qWarning("database schema: step %d (%s) failed; the file stays at step %d", step.version,
                     step.summary, db.userVersion());
            return false;
        }
        qCDebug(lcDatabase, "database schema: step %d applied (%s)", step.version, step.summary);
    }
    return true;
}
