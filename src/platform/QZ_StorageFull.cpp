/*
 * Keeps a told flag and the largest failed size under one mutex, which is released before the user
 * is alerted.
 */
#include "QZ_StorageFull.h"

#include "QZ_Localizable.h"
#include "QZ_Notifier.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMutex>
#include <QThread>

namespace {
QMutex gMutex;
bool gTold = false;
qint64 gLargestNotFitting = 0;

void tellUser()
{
    QZ_Notifier::showPlainAlert(QZ_Localizable::text("手机存储空间不足"), {QStringLiteral("storage-full")});
}
} // namespace

void QZ_StorageFull::ranOut(qint64 bytes)
{
    {
        const QMutexLocker lock(&gMutex);
        // The first failure of a spell starts the size afresh, later ones can only raise it. After
        // failures of 100 and 500 bytes, a write of 200 leaves the notice spent, while one of 500
        // lets the next failure tell again.
        gLargestNotFitting = gTold ? qMax(gLargestNotFitting, bytes) : bytes;
        if (gTold)
            return;
        gTold = true;
    }
    qWarning() << "the phone's storage is full: a write of" << bytes << "bytes failed";
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        tellUser();
    else
        QMetaObject::invokeMethod(app, &tellUser, Qt::QueuedConnection);
}

void QZ_StorageFull::wrote(qint64 bytes)
{
    const QMutexLocker lock(&gMutex);
    if (gTold && bytes > 0 && bytes >= gLargestNotFitting)
        gTold = false;
}

void QZ_StorageFull::reset()
{
    const QMutexLocker lock(&gMutex);
    gTold = false;
    gLargestNotFitting = 0;
}
