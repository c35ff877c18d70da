#pragma once

#include "QZ_SqlDatabase.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

// One SQLite connection with its prepared statements cached by their text. Values always travel
// as bound parameters, never inside the statement text. Not thread-safe: one caller at a time.
// Every connection writes ahead to a log (WAL) and syncs the file only at checkpoints
// (synchronous=NORMAL: a power cut may lose the last commits, never the file), enforces foreign
// keys and waits up to 5 s for a lock held by another connection. The statements run in the
// database library (qz_sqlite beside qzwatch), loaded with the first connection; without it the
// connection stays closed.
class QZ_SqlConnection {
public:
    // The columns of the row being stepped, by position in the statement's result.
    using Row = QZ_SqlRow;
    // Called once per result row; returning false stops the stepping.
    using RowHandler = QZ_SqlDatabase::RowHandler;

    explicit QZ_SqlConnection(const QString &path);
    ~QZ_SqlConnection();
    QZ_SqlConnection(const QZ_SqlConnection &) = delete;
    QZ_SqlConnection &operator=(const QZ_SqlConnection &) = delete;

    bool isOpen() const { return mDatabase && mDatabase->isOpen(); }
    // Runs one statement with its values bound in order (an invalid QVariant binds NULL).
    // Returns false when the statement could not be prepared or failed.
    bool execute(const char *sql, const QVariantList &values = {}, const RowHandler &onRow = {});
    // Runs SQL text that binds nothing (schema changes, pragmas), without caching it.
    bool executeScript(const QByteArray &sql);
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;
    // Commits stop checkpointing the log on this connection; each hands the log's length in pages
    // to onCommit on the committing thread instead.
    void handOverCheckpoints(QZ_SqlDatabase::CommitHandler onCommit);
    // The schema version kept in the file's header (PRAGMA user_version); -1 when unreadable.
    int userVersion();
    bool setUserVersion(int version);
    // True when the file is no database or its pages fail SQLite's quick check; a file that is
    // busy, locked or cannot be read is not damaged (nothing is known of its pages).
    bool isDamaged();
    bool tableExists(const QString &table);
    bool columnExists(const QString &table, const QString &column);

private:
    // A statement that failed for want of space tells the user (QZ_StorageFull).
    bool reported(bool succeeded) const;

    std::unique_ptr<QZ_SqlDatabase> mDatabase;
};
