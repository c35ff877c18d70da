/*
 * Works out stride, distance, calories and progress from the numbers passed in, keeping no state.
 * Distance and calories are multiplied in double precision, narrowed to float once and handed to
 * RoundBankers, which rounds the decimal text digit by digit. Both progress functions answer a
 * zero target before dividing; the percent text may pass 100 while the ring stops at 1.
 */
#include "QZ_ActivityFigures.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {
// Rows must stay in ascending height, since the first one that fits is taken: 80 gives 0.20, 81
// gives 0.22, and heights above 150 fall through to kTallStride.
struct StrideStep {
    float upToHeight;
    double stride;
};
// Each stride holds up to and including its height.
constexpr StrideStep kStrides[] = {{80, 0.20},  {90, 0.22},  {100, 0.235}, {110, 0.265},
                                   {120, 0.305}, {130, 0.345}, {140, 0.39},  {150, 0.445}};
constexpr double kTallStride = 0.48;

// Rounds a plain decimal text ("-12.345") to `places`, halves away from zero.
QString roundDecimalText(const QString &text, int places)
{
    // With the sign set aside, rounding up the digits means away from zero: -0.125 to two places
    // becomes -0.13.
    const bool negative = text.startsWith(QLatin1Char('-'));
    QString digits = negative ? text.mid(1) : text;
    qsizetype point = digits.indexOf(QLatin1Char('.'));
    if (point < 0) {
        point = digits.size();
        digits += QLatin1Char('.');
    }
    QString whole = digits.left(point);
    QString fraction = digits.mid(point + 1);
    // Only the first dropped digit decides.
    const bool roundUp = fraction.size() > places && fraction.at(places) >= QLatin1Char('5');
    // Padding gives the fraction exactly `places` digits, so the point can be put back by counting
    // from the right.
    fraction = fraction.left(places).leftJustified(places, QLatin1Char('0'));
    QString all = whole + fraction;
    if (roundUp) {
        // The carry runs left through the nines: 9.999 to two places is "999", turns into "000",
        // gains a leading 1 and ends as "10".
        qsizetype i = all.size() - 1;
        for (; i >= 0 && all.at(i) == QLatin1Char('9'); --i)
            all[i] = QLatin1Char('0');
        if (i < 0)
            all.prepend(QLatin1Char('1'));
        else
            all[i] = QChar(all.at(i).unicode() + 1);
    }
    whole = all.left(all.size() - places);
    fraction = all.right(places);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    QString result = fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
    // -0.004 to two places leaves "0", which must not be written as "-0".
    const bool zero = result == QLatin1String("0");
    return negative && !zero ? QLatin1Char('-') + result : result;
}
} // namespace

double QZ_ActivityFigures::strideForHeight(float heightCm)
{
    for (const StrideStep &step : kStrides)
        if (heightCm <= step.upToHeight)
            return step.stride;
    return kTallStride;
}

QString QZ_ActivityFigures::getDistanceWithSteps(qint64 steps, float heightCm)
{
    // 10000 steps at 170 cm are 10000 × 0.48, written as "4800".
    const float distance = float(double(steps) * strideForHeight(heightCm));
    return RoundBankers(distance, 2);
}

QString QZ_ActivityFigures::getKcalByDistance(float distanceMetres, float weightKg)
{
    // Kilometres times kilograms: 4800 m at 60 kg give 288.
    const float kcal = float(double(distanceMetres) * double(weightKg) / 1000.0);
    return RoundBankers(kcal, 2);
}

QString QZ_ActivityFigures::RoundBankers(float value, int places)
{
    // The shortest decimal text that reads back as the same single-precision number: 9.15f is
    // rounded as 9.15, not as the binary 9.1499996.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (written.ec != std::errc())
        return QStringLiteral("0");
    // to_chars writes no closing null, so the length comes from its end pointer.
    return roundDecimalText(QString::fromLatin1(buffer, written.ptr - buffer), std::max(0, places));
}

QString QZ_ActivityFigures::percentText(qint64 steps, qint64 target)
{
    if (target == 0)
        return QStringLiteral("0%");
    // A watch may report absurd counts: the product stays in 64 bits and saturates.
    constexpr qint64 kLimit = std::numeric_limits<qint64>::max() / 100;
    // Limiting the steps before multiplying is what prevents the overflow. 2500 of 1000 gives 250,
    // and 1999 of 2000 gives 99, not 100.
    const qint64 scaled = std::clamp(steps, -kLimit, kLimit) * 100;
    return QString::number(scaled / target) + QLatin1Char('%');
}

float QZ_ActivityFigures::ringPercent(qint64 steps, qint64 target)
{
    if (target == 0)
        return 0;
    return std::clamp(float(double(steps) / double(target)), 0.0f, 1.0f);
}
