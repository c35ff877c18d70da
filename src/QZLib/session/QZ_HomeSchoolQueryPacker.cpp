#include "QZ_HomeSchoolQueryPacker.h"

#include "QZ_SocketKeys.h"
#include "QZ_SocketLocMark.h"

void QZ_HomeSchoolQueryPacker::queryUsrConfig(const QString &wearerId, const QString &imei)
{
    // One wearer only when both are named; otherwise every wearer.
    QVariantMap request;
    if (!wearerId.isEmpty() && !imei.isEmpty())
        request = {{QStringLiteral("wearerId"), wearerId}, {QZ_SocketKeys::kImei, imei}};
    QZ_SocketLocMark::queryLacationData(request);
}
