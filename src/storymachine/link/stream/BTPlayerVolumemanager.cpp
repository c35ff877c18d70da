/*
 * Forwards volume reads and writes to QZ_AudioPlayer and registers volume listeners with the
 * default notification center.
 */
#include "BTPlayerVolumemanager.h"

#include "QZ_AudioPlayer.h"
#include "QZ_NotificationCenter.h"

double BTPlayerVolumemanager::volume()
{
    return QZ_AudioPlayer::applicationVolume();
}

void BTPlayerVolumemanager::setVolume(double volume)
{
    QZ_AudioPlayer::setApplicationVolume(float(volume));
}

void BTPlayerVolumemanager::addHardKeyVolumeListener(QObject *observer, std::function<void()> selector)
{
    // The lambda holds its own copy of selector and drops the notification; selector must not be
    // empty, as calling an empty std::function throws.
    QZ_NotificationCenter::defaultCenter()->addObserver(observer, kSystemVolumeDidChange,
                                                        [selector](const QZ_Notification &) { selector(); });
}

void BTPlayerVolumemanager::removeVolumeListener(QObject *observer)
{
    QZ_NotificationCenter::defaultCenter()->removeObserver(observer, kSystemVolumeDidChange);
}
