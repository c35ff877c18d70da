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
} // namespace

void QZ_NetworkReachability::install()
{
    static bool installed = false;
    if (installed || !QNetworkInformation::loadDefaultBackend())
        return;
    installed = true;
    QObject::connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged,
                     QZ_Reachability::shared(), [] { QZ_Reachability::shared()->setSystemReachable(systemReachable()); });
    QZ_Reachability::shared()->setSystemReachable(systemReachable());
}
