/*
 * Formats one display line, leaving the build out for one edition and cutting it from the bundle
 * version for the others.
 */
#include "QZ_AboutVersionText.h"

#include "QZ_SystemConfig.h"

QString QZ_AboutVersionText::text(const QString &productName, const QString &shortVersion,
                                  const QString &bundleVersion, int edition)
{
    if (edition == QZ_SystemConfig::kEditionCustomer4)
        return QStringLiteral("%1 V%2").arg(productName, shortVersion);
    const QString build = bundleVersion.mid(bundleVersion.lastIndexOf(QLatin1Char('.')) + 1);
    return QStringLiteral("%1 V%2(%3)").arg(productName, shortVersion, build);
}
