#pragma once

#include <QString>
#include <QVariant>

class QZ_BaseViewController;

// The application around the home-school module: its preferences, its cache folders, the screen
// the user sees, whether it runs in the background, and a local notification now. Main thread only.
class QZ_HomeSchoolAppServices {
public:
    static constexpr int kLocalNotificationApplicationId = 50001;

    static void setUserDefaultsSpaceForValueForKey(const QVariant &value, const QString &key);
    static QVariant getUserDefaultsSpaceforKey(const QString &key);

    // Folders under the user's cache folder, made when missing.
    static QString getFileDownLoadPath();
    static QString getImageCachePath();

    // The screen the user sees in the application's window, or none.
    static QZ_BaseViewController *getCurrentVC();
    // True in the background.
    static bool ApplicationState();
    // A local notification at once with {"applicationID": 50001, "notificationGroupID": groupId}.
    static bool presentLocalNotificationNowGroupId(const QString &text, int groupId);
};
