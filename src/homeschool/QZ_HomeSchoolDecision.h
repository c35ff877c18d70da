#pragma once

#include "HomeShoolEventInfo.h"

#include <QDateTime>
#include <QVariantMap>

#include <optional>

class QZ_NewHomeSchoolConfigModel;

// Where the child is, which part of the school day it is, and the event that the pair makes
// after the day's last event: pure judgements on one configuration and one location record.
class QZ_HomeSchoolDecision {
public:
    // Period status: 0 before the morning start, 1 morning, 2 noon, 3 afternoon, 4 until the
    // latest home time, 5 after it. A bound that does not read as a time gives kNoPeriod.
    static constexpr int kNoPeriod = 6;
    static int periodStatus(const QZ_NewHomeSchoolConfigModel &config, const QDateTime &time);

    enum Position { AtHome = 1, Elsewhere = 2, AtSchool = 3 };
    struct PositionResult {
        int status = Elsewhere;
        std::optional<QVariantMap> home; // the matched home when at home
    };
    static PositionResult positionStatus(const QZ_NewHomeSchoolConfigModel &config, const QVariantMap &record);

    // The code and sub-code of the event, or none (an unlisted combination).
    struct Outcome {
        int code;
        int subCode;
        bool withHome;
    };
    static std::optional<Outcome> decide(int periodStatus, int positionStatus, int lastCode);
    // The new event at the record's time, with the matched home where the row takes one.
    static std::optional<HomeShoolEventInfo> statusControlTable(const QZ_NewHomeSchoolConfigModel &config,
                                                                int positionStatus, int periodStatus,
                                                                const QDateTime &timeStamp,
                                                                const std::optional<QVariantMap> &inHomeInfo);

    // The event's reminder text, empty when it has none.
    static QString remindInfo(const HomeShoolEventInfo &event, const QZ_NewHomeSchoolConfigModel &config);
};
