/*
 * Hands out the installed schedule, or a static in-memory one while none is installed. setInstance
 * swaps only the pointer, so an installed schedule must outlive its use.
 */
#include "QZ_LocalNotificationSchedule.h"

namespace {
QZ_LocalNotificationSchedule *&installed()
{
    static QZ_LocalNotificationSchedule *schedule = nullptr;
    return schedule;
}
} // namespace

QZ_LocalNotificationSchedule &QZ_LocalNotificationSchedule::instance()
{
    static QZ_LocalNotificationSchedule fallback;
    return installed() ? *installed() : fallback;
}

void QZ_LocalNotificationSchedule::setInstance(QZ_LocalNotificationSchedule *schedule)
{
    installed() = schedule;
}
