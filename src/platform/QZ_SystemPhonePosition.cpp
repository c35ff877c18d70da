/*
 * Picks one position source at construction, an NMEA replay or the platform's default, and passes
 * the coordinate of each fix to the base class through report(). The start and stop overrides only
 * forward to that source.
 */
#include "QZ_SystemPhonePosition.h"

#include <QDebug>
#include <QFile>
#include <QGeoPositionInfoSource>
#include <QLoggingCategory>
#include <QNmeaPositionInfoSource>

namespace {
Q_LOGGING_CATEGORY(lcPosition, "qz.position", QtWarningMsg)
} // namespace

QZ_SystemPhonePosition::QZ_SystemPhonePosition(const QString &nmeaReplayFile, QObject *parent) : QZ_PhonePosition(parent)
{
    if (!nmeaReplayFile.isEmpty()) {
        auto *file = new QFile(nmeaReplayFile, this);
        if (file->open(QIODevice::ReadOnly)) {
            auto *nmea = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode, this);
            nmea->setDevice(file);
            mSource = nmea;
        } else {
            qWarning().noquote() << "phone position: cannot read the NMEA replay" << nmeaReplayFile;
        }
    } else {
        mSource = QGeoPositionInfoSource::createDefaultSource(this);
    }
    // A replay file that cannot be opened ends here too, with no fall back to the default source.
    // Nothing is connected then, and both overrides do nothing.
    if (!mSource) {
        qCDebug(lcPosition) << "phone position: no position source answers";
        setCanLocate(false);
        return;
    }
    // Only a refused access withdraws the ability to locate; other errors, such as a timeout,
    // leave it as it was.
    connect(mSource, &QGeoPositionInfoSource::errorOccurred, this, [this](QGeoPositionInfoSource::Error error) {
        if (error == QGeoPositionInfoSource::AccessError)
            setCanLocate(false);
    });
    connect(mSource, &QGeoPositionInfoSource::positionUpdated, this,
            [this](const QGeoPositionInfo &info) { report(info.coordinate()); });
}

void QZ_SystemPhonePosition::startUpdates()
{
    if (mSource)
        mSource->startUpdates();
}

void QZ_SystemPhonePosition::stopUpdates()
{
    if (mSource)
        mSource->stopUpdates();
}
