#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <functional>

// The columns of the row being stepped, by position in the statement's result.
class QZ_SqlRow {
public:
    virtual ~QZ_SqlRow() = default;
    virtual bool isNull(int column) const = 0;
    virtual QString text(int column) const = 0; // a null QString for NULL
    virtual double toDouble(int column) const = 0;
    virtual qint64 toInt64(int column) const = 0;
};

// One open SQLite database file with its prepared statements cached by their text. The database
// library (qz_sqlite, on libsqlite3) implements it; the core's QZ_SqlConnection loads that library
// with the first connection, so start-up never maps libsqlite3. Values always travel as bound
// parameters, never inside the statement text. Not thread-safe: one caller at a time.
class QZ_SqlDatabase {
public:
    // Called once per result row; returning false stops the stepping.
    using RowHandler = std::function<bool(const QZ_SqlRow &)>;
    // Called on the committing thread after each commit with the pages the write-ahead log holds.
    using CommitHandler = std::function<void(int logPages)>;

    virtual ~QZ_SqlDatabase() = default;
    // False when the file could not be opened (the reason is logged); every statement then fails.
    virtual bool isOpen() const = 0;
    // Runs one statement with its values bound in order (an invalid QVariant binds NULL).
    virtual bool execute(const char *sql, const QVariantList &values, const RowHandler &onRow) = 0;
    // Runs SQL text that binds nothing, without caching it.
    virtual bool executeScript(const QByteArray &sql) = 0;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    virtual int changes() const = 0;
    // True when the last statement failed because the file is no database or its pages are
    // damaged; a file that is busy, locked, full or cannot be read is not damaged.
    virtual bool failedOnDamage() const = 0;
    // True when the last statement failed because the disk, or the file's page limit, is full.
    virtual bool failedOnFull() const = 0;
    // From now on a commit never copies the log back into the file itself (SQLite's automatic
    // checkpoint stops); each commit tells onCommit how long the log is, for another connection to
    // checkpoint it.
    virtual void handOverCheckpoints(CommitHandler onCommit) = 0;
};
