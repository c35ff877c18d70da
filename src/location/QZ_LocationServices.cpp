/*
 * Creates the tile source, the geocoder and the phone position and installs each as its
 * interface's implementation.
 */
#include "QZ_LocationServices.h"

#include "QZ_HttpMapTileSource.h"
#include "QZ_NominatimGeocoder.h"
#include "QZ_SystemPhonePosition.h"

#include <QCoreApplication>
#include <QStandardPaths>

void QZ_LocationServices::install(const QString &nmeaReplayFile)
{
    // instance() is null until the application object exists, so this must run after its
    // construction.
    QObject *app = QCoreApplication::instance();
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/mapTiles");
    QZ_MapTileSource::install(new QZ_HttpMapTileSource(cache, QZ_HttpMapTileSource::kDefaultDiskCacheBytes, app));
    QZ_Geocoder::install(new QZ_NominatimGeocoder(app));
    QZ_PhonePosition::install(new QZ_SystemPhonePosition(nmeaReplayFile, app));
}
