#pragma once

#include <QDateTime>
#include <QString>

// The one way home-school times turn into dates and back: named formats, the phone's time zone,
// and Gregorian digits read and written whatever the user's locale.
class QZ_HomeSchoolDates {
public:
    static constexpr const char *kStamp = "yyyyMMddHHmmss"; // event and record times
    static constexpr const char *kMinute = "yyyyMMddHHmm";  // a day followed by a period's bound
    static constexpr const char *kDay = "yyyyMMdd";

    // An invalid date when the text is empty or does not read in that format.
    static QDateTime strToDate(const QString &text, const char *format);
    // Empty text for an invalid date.
    static QString dateToStr(const QDateTime &date, const char *format);
    // Now, in the phone's time zone.
    static QDateTime now();
    static QString nowStamp() { return dateToStr(now(), kStamp); }
};
