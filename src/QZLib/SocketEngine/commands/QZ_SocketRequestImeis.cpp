#include "QZ_SocketRequestImeis.h"

#include "QZ_NotificationCenter.h"
#include "QZ_SocketObject.h"

QZ_SocketRequestImeis::QZ_SocketRequestImeis()
{
    QZ_NotificationCenter::defaultCenter()->addObserver(&mLinkObserver, QString::fromLatin1(QZ_SocketObject::kSocketDisconnect),
                                                        [this](const QZ_Notification &) { clear(); });
}

void QZ_SocketRequestImeis::remember(const QString &stamp, const QString &imei)
{
    if (stamp.isEmpty())
        return;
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
