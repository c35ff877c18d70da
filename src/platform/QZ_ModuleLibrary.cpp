#include "QZ_ModuleLibrary.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QHash>
#include <QLibrary>

namespace {
// Resolved entries by library name; the libraries stay loaded for the life of the process.
QHash<QString, QFunctionPointer> &resolvedEntries()
{
    static QHash<QString, QFunctionPointer> entries;
    return entries;
}
} // namespace

QFunctionPointer QZ_ModuleLibrary::resolve(const QString &libraryName, const QString &buildPath, const char *entryName)
{
    if (const QFunctionPointer known = resolvedEntries().value(libraryName))
        return known;
    const QStringList candidates{QDir(QCoreApplication::applicationDirPath()).filePath(libraryName), buildPath};
    for (const QString &path : candidates) {
        QLibrary library(path);
        if (!library.load())
            continue;
        if (const QFunctionPointer entry = library.resolve(entryName)) {
            resolvedEntries().insert(libraryName, entry);
            return entry;
        }
        qWarning() << "library lacks its entry" << entryName << ":" << library.fileName();
    }
    qWarning() << "library not found:" << libraryName;
    return nullptr;
}

bool QZ_ModuleLibrary::isLoaded(const QString &libraryName)
{
    return resolvedEntries().contains(libraryName);
}
