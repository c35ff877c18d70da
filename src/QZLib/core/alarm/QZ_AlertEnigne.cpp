/*
 * Turns watch reports into alarms for the user. For fences and arrivals the calling thread gathers
 * the device record and the areas, queues a judgement to the worker, and gets the result queued
 * back, where the alarm is raised. Wrist drops need no worker: they are decided at once from the
 * per-watch entries in mWatchDropInfoDic, which registration creates and later reports and alert
 * answers update. Raising an alarm starts by asking whether the application is in the background,
 * which chooses between a notification and an alert. A looping sound or vibration goes on until it
 * is stopped explicitly.
 */
#include "QZ_AlertEnigne.h"

#include "QZ_AlertDataSource.h"
#include "QZ_AlertJudge.h"
#include "QZ_AudioPlayer.h"
#include "QZ_Clock.h"
#include "QZ_GlobalData.h"
#include "QZ_GlobalDataAlertSource.h"
#include "QZ_JsonNumber.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_SharedInstance.h"
#include "QZ_SocketKeys.h"
#include "QZ_SystemConfig.h"

#include <QDebug>
#include <QPointer>

namespace {
const QString kIsOn = QStringLiteral("isOn");
const QString kAlertTag = QStringLiteral("alertTag");
const QString kAlertIsOn = QStringLiteral("alertIsOn");
constexpr qint64 kVibrateRepeatMsecs = 1000;
constexpr int kMinimumDropKeyLength = 6;

// The watch's imei as a decimal number: the key of its drop entry and of its drop alert.
QString dropKeyOf(const QVariant &imei)
{
    // An imei that yields no number becomes "0", which registration turns away as too short.
    // Because the key is a plain number's text, without leading zeros, it can be turned into an
    // alert's tag and back without change.
    return QString::number(QZ_JsonNumber::integerOf(imei).value_or(0));
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}
} // namespace

QZ_AlertEnigne *QZ_AlertEnigne::shareQZAlert()
{
    return QZ_SharedInstance<QZ_AlertEnigne>::get([] { return new QZ_AlertEnigne; });
}

void QZ_AlertEnigne::destroyShareQZAlert()
{
    QZ_SharedInstance<QZ_AlertEnigne>::destroy();
}

QZ_AlertEnigne::QZ_AlertEnigne()
{
    mJudge = new QZ_AlertJudge;
    // Qt moves only objects without a parent, so the judge is created without one and deleted by
    // hand in the destructor. Calls queued with it as context run on mWorker from here on.
    mJudge->moveToThread(&mWorker);
    mWorker.setObjectName(QStringLiteral("QZ_AlertEnigne judgements"));
    mWorker.start();
    connect(&mVibrateTimer, &QZ_Timer::timeout, this, &QZ_AlertEnigne::playSystemSound);
    setupApplicationAudio();
}

QZ_AlertEnigne::~QZ_AlertEnigne()
{
    // The event loop ends once the judgement being run has returned. The wait is needed because
    // that judgement still uses both the judge and this engine.
    mWorker.quit();
    mWorker.wait();
    delete mJudge; // its thread has ended; judgements not yet run are dropped with it
}

void QZ_AlertEnigne::setDataSource(QZ_AlertDataSource *source)
{
    mSource = source;
}

QZ_AlertDataSource &QZ_AlertEnigne::source() const
{
    static QZ_GlobalDataAlertSource globalData;
    // The choice is made at each call, so a newly set source also answers the switch check of a
    // judgement that was queued before the change.
    return mSource ? *mSource : globalData;
}

bool QZ_AlertEnigne::locationOf(const QVariantMap &record, QPointF *position)
{
    const QVariantMap loc = record.value(QZ_SocketKeys::kLoc).toMap();
    if (loc.isEmpty() || !loc.contains(QStringLiteral("lat")) || !loc.contains(QStringLiteral("lon")))
        return false;
    // Numeric text converts as well as numbers do, so "31.2" is accepted. Text such as "nan" also
    // converts successfully, which is why finiteness is tested separately.
    bool latOk = false, lonOk = false;
    const double lat = loc.value(QStringLiteral("lat")).toDouble(&latOk);
    const double lon = loc.value(QStringLiteral("lon")).toDouble(&lonOk);
    if (!latOk || !lonOk || !qIsFinite(lat) || !qIsFinite(lon)) {
        qWarning() << "alarm judgement: location is not numeric" << loc;
        return false;
    }
    *position = QPointF(lat, lon);
    return true;
}

