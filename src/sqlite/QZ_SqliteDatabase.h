#pragma once

#include "QZ_SqlDatabase.h"

#include <QHash>

struct sqlite3;
struct sqlite3_stmt;

// The database interface on libsqlite3. Every connection writes ahead to a log (WAL) and syncs
// the file only at checkpoints (synchronous=NORMAL: a power cut may lose the last commits, never
// the file), enforces foreign keys and waits up to 5 s for a lock held by another connection.
class QZ_SqliteDatabase : public QZ_SqlDatabase {
public:
    explicit QZ_SqliteDatabase(const QString &path);
    ~QZ_SqliteDatabase() override;
    QZ_SqliteDatabase(const QZ_SqliteDatabase &) = delete;
    QZ_SqliteDatabase &operator=(const QZ_SqliteDatabase &) = delete;

    bool isOpen() const override { return mDb != nullptr; }
    bool execute(const char *sql, const QVariantList &values, const RowHandler &onRow) override;
    bool executeScript(const QByteArray &sql) override;
    int changes() const override;
    bool failedOnDamage() const override;
    bool failedOnFull() const override;
    void handOverCheckpoints(CommitHandler onCommit) override;

private:
    sqlite3_stmt *statementFor(const char *sql);

    sqlite3 *mDb = nullptr;
    CommitHandler mOnCommit;
    QHash<QByteArray, sqlite3_stmt *> mStatements;
};
