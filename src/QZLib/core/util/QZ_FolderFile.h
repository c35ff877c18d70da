#pragma once

#include <QString>

// Files named by a bare name inside one of the application's folders: a name from a record or a
// peer never reaches outside its folder.
namespace QZ_FolderFile {
// A plain file name: no folder part, not "." or "..", no NUL.
bool isPlainFileName(const QString &name);
// Removes folder + name. An empty name, or one that names nothing, is done already; a name that
// would leave the folder is refused (false), as is a failed removal.
bool remove(const QString &folder, const QString &name);
} // namespace QZ_FolderFile
