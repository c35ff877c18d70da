#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The week row of the activity page: the seven calendar days of the week that holds a day, and
// one star per day whose target was reached.
class QZ_ActivityWeek {
public:
    // What the page hands over to be judged away from the main thread: copies only.
    struct Snapshot {
        QVariantMap shownRecord;
        QVariantList days; // the day records, ascending
        QString today;     // day text
        bool mondayFirst = false;
    };
    struct Stars {
        QString shownDay;
        QStringList weekDays;
        QList<bool> lit;
    };

    // A week starts on Monday when the phone's preferred language is Chinese, else on Sunday.
    static bool startsOnMonday(const QString &preferredLanguage);
    // Day texts of the seven days from the week's first day.
    static QStringList getOneWeekDateStr(const QString &dayText, bool mondayFirst);
    // One flag per week day: reached its target, never for a day after today.
    static QList<bool> calculateOneWeekStar(const QStringList &weekDays, const QVariantMap &shownRecord,
                                            const QVariantList &days, const QString &today);
    static Stars evaluate(const Snapshot &snapshot);
};
