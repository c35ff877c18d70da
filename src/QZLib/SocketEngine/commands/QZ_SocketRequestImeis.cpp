/*
 * Keeps a hash and a list in step: the hash finds the watch for a stamp, the list tells which
 * stamp is oldest and is dropped first once more than 32 are held.
 */
#include "QZ_SocketRequestImeis.h"

#include "QZ_SessionNotices.h"

QZ_SocketRequestImeis::QZ_SocketRequestImeis()
{
    QZ_AppEvent<QZ_LinkDropped>::subscribe(&mLinkObserver, [this](const QZ_LinkDropped &) { clear(); });
}

void QZ_SocketRequestImeis::remember(const QString &stamp, const QString &imei)
{
    if (stamp.isEmpty())
        return;
    // A repeated stamp takes the new imei but keeps its old place in the order.
    if (!mImeis.contains(stamp))
        mOrder.append(stamp);
    mImeis.insert(stamp, imei);
    while (mOrder.size() > kMaxPending)
        mImeis.remove(mOrder.takeFirst());
}

QString QZ_SocketRequestImeis::take(const QString &stamp)
{
    if (!mImeis.contains(stamp))
        return {};
    mOrder.removeOne(stamp);
    return mImeis.take(stamp);
}

void QZ_SocketRequestImeis::clear()
{
    mImeis.clear();
    mOrder.clear();
}
