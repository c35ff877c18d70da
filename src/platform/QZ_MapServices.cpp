/*
 * Keeps one process-wide record, in which a non-empty reason means maps are off.
 */
#include "QZ_MapServices.h"

#include <QDebug>

QZ_MapServices &QZ_MapServices::shared()
{
    static QZ_MapServices services;
    return services;
}

void QZ_MapServices::disableMaps(const QString &reason)
{
    mDisabledReason = reason;
    qWarning().noquote() << "maps disabled:" << reason;
}
