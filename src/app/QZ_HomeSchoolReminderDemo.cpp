/*
 * Makes the older reminder engine raise two alerts by feeding it made-up positions of the vq18w.
 * It first queries the watch's configuration and waits until the engine holds it, then overwrites
 * the hours so that the present minute falls within the school day. A position at home and then
 * one at school are judged, each followed by a wait for its alert, a screenshot and a press of its
 * first button. The second position goes in after the first alert has been pressed, so the two do
 * not overlap.
 */
#include "QZ_HomeSchoolReminderDemo.h"

#include "HomeSchoolReminderManager.h"
#include "QZ_Clock.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_DemoSteps.h"

#include <QPushButton>
#include <QDateTime>
#include <QTime>
#include <QWidget>

#include <algorithm>

namespace {
// A time of day on the configuration's own day, kept within today.
QDateTime clockAt(const QTime &now, int minutesFromNow)
{
    // At 09:30 (570) an offset of -60 gives 510, so 08:30. At 00:20 it gives -40, held at 00:00,
    // and at 23:30 an offset of 60 gives 1470, held at 23:59.
    const int minute = std::clamp(now.hour() * 60 + now.minute() + minutesFromNow, 0, 23 * 60 + 59);
    return QDateTime(QDate(2000, 1, 1), QTime(minute / 60, minute % 60));
}
} // namespace

QZ_HomeSchoolReminderDemo::QZ_HomeSchoolReminderDemo(QWidget *window, Screenshot screenshot,
                                                     std::function<void()> done, QObject *parent)
    : QObject(parent)
    , mWindow(window)
    , mScreenshot(std::move(screenshot))
    , mSteps(new QZ_DemoSteps(QStringLiteral("older home-school reminder"), std::move(done), this))
{
}

void QZ_HomeSchoolReminderDemo::start()
{
    const QVariantMap vq18w = QZ_Demo::watchOf(QStringLiteral("vq18w"));
    const QString imei = vq18w.value(QStringLiteral("imei")).toString();
    if (imei.isEmpty()) {
        mSteps->finish(QStringLiteral("no vq18w is bound"));
        return;
    }
    // The query's answer arrives later, so the wait polls the engine until it has a configuration
    // for this imei.
    HomeSchoolReminderManager::shareManager()->socketCallQueryHSMinder(vq18w.value(QStringLiteral("wearID")));
    mSteps->waitFor(
        QStringLiteral("the vq18w's home and school marks"),
        [imei] { return HomeSchoolReminderManager::shareManager()->getConfigDicByImei(imei).has_value(); },
        [this, imei] { judgeTodayAround(imei); });
}

// Needs the configuration that start() waited for: value() on an empty optional would throw.
void QZ_HomeSchoolReminderDemo::judgeTodayAround(const QString &imei)
{
    HomeSchoolReminderManager *engine = HomeSchoolReminderManager::shareManager();
    // The world's school day may be over, or a weekend: school started an hour ago and runs on.
    QVariantMap config = engine->getConfigDicByImei(imei).value();
    const QTime now = QZ_Clock::now().time();
    config.insert(QStringLiteral("onoff"), true);
    config.insert(QStringLiteral("frequency"), QStringLiteral("1111111"));
    config.insert(QStringLiteral("reachSchoolTime"), clockAt(now, -60));
    config.insert(QStringLiteral("leaveSchoolTime"), clockAt(now, 60));
    config.insert(QStringLiteral("reachHomeTime"), clockAt(now, 120));
    // The changed map is a copy, so it takes effect through this call, which must come before the
    // first position is judged.
    engine->updateHomeSchoolReminderConfig(config);
    engine->resetHomeSchoolReminderlog(imei);
    judgeAt(imei, "homePostion", 0);
    shootAndPress("迟到", QStringLiteral("260-older-homeschool-late-alert.png"), [this, imei] {
        // Stamped one second ahead: stamps count whole seconds, so this one is later than the
        // first even if both fall in the same second.
        judgeAt(imei, "schoolPosition", 1);
        shootAndPress("到校", QStringLiteral("261-older-homeschool-at-school-alert.png"), [this] { mSteps->finish(); });
    });
}

void QZ_HomeSchoolReminderDemo::judgeAt(const QString &imei, const char *placeKey, int secondsFromNow)
{
    HomeSchoolReminderManager *engine = HomeSchoolReminderManager::shareManager();
    // Takes the coordinates from the engine's own mark, so the position lies exactly on the place;
    // without a configuration they stay unset.
    const QVariantMap place = engine->getConfigDicByImei(imei).value_or(QVariantMap()).value(QString::fromLatin1(placeKey)).toMap();
    const QVariantMap record{
        {QStringLiteral("imei"), imei},
        {QStringLiteral("loc"), QVariantMap{{QStringLiteral("lat"), place.value(QStringLiteral("lat"))},
                                            {QStringLiteral("lon"), place.value(QStringLiteral("lon"))}}},
        {QStringLiteral("time"), QZ_Clock::now().addSecs(secondsFromNow).toString(QStringLiteral("yyMMddHHmmss"))}};
    engine->trakerLocationUpdate({record});
}

// The key is kept as a bare pointer until the alert comes, so callers must pass a string that
// outlives the call, such as a literal.
void QZ_HomeSchoolReminderDemo::shootAndPress(const char *chineseKey, const QString &name, std::function<void()> then)
{
    mSteps->waitForAlert(QStringLiteral("the reminder's alert"), chineseKey, [this, chineseKey, name, then] {
        mScreenshot(name);
        // The alert is looked up again after the shot; if it has gone or has no buttons, the press
        // is skipped and the chain still goes on.
        if (QZ_CustomTitleAlertView *alert = QZ_Demo::shownAlert(mWindow, chineseKey); alert && !alert->buttons().isEmpty())
            alert->buttons().first()->click();
        mSteps->later(then);
    });
}
