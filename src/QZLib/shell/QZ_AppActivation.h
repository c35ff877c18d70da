#pragma once

struct QZ_LocalNotification;

// What the application does as it goes to the background and comes back, and when a local
// notification arrives: the badge is cleared and the scheduled notifications renumbered, a
// sounding alarm stops, and the Bluetooth accompany scan pauses and resumes.
class QZ_AppActivation {
public:
    static void qzlibEnterBackground();
    static void qzlibDidBecomeActive();
    static void applicationDidReceiveLocalNotification(const QZ_LocalNotification *notification);

private:
    static void renumberLocalNotifications();
};
