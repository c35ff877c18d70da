/*
 * Gathers stateless helpers for the module's folders, volume, addresses and device number. The
 * volume methods read the application's volume afresh on each call and write it only when it has
 * to change.
 */
#include "BTUtilityClass.h"

#include "QZ_AudioPlayer.h"
#include "QZ_Clock.h"
#include "QZ_DeviceInfo.h"
#include "QZ_Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QMutex>
#include <QtEndian>

QString BTUtilityClass::getZeviRevozFolderPath()
{
    return QDir(QZ_Paths::documentsFolder()).filePath(QStringLiteral("zeviRevoz"));
}

QString BTUtilityClass::machineRootFolderPath()
{
    static QMutex lock;
    // One thread at a time checks for the folder and makes it, so a second caller waits and then
    // finds it there.
    const QMutexLocker locker(&lock);
    const QString path = QDir(getZeviRevozFolderPath()).filePath(QStringLiteral("machine"));
    if (!QDir(path).exists())
        QDir().mkpath(path);
    return path;
}

bool BTUtilityClass::isContainsString(const QString &text, const QStringList &array)
{
    // The empty tests come first, so an empty text is never found, even in a list that holds an
    // empty element.
    return !text.isEmpty() && !array.isEmpty() && array.contains(text, Qt::CaseSensitive);
}

void BTUtilityClass::lockMachineVolumn()
{
    const float volume = QZ_AudioPlayer::applicationVolume();
    if (volume > kMaxMachineVolume)
        QZ_AudioPlayer::setApplicationVolume(kMaxMachineVolume);
    else if (volume < 0)
        QZ_AudioPlayer::setApplicationVolume(0);
}

void BTUtilityClass::controlMachineVolumn(bool up)
{
    const float volume = QZ_AudioPlayer::applicationVolume();
    // The last step is cut short at the limit: up from 0.65 gives 0.7, not 0.75, and down from
    // 0.05 gives 0.
    if (up && volume < kMaxMachineVolume)
        QZ_AudioPlayer::setApplicationVolume(qMin(volume + kMachineVolumeStep, kMaxMachineVolume));
    else if (!up && volume > 0)
        QZ_AudioPlayer::setApplicationVolume(qMax(volume - kMachineVolumeStep, 0.0f));
}

QString BTUtilityClass::stringUrlByAddingTimestampToUrl(const QString &url)
{
    // 1700000000123 ms becomes "1700000000.123000"; the 'f' format keeps so large a number out of
    // exponent notation.
    const double seconds = double(QZ_Clock::currentMSecsSinceEpoch()) / 1000.0;
    const QString separator = url.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?");
    return url + separator + QStringLiteral("t=") + QString::number(seconds, 'f', 6);
}

quint32 BTUtilityClass::getVedeVeveLibDeviceID()
{
    const QByteArray digest =
        QCryptographicHash::hash(QZ_DeviceInfo::deviceIdentifier().toUtf8(), QCryptographicHash::Sha1);
    // Reading the bytes as big-endian gives the same number on every processor: 01 02 03 04 is
    // 0x01020304.
    return qFromBigEndian<quint32>(digest.constData());
}
