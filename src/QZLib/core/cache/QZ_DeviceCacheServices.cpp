/*
 * Keeps the process-wide list of service implementations; each object joins it when constructed
 * and leaves it when destroyed, and the list does not own them.
 */
#include "QZ_DeviceCacheServices.h"

namespace {
QList<QZ_DeviceCacheServices *> &registry()
{
    static QList<QZ_DeviceCacheServices *> list;
    return list;
}
} // namespace

QZ_DeviceCacheServices::QZ_DeviceCacheServices()
{
    registry().append(this);
}

QZ_DeviceCacheServices::~QZ_DeviceCacheServices()
{
    registry().removeAll(this);
}

const QList<QZ_DeviceCacheServices *> &QZ_DeviceCacheServices::registered()
{
    return registry();
}
