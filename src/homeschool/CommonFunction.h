#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

// The home-school module's one shared date formatter, through which the pages turn dates into
// texts and back. Main thread only.
class CommonFunction {
public:
    static CommonFunction *shareManager();
    static void destroyShareManager();

    // Dates on the shared formatter, read and written in en_US whatever the phone's language. An
    // invalid zone or an empty format keeps the one the previous call left on the formatter.
    // Nothing (an invalid date, a null text) for an empty text or an invalid date.
    QDateTime strToDateByFormatByTimeZone(const QString &text, const QString &format, const QTimeZone &zone = {});
    QString dateToStrByFormatByTimeZone(const QDateTime &date, const QString &format, const QTimeZone &zone = {});
    // The date moved by the system time zone's offset from GMT at that date.
    static QDateTime timezoneConversion(const QDateTime &date);

private:
    CommonFunction() = default;
    void useZoneAndFormat(const QTimeZone &zone, const QString &format);

    // The shared formatter's state: each call sets only what it is given.
    QTimeZone mZone = QTimeZone::systemTimeZone();
    QString mFormat;
};
