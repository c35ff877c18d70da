#pragma once

#include <QString>

#include <functional>

class QObject;

// The story module's music volume, over the application's one volume. The player calls
// modifyVolumeByStep at every start; the hard-key pair observes a system notification that
// nothing posts on Linux.
class BTPlayerVolumemanager {
public:
    static inline const QString kSystemVolumeDidChange =
        QStringLiteral("AVSystemController_SystemVolumeDidChangeNotification");

    static void modifyVolumeByStep() {}
    static void increaseVolume() {}
    static void saveVolume() {}
    static float userSaveVolume() { return 0.8f; }
    static bool isMuted() { return false; }
    static double volume();
    static void setVolume(double volume);
    // The observer hears the system volume change from any sender until removed or destroyed.
    static void addHardKeyVolumeListener(QObject *observer, std::function<void()> selector);
    static void removeVolumeListener(QObject *observer);
};
