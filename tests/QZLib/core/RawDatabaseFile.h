#pragma once

#include "QZ_FMDBEngine.h"

#include <QStringList>
#include <QtTest>
#include <sqlite3.h>

// The database file beside the engine, read and written as any other SQLite client would.
class RawDatabaseFile {
public:
    RawDatabaseFile() { sqlite3_open(QZ_FMDBEngine::databasePath().toUtf8().constData(), &mDb); }
    ~RawDatabaseFile() { sqlite3_close(mDb); }
    RawDatabaseFile(const RawDatabaseFile &) = delete;
    RawDatabaseFile &operator=(const RawDatabaseFile &) = delete;

    void exec(const QByteArray &sql) { QCOMPARE(sqlite3_exec(mDb, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK); }
    // SQLite's result code, for statements the file may refuse.
    int tryExec(const QByteArray &sql) { return sqlite3_exec(mDb, sql.constData(), nullptr, nullptr, nullptr); }
    // The first column of every row.
    QStringList texts(const char *sql)
    {
        QStringList out;
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(mDb, sql, -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return out;
    }
    QString text(const char *sql) { return texts(sql).value(0); }

private:
    sqlite3 *mDb = nullptr;
};
