#include "QZ_ModuleLibrary.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QHash>
#include <QLibrary>
#include <QMutex>

namespace {
// The path each library was loaded from, and the resolved entries by library and entry name; the
// libraries stay loaded for the life of the process.
QHash<QString, QString> &loadedPaths()
{
    static QHash<QString, QString> paths;
    return paths;
}

QHash<QString, QFunctionPointer> &resolvedEntries()
{
    static QHash<QString, QFunctionPointer> entries;
    return entries;
}

// Worker threads (the database's among them) load their libraries too.
QMutex &tableLock()
{
    static QMutex lock;
    return lock;
}
} // namespace

QFunctionPointer QZ_ModuleLibrary::resolve(const QString &libraryName, const QString &buildPath, const char *entryName)
{
    const QMutexLocker locked(&tableLock());
    const QString entryKey = libraryName + QLatin1Char('/') + QLatin1String(entryName);
    if (const QFunctionPointer known = resolvedEntries().value(entryKey))
        return known;
    const QString loaded = loadedPaths().value(libraryName);
    const QStringList candidates =
        loaded.isEmpty() ? QStringList{QDir(QCoreApplication::applicationDirPath()).filePath(libraryName), buildPath}
                         : QStringList{loaded};
    for (const QString &path : candidates) {
        QLibrary library(path);
        if (!library.load())
            continue;
        if (const QFunctionPointer entry = library.resolve(entryName)) {
            loadedPaths().insert(libraryName, path);
            resolvedEntries().insert(entryKey, entry);
            return entry;
        }
        qWarning() << "library lacks its entry" << entryName << ":" << library.fileName();
    }
    qWarning() << "library not found:" << libraryName;
    return nullptr;
}

bool QZ_ModuleLibrary::isLoaded(const QString &libraryName)
{
    const QMutexLocker locked(&tableLock());
    return loadedPaths().contains(libraryName);
}
