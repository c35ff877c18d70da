#pragma once

#include "QZ_Timer.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QThread>
#include <QVariantList>
#include <QVariantMap>

class QZ_AlertDataSource;
class QZ_AlertJudge;

// Size: one class because the fence and arrival judgements share the one worker queue and all three alarms
// the one way of being raised (an alert in front; sound, vibration or a notification behind); the geometry
// has a file of its own.
// The phone's own alarms about a watch: it has left every fence of its wearer, it has arrived at one
// of the wearer's location marks, it has been taken off the wrist. Fence and arrival judgements run
// one at a time, in the order requested, on the engine's worker thread; every alarm is raised on the
// main thread: an alert in front, a local notification (and, for fences, sound and vibration) in the
// background. Drop state lives on the main thread.
class QZ_AlertEnigne : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kFenceAlertTag = 123456;

    static QZ_AlertEnigne *shareQZAlert();
    static void destroyShareQZAlert();
    ~QZ_AlertEnigne() override;

    // Where device records, fences, switches and marks come from (not owned); nullptr: the global data cache.
    void setDataSource(QZ_AlertDataSource *source);

    // Latest-data record {"imei", "loc" {"lat", "lon"}}; both return at once.
    void accordingToTLDJudgeWarnings(const QVariantMap &record);
    void accordingToTLDJudgeLocMark(const QVariantMap &record);

    // Point in polygon, with x = latitude and y = longitude in degrees: 1 inside, -1 outside. Points
    // of the list are [latitude, ..., longitude]; entries that are not such pairs are ignored. Read
    // from the record at every call: judgements use the fences prepared once (QZ_GeoArea).
    static int isPointInPolygonPositions(const QPointF &point, const QVariantList &positions);
    static int isPointInPolygonPositions(const QPointF &point, const QList<QPointF> &polygon);
    static QRectF getMaxRect(const QList<QPointF> &points);
    static bool isIntersersectantExGeoPointGeoPoint(const QPointF &point, const QPointF &from, const QPointF &to);

    // Drop alarms: registration of device records, then the watch's reports {"imei", "value", "key"}.
    void initWatchDropInfo(const QVariantList &devices);
    void handleWatchDropInfo(const QVariantMap &report);
    // Clears "alertIsOn" of the watch whose drop key, as a number, is the tag; true when found.
    bool isWatchDropAlert(qint64 tag);
    void alertViewClickedButtonAtIndex(qint64 tag, int buttonIndex);
    // drop key -> {"isOn", "alertTag", "alertIsOn"}
    QVariantMap watchDropInfo() const { return mWatchDropInfoDic; }

    // The fence alarm; a waiting one of the same replace key (the same watch) gives it its place.
    void showAlarmWithMsg(const QString &text, const QString &replaceKey = {});
    // A watch event told as the application stands: in the background a local notice with the
    // sound, in front a plain alert.
    enum class Sound { Alarm, Light };
    void announceWatchEvent(const QString &message, Sound sound);
    void playAlarm();
    void playLightAlarm();
    void stopAlarm();
    void vibrateForAlert();
    void vibrateStop();
    void playSystemSound();
    void playLightSound();
    void setupApplicationAudio();
    bool isVibrating() const { return mVibrateTimer.isActive(); }

    void localPushNotificationWithPushStr(const QString &text);
    // Fires 5 s from now with the default sound; the badge counts it after those already scheduled.
    bool localNotificationWithAlertAction(const QString &text, const QString &action);
    // True in the background (inactive counts as in front).
    bool ApplicationState() const;

signals:
    // A requested judgement has been evaluated and its alarm, if any, raised.
    void judgementDone();

private:
    QZ_AlertEnigne();
    QZ_AlertDataSource &source() const;
    static bool locationOf(const QVariantMap &record, QPointF *position);
    void raiseDeparture(const QVariantMap &device);
    void raiseArrival(const QVariantMap &device, const QString &markName);

    QZ_AlertDataSource *mSource = nullptr;
    QThread mWorker;
    QZ_AlertJudge *mJudge = nullptr; // lives on mWorker
    QVariantMap mWatchDropInfoDic;
    QZ_Timer mVibrateTimer;
    QString mAlertSoundName;
};
