/*
 * Reads the leading "major.minor" of a version text and turns it into a float.
 */
#include "UIDeviceFloatVersion.h"

#include <QRegularExpression>
#include <QSysInfo>

float UIDeviceFloatVersion::floatVersion()
{
    return parse(QSysInfo::productVersion());
}

float UIDeviceFloatVersion::parse(const QString &version)
{
    // The minor part is optional and anything after it is ignored: "10.15.7" gives 10.15 and "11"
    // gives 11.0.
    static const QRegularExpression leading(QStringLiteral("^(\\d+)(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = leading.match(version);
    if (!match.hasMatch())
        return 0;
    return QStringLiteral("%1.%2").arg(match.captured(1), match.captured(2).isEmpty() ? QStringLiteral("0")
                                                                                      : match.captured(2))
        .toFloat();
}
