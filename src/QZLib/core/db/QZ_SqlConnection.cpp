/*
 * Runs SQL through the database object that a library loaded at run time creates, and answers
 * questions about the file over the same path. Without that object statements return false, and a
 * failed one is checked for a full disk before its result goes back. The look-ups catch their
 * answer in a local variable through a row handler that stops at the first row, so the variable's
 * starting value is the answer when no row comes.
 */
#include "QZ_SqlConnection.h"

#include "QZ_ModuleLibrary.h"
#include "QZ_StorageFull.h"

#include <QDebug>

namespace {
// The one entry point the database library exports.
using OpenEntry = QZ_SqlDatabase *(*)(const QString &path);
} // namespace

QZ_SqlConnection::QZ_SqlConnection(const QString &path)
{
    const auto open = reinterpret_cast<OpenEntry>(QZ_ModuleLibrary::resolve(
        QStringLiteral("qz_sqlite"), QStringLiteral(QZ_SQLITE_BUILD_PATH), "qz_openSqlDatabase"));
    if (open)
        mDatabase.reset(open(path));
    else
        qWarning().noquote() << "sqlite open failed:" << path << "no database library";
}

QZ_SqlConnection::~QZ_SqlConnection() = default;

bool QZ_SqlConnection::execute(const char *sql, const QVariantList &values, const RowHandler &onRow)
{
    return mDatabase && reported(mDatabase->execute(sql, values, onRow));
}

bool QZ_SqlConnection::executeScript(const QByteArray &sql)
{
    return mDatabase && reported(mDatabase->executeScript(sql));
}

bool QZ_SqlConnection::reported(bool succeeded) const
{
    // Both callers test mDatabase before calling, so it is not null here.
    if (!succeeded && mDatabase->failedOnFull())
        QZ_StorageFull::ranOut(0);
    return succeeded;
}

int QZ_SqlConnection::changes() const
{
    return mDatabase ? mDatabase->changes() : 0;
}

void QZ_SqlConnection::handOverCheckpoints(QZ_SqlDatabase::CommitHandler onCommit)
{
    if (mDatabase)
        mDatabase->handOverCheckpoints(std::move(onCommit));
}

bool QZ_SqlConnection::isDamaged()
{
    if (!isOpen())
        return false;
    // Stops at the first fault: the whole file is read once, its pages and indexes against each
    // other left to a full check.
    QString verdict;
    const bool ran = execute("PRAGMA quick_check(1)", {}, [&](const Row &row) {
        verdict = row.text(0);
        return false;
    });
    // A check that could not run proves damage only if the database blames the failure on it; a
    // lock, for instance, must not condemn the file.
    if (!ran)
        return mDatabase->failedOnDamage();
    return verdict != QLatin1String("ok");
}

bool QZ_SqlConnection::tableExists(const QString &table)
{
    bool found = false;
    execute("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", {table}, [&](const Row &) {
        found = true;
        return false;
    });
    return found;
}

bool QZ_SqlConnection::columnExists(const QString &table, const QString &column)
{
    bool found = false;
    execute("SELECT 1 FROM pragma_table_info(?) WHERE name = ?", {table, column}, [&](const Row &) {
        found = true;
        return false;
    });
    return found;
}

int QZ_SqlConnection::userVersion()
{
    // 0 is a valid version, the one a new file has, so failure needs -1; QZ_SchemaMigration::apply
    // stops on it before running a step.
    int version = -1;
    execute("PRAGMA user_version", {}, [&](const Row &row) {
        version = int(row.toInt64(0));
        return false;
    });
    return version;
}

// QZ_WalCheckpointer writes the unchanged number back just to dirty a page, so an equal version
// must not be skipped here.
bool QZ_SqlConnection::setUserVersion(int version)
{
    // A pragma takes no bound value; the number is ours, not outside input.
    return executeScript("PRAGMA user_version = " + QByteArray::number(version));
}
