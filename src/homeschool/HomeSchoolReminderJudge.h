#pragma once

#include <QDateTime>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The older home-school reminder's rules, on its configuration record ("homePostion",
// "schoolPosition", "deviation", "reachSchoolTime", "leaveSchoolTime", "reachHomeTime",
// "frequency"): where a watch is, which part of the day a time falls in, which event the two
// make, and whether the reminder works on a day. Pure functions.
class HomeSchoolReminderJudge {
public:
    enum Position { Undetermined = 0, AtHome = 2, Elsewhere = 3, AtSchool = 4 };
    enum Period { BeforeSchool = 0, SchoolHours = 1, AfterSchool = 2, AfterHomeTime = 3, NoPeriod = 4 };
    enum Event { NotAtSchoolYet = 0, Late = 1, ReachedSchool = 2, OnTheWay = 3, NotHome = 4, ReachedHome = 5 };
    static constexpr double kDefaultRadiusMeters = 100;

    // Nearer home than school: at home within the radius; else at school within it; else elsewhere.
    // Undetermined without a configuration or without either place.
    static int positionStatus(const QVariantMap *config, double lat, double lon);
    // The time of day against school start, school end and home time (minutes only) on the
    // time's own day; NoPeriod without a configuration or when a time is missing.
    static int periodStatus(const QVariantMap *config, const QDateTime &time);
    // The "frequency" character of the date's weekday, Monday first: "1" to "9", "Y" and "T" in
    // either case are true.
    static bool isInFrequency(const QVariantMap &config, const QDateTime &date);
    // The event a position and a period make; none where the table has none.
    static std::optional<int> eventType(int position, int period);
    // Whether the day's events already hold the type or a higher one: events only climb.
    static bool isLogTypeInLogArray(int type, const QVariantList &logArray);
};
