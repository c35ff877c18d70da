/*
 * Stages two events of the older reminder on the vq18w, late and then at school, by handing its
 * engine made-up reports instead of waiting for the watch to move. The marks are fetched from the
 * server first, since the reports are built from them. Then the school hours are moved around the
 * current time, and a report at home and one at school raise the two alerts, each answered before
 * the next step. The steps share their state through HomeSchoolReminderManager, where the
 * configuration is found by the watch's IMEI.
 */
#include "QZ_HomeSchoolReminderDemo.h"

#include "HomeSchoolReminderManager.h"
#include "QZ_Clock.h"
#include "QZ_Demo.h"
#include "QZ_SocketKeys.h"

#include <QDateTime>
#include <QTime>

#include <algorithm>

namespace {
// A time of day on the configuration's own day, kept within today.
QDateTime clockAt(const QTime &now, int minutesFromNow)
{
    // Clamping keeps the minutes valid for QTime: at 23:30, 60 minutes on would be 1470 and
    // becomes 1439, 23:59; at 00:20, 60 minutes back would be -40 and becomes 00:00.
    const int minute = std::clamp(now.hour() * 60 + now.minute() + minutesFromNow, 0, 23 * 60 + 59);
    return QDateTime(QDate(2000, 1, 1), QTime(minute / 60, minute % 60));
}

QString reminderVq18wImei()
{
    return QZ_Demo::watchOf(QStringLiteral("vq18w")).value(QZ_SocketKeys::kImei).toString();
}

// The world's school day may be over, or a weekend: school started an hour ago and runs on.
void schoolAroundNow()
{
    HomeSchoolReminderManager *engine = HomeSchoolReminderManager::shareManager();
    const QString imei = reminderVq18wImei();
    // Starts from the stored configuration, so the home and school marks that positionAt reads
    // stay in it; only the switch, the days and the three times are replaced.
    QVariantMap config = engine->getConfigDicByImei(imei).value_or(QVariantMap());
    const QTime now = QZ_Clock::now().time();
    config.insert(QStringLiteral("onoff"), true);
    config.insert(QStringLiteral("frequency"), QStringLiteral("1111111"));
    config.insert(QStringLiteral("reachSchoolTime"), clockAt(now, -60));
    config.insert(QStringLiteral("leaveSchoolTime"), clockAt(now, 60));
    config.insert(QStringLiteral("reachHomeTime"), clockAt(now, 120));
    engine->updateHomeSchoolReminderConfig(config);
    engine->resetHomeSchoolReminderlog(imei);
}

// The watch reports a position at one of its marks.
void positionAt(const char *placeKey, int secondsFromNow)
{
    HomeSchoolReminderManager *engine = HomeSchoolReminderManager::shareManager();
    const QString imei = reminderVq18wImei();
    // The key must be spelled as the configuration has it, "homePostion" included; with another
    // spelling the map is empty and the report has no coordinates.
    const QVariantMap place = engine->getConfigDicByImei(imei).value_or(QVariantMap()).value(QString::fromLatin1(placeKey)).toMap();
    // Taking the coordinates from the mark puts the watch exactly on it. The school report is
    // stamped one second ahead, so that it is later than the one from home.
    const QVariantMap record{
        {QZ_SocketKeys::kImei, imei},
        {QZ_SocketKeys::kLoc, QVariantMap{{QStringLiteral("lat"), place.value(QStringLiteral("lat"))},
                                            {QStringLiteral("lon"), place.value(QStringLiteral("lon"))}}},
        {QStringLiteral("time"), QZ_Clock::now().addSecs(secondsFromNow).toString(QStringLiteral("yyMMddHHmmss"))}};
    engine->trakerLocationUpdate({record});
}
} // namespace

QZ_DemoTour QZ_HomeSchoolReminderDemo::tour(const QZ_DemoStage &)
{
    return QZ_DemoTour(QStringLiteral("older home-school reminder"))
        .require(QStringLiteral("a vq18w bound"), [] { return !reminderVq18wImei().isEmpty(); })
        .act(QStringLiteral("ask the server for the vq18w's marks"),
             [] {
                 // The query takes the wear ID, but the answer is awaited under the IMEI.
                 HomeSchoolReminderManager::shareManager()->socketCallQueryHSMinder(
                     QZ_Demo::watchOf(QStringLiteral("vq18w")).value(QZ_SocketKeys::kWearID));
             })
        .waitFor(QStringLiteral("the vq18w's home and school marks"),
                 [] { return HomeSchoolReminderManager::shareManager()->getConfigDicByImei(reminderVq18wImei()).has_value(); })
        .act(QStringLiteral("school hours around now, the watch at home"),
             [] {
                 // The hours go in before the report, which is judged against them: school began
                 // an hour ago and the watch is still at home, so the child is late.
                 schoolAroundNow();
                 positionAt("homePostion", 0);
             })
        .waitForAlert(QStringLiteral("the late alert"), "%1 迟到")
        .shoot(QStringLiteral("260-older-homeschool-late-alert.png"))
        .answerAlert(QStringLiteral("the late alert's button"), "%1 迟到", 0)
        .act(QStringLiteral("the watch at school"), [] { positionAt("schoolPosition", 1); })
        .waitForAlert(QStringLiteral("the at-school alert"), "%1 到校")
        .shoot(QStringLiteral("261-older-homeschool-at-school-alert.png"))
        .answerAlert(QStringLiteral("the at-school alert's button"), "%1 到校", 0);
}
