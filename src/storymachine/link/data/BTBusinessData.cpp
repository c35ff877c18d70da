/*
 * Builds the log line of a business item by joining its fields with their labels, with both times
 * passed through dateText().
 */
#include "BTBusinessData.h"

#include <QDateTime>

namespace {
QString dateText(double secondsSince1970)
{
    // The time is made in UTC because the "+0000" is fixed text. The cast drops fractions of a
    // millisecond; 1.5 becomes 1500 ms and shows as 1970-01-01 00:00:01 +0000.
    return QDateTime::fromMSecsSinceEpoch(qint64(secondsSince1970 * 1000), Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"));
}
} // namespace

QString BTBusinessData::description() const
{
    // Joined rather than filled in, so a "%1" inside a text stays as it is.
    return QStringLiteral("id:") + QString::number(ID) + QStringLiteral(" type:") + QString::number(businessType)
           + QStringLiteral(" title:") + title + QStringLiteral(" image:") + picUrl + QStringLiteral(" run:") + runUrl
           + QStringLiteral(" open:") + openUrl + QStringLiteral(" desc:") + desc + QStringLiteral(" begin:")
           + dateText(beginTime) + QStringLiteral(" end:") + dateText(endTime) + QStringLiteral(" hot:")
           + QString::number(hot);
}
