#pragma once

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>
#include <thread>

// SQLite's default file system with a record of who writes what: each write and sync of a
// database file and of a write-ahead log, with the thread that did it. In WAL mode only a
// checkpoint writes or syncs the database file itself, so the record says where checkpoints ran;
// a write at a log's start is the header of a log started over.
// Made the default while it lives; connections opened before it do not pass through it.
class FileWriteRecorder {
public:
    enum class Kind { DatabaseWrite, DatabaseSync, LogWrite, LogSync };
    struct Event {
        Kind kind;
        std::thread::id thread;
        sqlite3_int64 offset; // where a write began
        sqlite3_int64 end;    // where it ended
    };

    FileWriteRecorder()
    {
        mReal = sqlite3_vfs_find(nullptr);
        mVfs = *mReal;
        mVfs.szOsFile = int(sizeof(File)) + mReal->szOsFile;
        mVfs.zName = "write-recorder";
        mVfs.pAppData = this;
        mVfs.pNext = nullptr;
        mVfs.xOpen = &open;
        sqlite3_vfs_register(&mVfs, 1);
    }
    ~FileWriteRecorder()
    {
        sqlite3_vfs_unregister(&mVfs);
        sqlite3_vfs_register(mReal, 1);
    }
    FileWriteRecorder(const FileWriteRecorder &) = delete;
    FileWriteRecorder &operator=(const FileWriteRecorder &) = delete;

    void clear()
    {
        const QMutexLocker lock(&mMutex);
        mEvents.clear();
    }
    QList<Event> events() const
    {
        const QMutexLocker lock(&mMutex);
        return mEvents;
    }
    // Writes and syncs of a database file itself made on that thread.
    int databaseTouchesOn(std::thread::id thread) const
    {
        int touches = 0;
        for (const Event &event : events())
            touches += (event.kind == Kind::DatabaseWrite || event.kind == Kind::DatabaseSync) && event.thread == thread;
        return touches;
    }
    // Syncs of a log, and writes of its header (its first bytes), made on that thread.
    int logHeaderWritesAndSyncsOn(std::thread::id thread) const
    {
        int count = 0;
        for (const Event &event : events())
            count += event.thread == thread
                     && (event.kind == Kind::LogSync || (event.kind == Kind::LogWrite && event.offset == 0));
        return count;
    }
    // Whether a thread other than that one wrote a log's header.
    bool logHeaderWrittenBesides(std::thread::id thread) const
    {
        const QList<Event> all = events();
        return std::any_of(all.cbegin(), all.cend(), [thread](const Event &event) {
            return event.kind == Kind::LogWrite && event.offset == 0 && event.thread != thread;
        });
    }
    // The furthest any log write reached, in bytes from the log's start.
    sqlite3_int64 longestLog() const
    {
        sqlite3_int64 longest = 0;
        for (const Event &event : events())
            if (event.kind == Kind::LogWrite)
                longest = std::max(longest, event.end);
        return longest;
    }

private:
    enum class Role { Other, Database, Log };
    struct File {
        sqlite3_file base;
        FileWriteRecorder *recorder;
        Role role;
        sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
    };
    static File *file(sqlite3_file *opened) { return reinterpret_cast<File *>(opened); }
    static sqlite3_file *real(sqlite3_file *opened) { return file(opened)->real(); }

    void record(Kind kind, sqlite3_int64 offset, sqlite3_int64 end)
    {
        const QMutexLocker lock(&mMutex);
        mEvents.append({kind, std::this_thread::get_id(), offset, end});
    }

    static int open(sqlite3_vfs *vfs, const char *name, sqlite3_file *opened, int flags, int *outFlags)
    {
        auto *recorder = static_cast<FileWriteRecorder *>(vfs->pAppData);
        File *ours = file(opened);
        std::memset(ours, 0, sizeof(File));
        ours->recorder = recorder;
        ours->role = flags & SQLITE_OPEN_MAIN_DB ? Role::Database : flags & SQLITE_OPEN_WAL ? Role::Log : Role::Other;
        const int rc = recorder->mReal->xOpen(recorder->mReal, name, ours->real(), flags, outFlags);
        // A file the real system could not open has no methods, so SQLite closes nothing.
        ours->base.pMethods = ours->real()->pMethods ? &kMethods : nullptr;
        return rc;
    }

    static constexpr sqlite3_io_methods kMethods = {
        3,
        [](sqlite3_file *f) { return real(f)->pMethods->xClose(real(f)); },
        [](sqlite3_file *f, void *buffer, int amount, sqlite3_int64 offset) {
            return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
        },
        [](sqlite3_file *f, const void *buffer, int amount, sqlite3_int64 offset) {
            if (file(f)->role != Role::Other)
                file(f)->recorder->record(file(f)->role == Role::Database ? Kind::DatabaseWrite : Kind::LogWrite,
                                          offset, offset + amount);
            return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
        },
        [](sqlite3_file *f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); },
        [](sqlite3_file *f, int flags) {
            if (file(f)->role != Role::Other)
                file(f)->recorder->record(file(f)->role == Role::Database ? Kind::DatabaseSync : Kind::LogSync, 0, 0);
            return real(f)->pMethods->xSync(real(f), flags);
        },
        [](sqlite3_file *f, sqlite3_int64 *size) { return real(f)->pMethods->xFileSize(real(f), size); },
        [](sqlite3_file *f, int level) { return real(f)->pMethods->xLock(real(f), level); },
        [](sqlite3_file *f, int level) { return real(f)->pMethods->xUnlock(real(f), level); },
        [](sqlite3_file *f, int *reserved) { return real(f)->pMethods->xCheckReservedLock(real(f), reserved); },
        [](sqlite3_file *f, int op, void *argument) { return real(f)->pMethods->xFileControl(real(f), op, argument); },
        [](sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); },
        [](sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
        [](sqlite3_file *f, int region, int size, int extend, void volatile **mapped) {
            return real(f)->pMethods->xShmMap(real(f), region, size, extend, mapped);
        },
        [](sqlite3_file *f, int offset, int count, int flags) {
            return real(f)->pMethods->xShmLock(real(f), offset, count, flags);
        },
        [](sqlite3_file *f) { real(f)->pMethods->xShmBarrier(real(f)); },
        [](sqlite3_file *f, int deleteIt) { return real(f)->pMethods->xShmUnmap(real(f), deleteIt); },
        [](sqlite3_file *f, sqlite3_int64 offset, int amount, void **pages) {
            return real(f)->pMethods->xFetch(real(f), offset, amount, pages);
        },
        [](sqlite3_file *f, sqlite3_int64 offset, void *page) {
            return real(f)->pMethods->xUnfetch(real(f), offset, page);
        },
    };

    sqlite3_vfs *mReal = nullptr;
    sqlite3_vfs mVfs{};
    mutable QMutex mMutex;
    QList<Event> mEvents;
};
