/*
 * Checks a bare file name before joining it to a folder and deleting the file.
 */
#include "QZ_FolderFile.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

bool QZ_FolderFile::isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

bool QZ_FolderFile::remove(const QString &folder, const QString &name)
{
    if (name.isEmpty())
        return true;
    if (!isPlainFileName(name)) {
        qWarning().noquote() << "file name refused:" << name.left(80);
        return false;
    }
    // Joined as is, so folder must already end in a separator.
    const QString path = folder + name;
    const QFileInfo info(path);
    // A directory is left in place and counts as done. exists() follows links, so isSymLink() is
    // needed to still remove a dangling one.
    if (info.isDir() || (!info.exists() && !info.isSymLink()))
        return true;
    QFile file(path);
    if (!file.remove()) {
        qWarning().noquote() << QStringLiteral("删除文件时出现问题:%1").arg(file.errorString());
        return false;
    }
    return true;
}
