/*
 * Runs SQL on one libsqlite3 connection and hands result rows to a callback. If the file cannot be
 * opened, mDb stays null and the calls return false or 0, or do nothing. execute() takes a
 * prepared statement from a cache keyed by the SQL text, binds the values, steps through the rows
 * and resets the statement for its next use. The connection is opened without SQLite's own mutex,
 * so two threads must not use it at the same time.
 */
#include "QZ_SqliteDatabase.h"

#include <QDebug>
#include <cstring>
#include <sqlite3.h>

namespace {
// A view of the statement's current row that owns nothing. It is good only inside the row handler:
// the next step or the reset changes what it reads.
class StatementRow : public QZ_SqlRow {
public:
    explicit StatementRow(sqlite3_stmt *statement) : mStatement(statement) {}

    bool isNull(int column) const override { return sqlite3_column_type(mStatement, column) == SQLITE_NULL; }

    QString text(int column) const override
    {
        if (isNull(column))
            return QString();
        // The text comes before its size: fetching it may convert the value to UTF-8, and the size
        // then counts the bytes of that form.
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(mStatement, column));
        const int size = sqlite3_column_bytes(mStatement, column);
        QString value = QString::fromUtf8(bytes, size);
        if (value.isNull())
            value = QStringLiteral(""); // an empty text stays distinct from NULL
        return value;
    }

    // SQLite reads NULL as 0 here and in toInt64(), so a caller that must tell it from a real zero
    // asks isNull() first.
    double toDouble(int column) const override { return sqlite3_column_double(mStatement, column); }
    qint64 toInt64(int column) const override { return sqlite3_column_int64(mStatement, column); }

private:
    sqlite3_stmt *mStatement;
};

bool bind(sqlite3_stmt *statement, int index, const QVariant &value)
{
    // A null text (an unset field) is stored as NULL, an empty one as ''.
    const bool nullText = value.typeId() == QMetaType::QString && value.toString().isNull();
    if (!value.isValid() || value.isNull() || nullText)
        return sqlite3_bind_null(statement, index) == SQLITE_OK;
    // Bool and the integer types share SQLite's 64-bit integer; a type without a case, such as a
    // date, is stored as the text toString() gives.
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return sqlite3_bind_int64(statement, index, value.toLongLong()) == SQLITE_OK;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // SQLite has no unsigned 64-bit integer: a value above 2^63 - 1 is stored as the negative
        // number with the same bits, so 2^64 - 1 reads back as -1.
        return sqlite3_bind_int64(statement, index, static_cast<sqlite3_int64>(value.toULongLong())) == SQLITE_OK;
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, index, value.toDouble()) == SQLITE_OK;
    default: {
        const QByteArray text = value.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes now; the local array is gone by the time
        // the statement is stepped.
        return sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT)
            == SQLITE_OK;
    }
    }
}
} // namespace

QZ_SqliteDatabase::QZ_SqliteDatabase(const QString &path)
{
    sqlite3 *db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) == SQLITE_OK) {
        mDb = db;
        // Another connection may hold the file briefly (creation, a second engine): wait, do not fail.
        sqlite3_busy_timeout(mDb, 5000);
        // The journal mode is kept in the file; the others hold for this connection only.
        executeScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
    } else {
        qWarning().noquote() << "sqlite open failed:" << path << (db ? sqlite3_errmsg(db) : "");
        // A failed open usually still yields a handle that has to be closed; closing null does
        // nothing.
        sqlite3_close(db);
    }
}

QZ_SqliteDatabase::~QZ_SqliteDatabase()
{
    // sqlite3_close() refuses to close a connection that still has unfinalized statements, so they
    // go first.
    for (sqlite3_stmt *statement : std::as_const(mStatements))
        sqlite3_finalize(statement);
    sqlite3_close(mDb);
}

sqlite3_stmt *QZ_SqliteDatabase::statementFor(const char *sql)
{
    // Looked up without copying the text; only a statement seen for the first time keeps a copy.
    if (sqlite3_stmt *cached = mStatements.value(QByteArray::fromRawData(sql, qsizetype(std::strlen(sql)))))
        return cached;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(mDb, sql, -1, &statement, nullptr) != SQLITE_OK) {
        qWarning().noquote() << "sqlite prepare failed:" << sqlite3_errmsg(mDb) << "in" << sql;
        sqlite3_finalize(statement);
        return nullptr;
    }
    mStatements.insert(QByteArray(sql), statement);
    return statement;
}

bool QZ_SqliteDatabase::execute(const char *sql, const QVariantList &values, const RowHandler &onRow)
{
    if (!mDb)
        return false;
    // Calls with the same text share one statement, so a row handler must not execute that text
    // again while its rows are being read.
    sqlite3_stmt *statement = statementFor(sql);
    if (!statement)
        return false;
    bool ok = true;
    // Parameters count from 1, so values.at(0) goes to the first placeholder. A failed bind ends
    // the loop and keeps the statement from being stepped.
    for (int i = 0; i < values.size() && ok; ++i)
        ok = bind(statement, i + 1, values.at(i));
    const StatementRow row(statement);
    while (ok) {
        const int step = sqlite3_step(statement);
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW) {
            qWarning().noquote() << "sqlite step failed:" << sqlite3_errmsg(mDb) << "in" << sql;
            ok = false;
            break;
        }
        // A handler that returns false ends the reading early, which still counts as success.
        // Without a handler the rows are passed over until the statement is done.
        if (onRow && !onRow(row))
            break;
    }
    // Runs after failures too: an unreset statement could keep its read lock and could not be
    // bound again. A reset keeps the bound values, so they are cleared separately, and a later
    // call with fewer values gets NULL for the rest.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return ok;
}

// Statements run in order up to the first failure; those before it stay in effect unless a
// transaction around them is rolled back.
bool QZ_SqliteDatabase::executeScript(const QByteArray &sql)
{
    if (!mDb)
        return false;
    char *error = nullptr;
    if (sqlite3_exec(mDb, sql.constData(), nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    qWarning().noquote() << "sqlite failed:" << (error ? error : "") << "in" << sql;
    sqlite3_free(error);
    return false;
}

int QZ_SqliteDatabase::changes() const
{
    return mDb ? sqlite3_changes(mDb) : 0;
}

bool QZ_SqliteDatabase::failedOnDamage() const
{
    if (!mDb)
        return false;
    // The code describes the connection's latest call, so ask right after the failure, before
    // anything else runs on it.
    const int code = sqlite3_errcode(mDb);
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

bool QZ_SqliteDatabase::failedOnFull() const
{
    return mDb && sqlite3_errcode(mDb) == SQLITE_FULL;
}

void QZ_SqliteDatabase::handOverCheckpoints(CommitHandler onCommit)
{
    if (!mDb)
        return;
    // The hook calls this handler without testing it, so it must not be empty.
    mOnCommit = std::move(onCommit);
    // SQLite's automatic checkpoint is itself the connection's one WAL hook: installing ours ends it.
    sqlite3_wal_hook(
        mDb,
        [](void *self, sqlite3 *, const char *, int logPages) {
            // Called after each commit to the log, with the number of pages now in it. With the
            // automatic checkpoint gone, the log keeps growing until someone runs one.
            static_cast<QZ_SqliteDatabase *>(self)->mOnCommit(logPages);
            return SQLITE_OK;
        },
        this);
}

// The entry the application looks up when it opens its first database connection.
extern "C" Q_DECL_EXPORT QZ_SqlDatabase *qz_openSqlDatabase(const QString &path)
{
    return new QZ_SqliteDatabase(path);
}
