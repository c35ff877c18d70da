/*
 * Builds a folder's path and asks for the folder on every call, so one deleted while the
 * application runs is created again the next time its path is needed.
 */
#include "QZ_ChatFolders.h"

#include "QZ_Paths.h"

#include <QDir>

namespace {
QString documentsFolder(const QString &name)
{
    const QString path = QZ_Paths::documentsFolder() + QLatin1Char('/') + name + QLatin1Char('/');
    QDir().mkpath(path);
    return path;
}
} // namespace

QString QZ_ChatFolders::voice()
{
    return documentsFolder(QStringLiteral("qzVoice"));
}

QString QZ_ChatFolders::photo()
{
    return documentsFolder(QStringLiteral("qzFhotoFolder"));
}

QString QZ_ChatFolders::emoticon()
{
    return documentsFolder(QStringLiteral("qzEmo"));
}
