/*
 * Ties a single-shot timer to a network reply and aborts the reply when it runs out, with progress
 * signals starting the time afresh.
 */
#include "QZ_TransferTimeout.h"

#include "QZ_Timer.h"

#include <QNetworkReply>

void QZ_TransferTimeout::watch(QNetworkReply *reply, qint64 msecs)
{
    auto *timer = new QZ_Timer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QZ_Timer::timeout, reply, &QNetworkReply::abort);
    const auto restart = [timer, msecs] { timer->start(msecs); };
    QObject::connect(reply, &QNetworkReply::uploadProgress, timer, restart);
    QObject::connect(reply, &QNetworkReply::downloadProgress, timer, restart);
    QObject::connect(reply, &QNetworkReply::finished, timer, &QZ_Timer::stop);
    // Started here as well, so a reply without any progress also times out.
    timer->start(msecs);
}