// All the judge needs is collected here and copied into the queued call, so the worker does not
// touch the data source. A record without a usable position, an unknown or exempted watch, or a
// wearer without fences ends the call early, and judgementDone is then not emitted.
void QZ_AlertEnigne::accordingToTLDJudgeWarnings(const QVariantMap &record)
{
    QPointF position;
    if (!locationOf(record, &position))
        return;
    const QString imei = record.value(QZ_SocketKeys::kImei).toString();
    const QVariantMap device = source().deviceInfoByImei(imei);
    if (device.isEmpty() || QZ_SystemConfig::shareSystemConfig()->noNeedCalculateFenceAlert(device))
        return;
    const QList<QZ_GeoArea> fences = source().fencesOfWearer(device.value(QZ_SocketKeys::kWearID));
    if (fences.isEmpty())
        return;
    QZ_AlertJudge *judge = mJudge;
    QMetaObject::invokeMethod(mJudge, [this, judge, imei, fences, position, device] {
        const bool departure = judge->judgeFences(imei, fences, position);
        // Queued back to the engine's own thread, where the switch is read and the alarm raised. A
        // result still waiting when the engine is destroyed is discarded by Qt along with it.
        QMetaObject::invokeMethod(this, [this, departure, device] {
            if (departure)
                raiseDeparture(device);
            emit judgementDone();
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

void QZ_AlertEnigne::raiseDeparture(const QVariantMap &device)
{
    // The switch counts as it is when the alarm would be shown, not when the location came.
    if (!source().fenceAlarmSwitch(device.value(QZ_SocketKeys::kImei).toString()))
        return;
    showAlarmWithMsg(quoted(device.value(QStringLiteral("wearName")).toString()) + QZ_Localizable::text("不在区域内"),
                     QStringLiteral("departure|") + device.value(QZ_SocketKeys::kImei).toString());
}

void QZ_AlertEnigne::accordingToTLDJudgeLocMark(const QVariantMap &record)
{
    QPointF position;
    if (!locationOf(record, &position))
        return;
    const QString imei = record.value(QZ_SocketKeys::kImei).toString();
    const QVariantMap device = source().deviceInfoByImei(imei);
    if (device.isEmpty() || QZ_SystemConfig::shareSystemConfig()->noNeedCalculateNormalArrivalAlert(device))
        return;
    const QVariantList marks = source().enabledArrivalMarks(device.value(QZ_SocketKeys::kWearID));
    if (marks.isEmpty())
        return;
    // Taken when the location is handed over, not when the worker reaches it, so a busy queue does
    // not shift the time from which the re-alarm interval is measured.
    const QDateTime now = QZ_Clock::now();
    QZ_AlertJudge *judge = mJudge;
    QMetaObject::invokeMethod(mJudge, [this, judge, imei, marks, position, now, device] {
        const std::optional<QString> markName = judge->judgeArrival(imei, marks, position, now);
        QMetaObject::invokeMethod(this, [this, markName, device] {
            if (markName)
                raiseArrival(device, *markName);
            emit judgementDone();
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

void QZ_AlertEnigne::raiseArrival(const QVariantMap &device, const QString &markName)
{
    const QString message = quoted(device.value(QStringLiteral("wearName")).toString())
        + QZ_Localizable::text("到达了") + quoted(markName);
    if (ApplicationState()) {
        localPushNotificationWithPushStr(message);
        playLightAlarm();
    } else {
        QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), message, {QZ_Localizable::text("确定")});
    }
}

void QZ_AlertEnigne::initWatchDropInfo(const QVariantList &devices)
{
    for (const QVariant &item : devices) {
        const QString key = dropKeyOf(item.toMap().value(QZ_SocketKeys::kImei));
        // An existing entry is left alone: resetting "isOn" for a watch already off the wrist
        // would let its next dropped report raise the same alarm again.
        if (key.size() < kMinimumDropKeyLength || mWatchDropInfoDic.contains(key))
            continue;
        // A new watch starts as worn, so its very first dropped report already counts as a change
        // and raises the alarm.
        mWatchDropInfoDic.insert(key, QVariantMap{{kIsOn, true}, {kAlertTag, key}, {kAlertIsOn, false}});
    }
}

// An alarm needs a change from worn to dropped. For a registered watch, reports of true, true,
// false, true raise one at the first and, if the first alert has been answered by then, another at
// the fourth; the second finds "isOn" already false. While an alert is still unanswered,
// "alertIsOn" holds back a further one. With the belt switch off the entry is not updated at all.
void QZ_AlertEnigne::handleWatchDropInfo(const QVariantMap &report)
{
    const QVariant imei = report.value(QZ_SocketKeys::kImei);
    const QString key = dropKeyOf(imei);
    const bool dropped = report.value(QStringLiteral("value")).toBool();
    // An unregistered watch gives an empty map whose "isOn" reads as false, so its first dropped
    // report raises nothing and only creates the entry.
    QVariantMap entry = mWatchDropInfoDic.value(key).toMap();
    if (!source().beltAlarmSwitch(key))
        return;
    if (dropped && entry.value(kIsOn).toBool() && !entry.value(kAlertIsOn).toBool()) {
        const QVariantMap device = source().deviceInfoByImei(imei.toString());
        const QString text = quoted(device.value(QStringLiteral("wearName")).toString())
            + QZ_Localizable::text("的手表脱落了");
        if (ApplicationState()) {
            localPushNotificationWithPushStr(text);
            playLightAlarm();
        } else {
            // The alert answers with the watch's whole drop key, so it always finds its own entry.
            const qint64 tag = key.toLongLong();
            QPointer<QZ_AlertEnigne> self(this);
            // A watch off the wrist matters more than any flood of other alerts.
            QZ_Notifier::instance().showOrderedAlert(QZ_Localizable::text("温馨提示"), text, {QZ_Localizable::text("确定")},
                                                     [self, tag](int index) {
                                                         if (self)
                                                             self->alertViewClickedButtonAtIndex(tag, index);
                                                     },
                                                     {{}, true});
            // Set only for an alert in front, because its answer is what clears the mark again. A
            // notification gives no such answer, and a mark set for it would block later alarms.
            entry.insert(kAlertIsOn, true);
        }
    }
    // Recorded whether or not an alarm was raised, so that repeated reports of the same state are
    // not taken for a change.
    entry.insert(kIsOn, !dropped);
    if (!entry.contains(kAlertTag))
        entry.insert(kAlertTag, key);
    mWatchDropInfoDic.insert(key, entry);
}

bool QZ_AlertEnigne::isWatchDropAlert(qint64 tag)
{
    // Rebuilds the text key from the number that handleWatchDropInfo gave the alert.
    const QString key = QString::number(tag);
    if (!mWatchDropInfoDic.contains(key))
        return false;
    QVariantMap entry = mWatchDropInfoDic.value(key).toMap();
    entry.insert(kAlertIsOn, false);
    mWatchDropInfoDic.insert(key, entry);
    return true;
}

void QZ_AlertEnigne::alertViewClickedButtonAtIndex(qint64 tag, int)
{
    // A fence alert leaves no state behind, so only the answers to other alerts have an entry to
    // clear.
    if (tag != kFenceAlertTag)
        isWatchDropAlert(tag);
}

void QZ_AlertEnigne::showAlarmWithMsg(const QString &text, const QString &replaceKey)
{
    if (ApplicationState()) {
        localNotificationWithAlertAction(text, QString());
        playAlarm();
        return;
    }
    // The alert may be answered after the engine has been destroyed; the guarded pointer is null
    // by then and the answer is ignored.
    QPointer<QZ_AlertEnigne> self(this);
    QZ_Notifier::instance().showOrderedAlert(QZ_Localizable::text("温馨提示"), text, {QZ_Localizable::text("确定")},
                                             [self](int index) {
                                                 if (self)
                                                     self->alertViewClickedButtonAtIndex(kFenceAlertTag, index);
                                             },
                                             {replaceKey, false});
}

void QZ_AlertEnigne::announceWatchEvent(const QString &message, Sound sound)
{
    if (!ApplicationState()) {
        // An alarm (a collision) waits ahead of every ordinary alert.
        QZ_Notifier::showPlainAlert(message, {{}, sound == Sound::Alarm});
        return;
    }
    localPushNotificationWithPushStr(message);
    sound == Sound::Alarm ? playAlarm() : playLightAlarm();
}

void QZ_AlertEnigne::setupApplicationAudio()
{
    mAlertSoundName = QStringLiteral(":/sounds/alert.wav");
}

void QZ_AlertEnigne::playAlarm()
{
    // The alarm sound loops until stopAlarm (the application becoming active), so that an alarm
    // raised while nobody looks is still heard.
    if (QZ_SystemConfig::shareSystemConfig()->isOverseaType())
        playLightSound();
    else
        QZ_AudioPlayer::instance().play(mAlertSoundName, true);
    // Done in both cases, so where isOverseaType holds and only the short chime is played, the
    // vibration still goes on until it is stopped.
    vibrateForAlert();
}

void QZ_AlertEnigne::playLightAlarm()
{
    // Drop and arrival alarms in the background are heard through their notification's own sound.
}

void QZ_AlertEnigne::playLightSound()
{
    QZ_Notifier::instance().playSound(QStringLiteral("1012")); // the short system chime
}

void QZ_AlertEnigne::playSystemSound()
{
    QZ_Notifier::instance().vibrate();
}

void QZ_AlertEnigne::vibrateForAlert()
{
    // The timer first fires after a full interval, so the first vibration is given directly.
    playSystemSound();
    mVibrateTimer.start(kVibrateRepeatMsecs);
}

void QZ_AlertEnigne::vibrateStop()
{
    mVibrateTimer.stop();
}

void QZ_AlertEnigne::stopAlarm()
{
    // The sound and the vibration run independently of each other, so each has to be ended here.
    QZ_AudioPlayer::instance().stop();
    vibrateStop();
}

void QZ_AlertEnigne::localPushNotificationWithPushStr(const QString &text)
{
    localNotificationWithAlertAction(text, QString());
}

bool QZ_AlertEnigne::localNotificationWithAlertAction(const QString &text, const QString &action)
{
    return QZ_GlobalData::shareQZData()->localNotificationWithAlertAction(text, action);
}

bool QZ_AlertEnigne::ApplicationState() const
{
    return source().isInBackground();
}
