/*
 * Converts between texts and dates through one shared formatter. Both conversions pass their
 * arguments to useZoneAndFormat, and what they set stays for later calls, so a call that omits one
 * depends on the calls before it.
 */
#include "CommonFunction.h"

#include "QZ_SharedInstance.h"

#include <QLocale>

namespace {
using CommonFunctionInstance = QZ_SharedInstance<CommonFunction>;

QLocale formatterLocale()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}
} // namespace

CommonFunction *CommonFunction::shareManager()
{
    return CommonFunctionInstance::get([] { return new CommonFunction; });
}

void CommonFunction::destroyShareManager()
{
    CommonFunctionInstance::destroy();
}

void CommonFunction::useZoneAndFormat(const QTimeZone &zone, const QString &format)
{
    if (zone.isValid())
        mZone = zone;
    if (!format.isEmpty())
        mFormat = format;
}

QDateTime CommonFunction::strToDateByFormatByTimeZone(const QString &text, const QString &format, const QTimeZone &zone)
{
    if (text.isEmpty())
        return {};
    useZoneAndFormat(zone, format);
    const QDateTime read = formatterLocale().toDateTime(text, mFormat);
    if (!read.isValid())
        return {};
    // The clock reading is kept, not shifted: "08:00" becomes 08:00 in mZone.
    return QDateTime(read.date(), read.time(), mZone);
}

QString CommonFunction::dateToStrByFormatByTimeZone(const QDateTime &date, const QString &format, const QTimeZone &zone)
{
    if (!date.isValid())
        return {};
    useZoneAndFormat(zone, format);
    return formatterLocale().toString(date.toTimeZone(mZone), mFormat);
}

QDateTime CommonFunction::timezoneConversion(const QDateTime &date)
{
    // With the system at UTC+8, 00:00 UTC becomes 08:00 still marked UTC, a different instant.
    return date.addSecs(QTimeZone::systemTimeZone().offsetFromUtc(date));
}
