#include "QZ_HomeSchoolDates.h"

#include "QZ_Clock.h"

#include <QLocale>

QDateTime QZ_HomeSchoolDates::strToDate(const QString &text, const char *format)
{
    if (text.isEmpty())
        return {};
    const QString pattern = QString::fromLatin1(format);
    // Fixed-width digits only: a shorter or longer text is no date of this format.
    if (text.size() != pattern.size())
        return {};
    const QDateTime read = QLocale::c().toDateTime(text, pattern);
    if (!read.isValid())
        return {};
    // Local time rather than a named zone: the preferences keep dates in a format that has no
    // room for a zone, and read one back with a warning.
    return QDateTime(read.date(), read.time(), Qt::LocalTime);
}

QString QZ_HomeSchoolDates::dateToStr(const QDateTime &date, const char *format)
{
    if (!date.isValid())
        return {};
    return QLocale::c().toString(date.toLocalTime(), QString::fromLatin1(format));
}

QDateTime QZ_HomeSchoolDates::now()
{
    return QZ_Clock::now().toLocalTime();
}
