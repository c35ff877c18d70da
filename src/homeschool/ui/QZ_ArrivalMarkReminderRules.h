#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// What the older reminder's status and settings screens decide without a screen: today's progress
// from the log, the school days and their Monday-first mask, the order the settings are checked
// in and the limits that keep the three times of a day in order.
class QZ_ArrivalMarkReminderRules {
public:
    // Row tags of the settings screen.
    static constexpr int kHomeRow = 1001;
    static constexpr int kReachHomeRow = 1002;
    static constexpr int kSchoolRow = 1003;
    static constexpr int kReachSchoolRow = 1004;
    static constexpr int kLeaveSchoolRow = 1005;
    static constexpr int kDaysRow = 1006;

    // 0 nothing yet, 1 at school, 2 left school, 3 home: from the last entry of today's log.
    static int progressOfLog(const std::optional<QVariantMap> &log);

    // Weekday-sheet values ("1" Sunday … "7" Saturday) of a Monday-first "frequency"; none unless
    // it has exactly seven characters.
    static QStringList daysOfFrequency(const QString &frequency);
    static QString frequencyOfDays(const QStringList &days);
    // Names from Sunday on, joined by "、"; "每天" for all seven.
    static QString repeatText(const QStringList &days);

    // The message of the first missing or disordered setting, or a null text when all are there.
    static QString firstProblem(const QVariantMap &config, const QStringList &days);

    // A stored time of day moved to today (minutes kept, seconds dropped); invalid without one.
    static QDateTime today(const QVariant &time);
    struct Limits {
        QDateTime earliest; // invalid: open
        QDateTime latest;
    };
    static Limits limitsOf(int row, const QVariantMap &config);
};
