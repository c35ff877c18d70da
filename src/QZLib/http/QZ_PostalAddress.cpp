/*
 * Picks city, district, road and house number out of a geocoder's parts and joins them in one of
 * two orders, depending on the script they are written in.
 */
#include "QZ_PostalAddress.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
QString firstOf(const QVariantMap &parts, std::initializer_list<const char *> keys)
{
    // The keys are tried in order of preference, and a part that is blank after trimming counts as
    // absent.
    for (const char *key : keys) {
        const QString part = parts.value(QLatin1String(key)).toString().trimmed();
        if (!part.isEmpty())
            return part;
    }
    return {};
}
} // namespace

QString QZ_PostalAddress::format(const QVariantMap &parts, const QString &fallback)
{
    const QString city = firstOf(parts, {"city", "town", "village", "county"});
    const QString district = firstOf(parts, {"city_district", "district", "suburb"});
    const QString road = firstOf(parts, {"road", "pedestrian", "street"});
    const QString number = firstOf(parts, {"house_number"});
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    // One Han character in the city, district or road is enough for the Chinese form; the house
    // number has no say.
    const bool chinese = (city + district + road).contains(han);
    QString written;
    if (chinese) {
        written = city + (district == city ? QString() : district) + road + number;
    } else {
        QStringList pieces;
        const QString street = number.isEmpty() ? road : (road.isEmpty() ? number : number + QLatin1Char(' ') + road);
        // Empty and repeated pieces are skipped: road "Main St", number "10" and "Paris" as both
        // district and city give "10 Main St, Paris".
        for (const QString &piece : {street, district, city}) {
            if (!piece.isEmpty() && !pieces.contains(piece))
                pieces << piece;
        }
        written = pieces.join(QStringLiteral(", "));
    }
    return written.isEmpty() ? fallback : written;
}
