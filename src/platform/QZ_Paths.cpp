/*
 * Answers where documents go: the folder set by setDocumentsFolder, or else Documents under the
 * application's data location.
 */
#include "QZ_Paths.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString &overrideFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString QZ_Paths::documentsFolder()
{
    QString folder = overrideFolder();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Documents");
    // Done on every call, so a folder deleted while the application runs is made again.
    QDir().mkpath(folder);
    return folder;
}

void QZ_Paths::setDocumentsFolder(const QString &path)
{
    overrideFolder() = path;
}

QString QZ_Paths::documentsSubfolder(const QString &name)
{
    const QString folder = documentsFolder() + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    return folder;
}
