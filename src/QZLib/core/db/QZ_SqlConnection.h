#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

// One SQLite connection with its prepared statements cached by their text. Values always travel
// as bound parameters, never inside the statement text. Not thread-safe: one caller at a time.
// Every connection writes ahead to a log (WAL) and syncs the file only at checkpoints
// (synchronous=NORMAL: a power cut may lose the last commits, never the file), enforces foreign
// keys and waits up to 5 s for a lock held by another connection.
class QZ_SqlConnection {
public:
    // The columns of the row being stepped, by position in the statement's result.
    class Row {
    public:
        explicit Row(sqlite3_stmt *statement) : mStatement(statement) {}
        bool isNull(int column) const;
        QString text(int column) const; // a null QString for NULL
        double toDouble(int column) const;
        qint64 toInt64(int column) const;

    private:
        sqlite3_stmt *mStatement;
    };
    // Called once per result row; returning false stops the stepping.
    using RowHandler = std::function<bool(const Row &)>;

    explicit QZ_SqlConnection(const QString &path);
    ~QZ_SqlConnection();
    QZ_SqlConnection(const QZ_SqlConnection &) = delete;
    QZ_SqlConnection &operator=(const QZ_SqlConnection &) = delete;

    bool isOpen() const { return mDb != nullptr; }
    // Runs one statement with its values bound in order (an invalid QVariant binds NULL).
    // Returns false when the statement could not be prepared or failed.
    bool execute(const char *sql, const QVariantList &values = {}, const RowHandler &onRow = {});
    // Runs SQL text that binds nothing (schema changes, pragmas), without caching it.
    bool executeScript(const QByteArray &sql);
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;
    // The schema version kept in the file's header (PRAGMA user_version); -1 when unreadable.
    int userVersion();
    bool setUserVersion(int version);
    bool tableExists(const QString &table);
    bool columnExists(const QString &table, const QString &column);

private:
    sqlite3_stmt *statementFor(const char *sql);
    bool bind(sqlite3_stmt *statement, int index, const QVariant &value);

    sqlite3 *mDb = nullptr;
    QHash<QByteArray, sqlite3_stmt *> mStatements;
};
