/*
 * Swaps the size at the end of a picture address for the one a type selects.
 */
#include "BTImagePiexHelper.h"

#include <array>

QString BTImagePiexHelper::picURLWithType(int type, const QString &baseURL)
{
    // Returned as it is, even when it is just "/0".
    if (baseURL.size() <= 2)
        return baseURL;
    QString base;
    if (baseURL.endsWith(QLatin1String("/0")))
        base = baseURL.chopped(1);
    else if (baseURL.endsWith(QLatin1Char('/')))
        base = baseURL;
    else
        return QString();
    // The type is the index: "a/0" with type 1 becomes "a/110", and type 6 gives "a/0" again.
    static const std::array<const char *, 11> sizes{"580", "110", "302", "180", "640", "187", "0", "55", "83", "110", "187"};
    if (type < 0 || type >= int(sizes.size()))
        return base;
    return base + QLatin1String(sizes[size_t(type)]);
}
