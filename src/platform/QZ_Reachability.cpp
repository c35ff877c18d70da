/*
 * Merges the backend's report with an optional forced answer; both setters store first and then
 * let reportIfChanged() compare the outcome with the last one emitted. Changes of link kind are
 * stored without a signal.
 */
#include "QZ_Reachability.h"

QZ_Reachability *QZ_Reachability::shared()
{
    static QZ_Reachability *instance = new QZ_Reachability;
    return instance;
}

bool QZ_Reachability::isReachable() const
{
    return mForced ? *mForced : mSystem;
}

void QZ_Reachability::setForcedReachable(std::optional<bool> reachable)
{
    mForced = reachable;
    reportIfChanged();
}

void QZ_Reachability::setSystemReachable(bool reachable)
{
    mSystem = reachable;
    reportIfChanged();
}

void QZ_Reachability::reportIfChanged()
{
    // With true forced, a system report of false emits nothing; lifting the force afterwards emits
    // false.
    const bool now = isReachable();
    if (now != mLastReported) {
        mLastReported = now;
        emit reachabilityChanged(now);
    }
}

QZ_Reachability::NetworkKind QZ_Reachability::networkKind() const
{
    if (mForcedKind)
        return *mForcedKind;
    return isReachable() ? mSystemKind : NetworkKind::None;
}

void QZ_Reachability::setForcedNetworkKind(std::optional<NetworkKind> kind)
{
    mForcedKind = kind;
}

void QZ_Reachability::setSystemNetworkKind(NetworkKind kind)
{
    mSystemKind = kind;
}
