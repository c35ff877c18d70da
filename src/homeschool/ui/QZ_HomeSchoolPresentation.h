#pragma once

#include "HomeShoolEventInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QZ_NewHomeSchoolConfigModel;

// What the home-school main page shows for one configuration: the five times, the repeat days,
// the two place rows and which of the three states the reminder is in. Pure, so that every
// configuration the server may send is judged the same way without a screen.
struct QZ_HomeSchoolPresentation {
    enum class State { Incomplete, On, Off };

    static constexpr const char *kNoTime = "--";
    static constexpr const char *kDefaultMask = "0111110"; // Monday to Friday

    // 上午到校, 午休, 下午到校, 放学, 到家: "HH:mm" or "--".
    QStringList times;
    QString repeatText;
    QString homeAddress;
    QString schoolAddress;
    State state = State::Incomplete;

    static QZ_HomeSchoolPresentation of(const QZ_NewHomeSchoolConfigModel &config);
    static bool isComplete(const QZ_NewHomeSchoolConfigModel &config);
    // A four-digit "HHmm" as "HH:mm"; anything else as "--".
    static QString timeText(const QString &hhmm);
    // The mask the page works with: the configuration's, or Monday to Friday when it has none.
    static QString maskOrDefault(const QString &mask);

    QString statusText() const;
    QString buttonTitle() const;
    bool buttonEnabled() const { return state != State::Incomplete; }
    QString buttonImage() const { return state == State::Incomplete ? QStringLiteral("qzhs_btndisablebg") : QStringLiteral("qzhs_btnenablebg"); }
    QString statusImage() const { return state == State::On ? QStringLiteral("qzhs_statusenablebg") : QStringLiteral("qzhs_statusdisablebg"); }
    QString clockImage() const { return state == State::On ? QStringLiteral("qzhs_clockenable") : QStringLiteral("qzhs_clockdisable"); }
    // None while incomplete: the icon keeps what it showed.
    std::optional<QString> noticeIcon() const;
};

// The latest-event line: "<name> <text> <HH:mm>" of the last event the configuration gives a
// reminder text; empty without events; none when there are events but none has a text (the line
// keeps what it showed).
std::optional<QString> qzHomeSchoolLatestEventLine(const QList<HomeShoolEventInfo> &events,
                                                   const QZ_NewHomeSchoolConfigModel &config, const QString &wearName);

// An event's "yyyyMMddHHmmss" time written in another format of the phone's time zone; empty when
// the time does not read.
QString qzHomeSchoolEventTime(const HomeShoolEventInfo &event, const char *format);
