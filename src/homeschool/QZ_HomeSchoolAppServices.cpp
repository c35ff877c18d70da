#include "QZ_HomeSchoolAppServices.h"

#include "QZ_BaseViewController.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_Notifier.h"
#include "QZ_Preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWidget>

namespace {
QString cacheSubfolder(const QString &name)
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    const QString path = base + QLatin1Char('/') + name;
    const QFileInfo existing(path);
    if (!existing.isDir())
        QDir().mkpath(path);
    return path;
}
} // namespace

void QZ_HomeSchoolAppServices::setUserDefaultsSpaceForValueForKey(const QVariant &value, const QString &key)
{
    QZ_Preferences::standard().setValue(key, value);
}

QVariant QZ_HomeSchoolAppServices::getUserDefaultsSpaceforKey(const QString &key)
{
    return QZ_Preferences::standard().value(key);
}

QString QZ_HomeSchoolAppServices::getFileDownLoadPath()
{
    return cacheSubfolder(QStringLiteral("DownloadFiles"));
}

QString QZ_HomeSchoolAppServices::getImageCachePath()
{
    return cacheSubfolder(QStringLiteral("ImageCache"));
}

QZ_BaseViewController *QZ_HomeSchoolAppServices::getCurrentVC()
{
    QWidget *window = QZ_KeyWindow::window();
    if (!window)
        return nullptr;
    // The screen under the window's centre is the one on top: pushed and presented screens cover
    // those below them.
    for (QWidget *at = window->childAt(window->rect().center()); at; at = at->parentWidget())
        if (auto *screen = qobject_cast<QZ_BaseViewController *>(at))
            return screen;
    return nullptr;
}

bool QZ_HomeSchoolAppServices::ApplicationState()
{
    return QZ_GlobalData::shareQZData()->ApplicationState();
}

bool QZ_HomeSchoolAppServices::presentLocalNotificationNowGroupId(const QString &text, int groupId)
{
    QZ_LocalNotification notification;
    notification.body = text;
    notification.userInfo = {{QStringLiteral("applicationID"), kLocalNotificationApplicationId},
                             {QStringLiteral("notificationGroupID"), groupId}};
    QZ_Notifier::instance().postLocalNotification(notification);
    return true;
}
