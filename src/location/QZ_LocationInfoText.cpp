#include "QZ_LocationInfoText.h"

#include "QZ_WatchLocation.h"

#include <QVariantMap>

namespace {
constexpr int kCenturyUpTo = 13;
constexpr int kSeparatedUpTo = 18;
// Each separator goes in after the one before it, the last at index 16: the text needs 12 characters.
constexpr int kRoomForSeparators = 12;
} // namespace

QString QZ_LocationInfoText::formatTime(const QString &time)
{
    if (time.size() > kSeparatedUpTo)
        return time;
    QString text = time.size() <= kCenturyUpTo ? QStringLiteral("20") + time : time;
    // A short text would take its separators past its end: it is shown as it came.
    if (text.size() < kRoomForSeparators)
        return time;
    text.insert(4, QLatin1Char('-'));
    text.insert(7, QLatin1Char('-'));
    text.insert(10, QLatin1Char(' '));
    text.insert(13, QLatin1Char(':'));
    text.insert(16, QLatin1Char(':'));
    return text;
}

QString QZ_LocationInfoText::locTypeImage(const QVariant &locType, const QVariant &cachedWt)
{
    // Numbers or numeric texts; a missing or null value is no type.
    if (QZ_WatchLocation::degrees(cachedWt) == 1)
        return QStringLiteral("qzloc_wifiCorrection.png");
    switch (int(QZ_WatchLocation::degrees(locType).value_or(-1))) {
    case 0: return QStringLiteral("qzloc_gps.png");
    case 2: return QStringLiteral("qzloc_wifi.png");
    case 3: return QStringLiteral("qzloc_wifiCorrection.png");
    default: return QStringLiteral("qzloc_lbs.png");
    }
}

QString QZ_LocationInfoText::titleLine(const QVariantMap &record)
{
    const QString name = record.value(QStringLiteral("wearName")).toString();
    const QVariant time = record.value(QStringLiteral("time"));
    const QString known = time.typeId() == QMetaType::QString && !time.toString().isEmpty()
                              ? time.toString()
                              : record.value(QStringLiteral("lastUpdatedTime")).toString();
    if (known.isEmpty())
        return name;
    return name + QStringLiteral("  ") + formatTime(known);
}
