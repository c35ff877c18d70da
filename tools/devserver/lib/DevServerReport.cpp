/*
 * Builds and edits watch reports held as variant maps in wire form. make creates a whole report,
 * and the editing functions take a report by value and return the changed copy, so the caller must
 * keep the result. Battery and strap share one fixed-position status text, which the editors
 * rebuild when it is too short.
 */
#include "DevServerReport.h"

namespace {
constexpr int kBatteryAt = 12;
constexpr int kBatteryDigits = 3;
constexpr int kTakenOffAt = 22;

// Battery at 12-14, then the locating switch 15, interval 16-17, collision switch 18 and level 19,
// belt switch 21, taken-off flag 22, Bluetooth 23.
QString statusText(int battery)
{
    // Twelve zeros, three battery digits and ten flags make 25 characters, so position 22 exists.
    // The battery is bounded to 0-100 and padded: 7 becomes "007", 130 becomes "100".
    return QStringLiteral("000000000000") + QStringLiteral("%1").arg(qBound(0, battery, 100), kBatteryDigits, 10, QLatin1Char('0'))
           + QStringLiteral("1100101000");
}

QString wireTime(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyyMMddHHmmss"));
}
} // namespace

namespace DevServerReport {
QVariantMap make(const QString &imei, double lat, double lon, const QString &address, int battery, int steps,
                 const QDateTime &time)
{
    const QVariantMap fix{{"wt", 1},          {"i", wireTime(time)}, {"id", 1},           {"t", 0},
                          {"o", lon},         {"u", lat},            {"radius", 30},      {"address", address},
                          {"wifi", QVariantList{}}, {"signal", 4}};
    return {{"imei", imei},
            {"st", statusText(battery)},
            {"lct", fix},
            {"act", QVariantMap{{"ss", steps}}},
            {"hit", ""},
            {"hourTime24", 1}};
}

QVariantMap moved(QVariantMap report, double lat, double lon, const QDateTime &time)
{
    // toMap gives a copy, so the changed fix has to be inserted into the report again. Its other
    // keys, such as the address, stay as they were.
    QVariantMap fix = report.value(QStringLiteral("lct")).toMap();
    fix.insert(QStringLiteral("u"), lat);
    fix.insert(QStringLiteral("o"), lon);
    fix.insert(QStringLiteral("i"), wireTime(time));
    report.insert(QStringLiteral("lct"), fix);
    return report;
}

QVariantMap withBattery(QVariantMap report, int battery)
{
    QString status = report.value(QStringLiteral("st")).toString();
    // Too short to hold the battery, the text is rebuilt with default flags; otherwise three
    // digits are replaced in place and the flags survive.
    if (status.size() < kBatteryAt + kBatteryDigits)
        status = statusText(battery);
    else
        status.replace(kBatteryAt, kBatteryDigits,
                       QStringLiteral("%1").arg(qBound(0, battery, 100), kBatteryDigits, 10, QLatin1Char('0')));
    report.insert(QStringLiteral("st"), status);
    return report;
}

QVariantMap withStrapTakenOff(QVariantMap report, bool takenOff)
{
    QString status = report.value(QStringLiteral("st")).toString();
    // Position 22 needs at least 23 characters. The rebuilt text keeps a readable battery; an
    // unreadable one comes back as -1 and is bounded to 0.
    if (status.size() <= kTakenOffAt)
        status = statusText(battery(report));
    status[kTakenOffAt] = takenOff ? QLatin1Char('1') : QLatin1Char('0');
    report.insert(QStringLiteral("st"), status);
    return report;
}

int battery(const QVariantMap &report)
{
    const QString status = report.value(QStringLiteral("st")).toString();
    bool ok = false;
    const int value = status.mid(kBatteryAt, kBatteryDigits).toInt(&ok);
    // The length is tested as well, because a text cut after two battery digits would still parse
    // as a number.
    return ok && status.size() >= kBatteryAt + kBatteryDigits ? value : -1;
}

double latitude(const QVariantMap &report)
{
    // A report without a fix gives 0.0 here and in longitude.
    return report.value(QStringLiteral("lct")).toMap().value(QStringLiteral("u")).toDouble();
}

double longitude(const QVariantMap &report)
{
    return report.value(QStringLiteral("lct")).toMap().value(QStringLiteral("o")).toDouble();
}
} // namespace DevServerReport
