#include "QZ_Reachability.h"

#include <QNetworkInformation>

QZ_Reachability *QZ_Reachability::shared()
{
    static QZ_Reachability *instance = new QZ_Reachability;
    return instance;
}

QZ_Reachability::QZ_Reachability()
{
    if (QNetworkInformation::loadDefaultBackend()) {
        connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this, [this] {
            if (mForced)
                return;
            const bool now = systemReachable();
            if (now != mLastReported) {
                mLastReported = now;
                emit reachabilityChanged(now);
            }
        });
    }
    mLastReported = systemReachable();
}

bool QZ_Reachability::systemReachable() const
{
    const QNetworkInformation *info = QNetworkInformation::instance();
    // Only a definite "disconnected" counts as down: an unknown state must not block connecting.
    return !info || info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

bool QZ_Reachability::isReachable() const
{
    return mForced ? *mForced : systemReachable();
}

void QZ_Reachability::setForcedReachable(std::optional<bool> reachable)
{
    mForced = reachable;
    const bool now = isReachable();
    if (now != mLastReported) {
        mLastReported = now;
        emit reachabilityChanged(now);
    }
}
