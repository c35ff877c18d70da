/*
 * Feeds motion samples to one listener, either pushed by hand or generated on a timer. A start
 * stores both callbacks, resets the elapsed time and counts the run; each tick advances the time
 * by one interval and delivers through push. The stored update callback doubles as the sign that
 * updates run, so stopping means clearing it.
 */
#include "QZ_ScriptedMotionSource.h"

QZ_ScriptedMotionSource::QZ_ScriptedMotionSource(const Script &script) : mScript(script)
{
    connect(&mTicks, &QZ_Timer::timeout, this, &QZ_ScriptedMotionSource::tick);
}

void QZ_ScriptedMotionSource::startDeviceMotionUpdates(int intervalMsecs, Update update, Failure failed)
{
    // A run in progress ends here even if the source turns out to be unavailable; in that case
    // neither new callback is kept or called.
    stopDeviceMotionUpdates();
    if (!mScript.available)
        return;
    mUpdate = std::move(update);
    mFailed = std::move(failed);
    mIntervalMsecs = qMax(1, intervalMsecs);
    mElapsedMsecs = 0;
    ++mSessions;
    // Without a squat period the timer stays off, which also keeps tick from dividing by zero.
    if (mScript.squatMsecs > 0)
        mTicks.start(mIntervalMsecs);
}

void QZ_ScriptedMotionSource::stopDeviceMotionUpdates()
{
    mTicks.stop();
    mUpdate = nullptr;
    mFailed = nullptr;
}

void QZ_ScriptedMotionSource::push(const QZ_MotionSample &sample)
{
    if (!mUpdate)
        return;
    const Update update = mUpdate; // the receiver may stop the updates
    update(sample);
}

void QZ_ScriptedMotionSource::fail(const QString &error)
{
    // Taken out first because the stop clears mFailed, and called last so that the receiver may
    // start a new run from it.
    Failure failed = std::move(mFailed);
    stopDeviceMotionUpdates();
    if (failed)
        failed(error);
}

void QZ_ScriptedMotionSource::tick()
{
    mElapsedMsecs += mIntervalMsecs;
    // The peak comes at the end of each period, as the phone comes up from the squat (a start
    // begins the squats afresh).
    const qint64 intoPeriod = mElapsedMsecs % mScript.squatMsecs;
    // With a period of 2000, a peak of 100 and an interval of 20, the samples at 1900 to 1980 ms
    // rise as squat 0; at 2000 the phone is still again and squat 1 begins.
    const qint64 squat = mElapsedMsecs / mScript.squatMsecs; // the period's squat, from 0
    const bool rising = intoPeriod >= mScript.squatMsecs - mScript.peakMsecs
                        && (mScript.squats < 0 || squat < mScript.squats)
                        && (mScript.sessions < 0 || mSessions <= mScript.sessions);
    push(rising ? QZ_MotionSample{0.05, mScript.peakG, 0.1} : QZ_MotionSample{0.01, -0.02, 0.03});
}

QZ_ScriptedMotionSource::Script QZ_ScriptedMotionSources::scriptFromJson(const QJsonObject &object)
{
    QZ_ScriptedMotionSource::Script script;
    script.available = object.value(QStringLiteral("available")).toBool(true);
    script.squatMsecs = qMax<qint64>(0, qint64(object.value(QStringLiteral("squatMsecs")).toDouble(0)));
    script.peakMsecs = qMax<qint64>(1, qint64(object.value(QStringLiteral("peakMsecs")).toDouble(100)));
    script.peakG = object.value(QStringLiteral("peakG")).toDouble(0.6);
    script.squats = object.value(QStringLiteral("squats")).toInt(-1);
    script.sessions = object.value(QStringLiteral("sessions")).toInt(-1);
    return script;
}
