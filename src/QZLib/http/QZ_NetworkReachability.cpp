/*
 * Passes Qt's view of the network on to the shared QZ_Reachability object. install() loads the
 * backend, connects its change signals and then hands over the current state; both the signals and
 * that first hand-over read the state through the same two helpers.
 */
#include "QZ_NetworkReachability.h"

#include "QZ_Reachability.h"

#include <QNetworkInformation>

namespace {
bool systemReachable()
{
    const QNetworkInformation *info = QNetworkInformation::instance();
    // Only a definite "disconnected" counts as down: an unknown state must not block connecting.
    return !info || info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

QZ_Reachability::NetworkKind systemNetworkKind()
{
    // The instance is null until a backend is loaded, and a backend need not report the transport
    // medium; both cases count as Other.
    const QNetworkInformation *info = QNetworkInformation::instance();
    if (!info || !info->supports(QNetworkInformation::Feature::TransportMedium))
        return QZ_Reachability::NetworkKind::Other;
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::WiFi: return QZ_Reachability::NetworkKind::WiFi;
    case QNetworkInformation::TransportMedium::Cellular: return QZ_Reachability::NetworkKind::Cellular;
    default: return QZ_Reachability::NetworkKind::Other;
    }
}
} // namespace

void QZ_NetworkReachability::install()
{
    static bool installed = false;
    if (installed || !QNetworkInformation::loadDefaultBackend())
        return;
    // Set only once a backend has loaded, so a call that failed can be repeated, while a repeat
    // after success does not connect the signals twice.
    installed = true;
    QObject::connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged,
                     QZ_Reachability::shared(), [] { QZ_Reachability::shared()->setSystemReachable(systemReachable()); });
    QObject::connect(QNetworkInformation::instance(), &QNetworkInformation::transportMediumChanged,
                     QZ_Reachability::shared(), [] { QZ_Reachability::shared()->setSystemNetworkKind(systemNetworkKind()); });
    // The signals report changes only, so the state at start-up is handed over here. The kind goes
    // first and is already current when the reachability is set.
    QZ_Reachability::shared()->setSystemNetworkKind(systemNetworkKind());
    QZ_Reachability::shared()->setSystemReachable(systemReachable());
}
