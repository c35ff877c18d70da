#pragma once

#include "HomeShoolTimeInfo.h"

#include <QString>
#include <QStringList>

class QZ_NewHomeSchoolConfigModel;

// The time-set page's edit buffer: five times of a school day as "HH:mm" (or empty) and the
// weekday mask, Sunday first. It is read from a configuration, checked, and turned into the four
// periods the manager saves.
class QZ_HomeSchoolTimeBuffer {
public:
    // Buffer rows in table order.
    enum Row { MorningArrive, Siesta, NoonArrive, AfterSchool, ArriveHome, RowCount };

    static QZ_HomeSchoolTimeBuffer fromConfig(const QZ_NewHomeSchoolConfigModel &config);

    QString time(int row) const { return row >= 0 && row < RowCount ? mTimes[row] : QString(); }
    void setTime(int row, const QString &hhColonMm);
    QString mask() const { return mMask; }
    void setMask(const QString &mask) { mMask = mask; }

    // Every time set and readable, rising strictly through the day, and a mask.
    bool isValid() const;
    // The four periods for saving: the configuration's copy (ids kept) with the buffer's times,
    // the mask in all four, the configuration's switch passed through and the noon switch.
    HomeShoolTimeInfo toPeriods(const QZ_NewHomeSchoolConfigModel &config, const QString &wearerId,
                                const QString &imei, bool noonReminder) const;

    // "HHmm" of a buffer time, or empty when it does not read as a time of day.
    static QString digits(const QString &hhColonMm);
    // The buffer's form of a period's "HHmm": "HH:mm", or empty.
    static QString colonOf(const QString &hhmm);

private:
    QString mTimes[RowCount];
    QString mMask;
};
