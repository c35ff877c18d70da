#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>

// The one way a switch that needs the watch's continuous location (fence, saved places, the
// home-school reminders) gets it. A watch that already locates continuously only gets the
// all-day work mode; any other is asked first, and on "确定" the continuous-location command goes
// out, then the work mode. The caller handles "取消" itself: what it undoes differs per switch.
class QZ_ContinuousLocationGate {
public:
    // The watch's "locSwh" setting is on, or it is a p3708 (which always locates continuously).
    static bool hasContinuousLocation(const QVariantMap &watch);

    // With continuous location: granted() at once, then the work mode. Without: the question
    // (question text in the strings table), "确定" runs granted() and turns continuous location on;
    // "取消" runs refused(). Nothing happens when the watch record has no imei.
    static void askToSwitchOn(const QVariantMap &watch, const QString &question, std::function<void()> granted,
                              std::function<void()> refused);

    // The continuous-location command (on) and the all-day work mode, without asking.
    static void turnOn(const QString &imei);
    // The work mode alone, for a watch that already locates continuously.
    static void keepOn(const QString &imei);
};
