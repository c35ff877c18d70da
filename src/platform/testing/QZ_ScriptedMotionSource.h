#pragma once

#include "QZ_MotionSource.h"
#include "QZ_Timer.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>

// The phone's motion as a test or the demo scripts it: samples pushed by the test, an error on
// demand, or, with a squat period, a parent squatting with the phone: every period a short peak
// of upward acceleration over the samples that run at the asked interval (on QZ_Timing's time).
class QZ_ScriptedMotionSource : public QObject, public QZ_MotionSource {
    Q_OBJECT
public:
    struct Script {
        bool available = true;
        qint64 squatMsecs = 0; // 0: no squats of its own
        qint64 peakMsecs = 100;
        double peakG = 0.6;
        int squats = -1; // how many squats the script makes (-1: no end)
        // In how many runs of updates (from a start to a stop) it squats; later runs hold the
        // phone still (-1: in all).
        int sessions = -1;
    };

    explicit QZ_ScriptedMotionSource(const Script &script);

    bool isDeviceMotionAvailable() const override { return mScript.available; }
    void startDeviceMotionUpdates(int intervalMsecs, Update update, Failure failed) override;
    void stopDeviceMotionUpdates() override;
    bool isDeviceMotionActive() const override { return bool(mUpdate); }

    int intervalMsecs() const { return mIntervalMsecs; }
    // Delivers one sample now, when updates run.
    void push(const QZ_MotionSample &sample);
    // An error of the sensor: the updates end.
    void fail(const QString &error);

private:
    void tick();

    Script mScript;
    Update mUpdate;
    Failure mFailed;
    int mIntervalMsecs = 0;
    qint64 mElapsedMsecs = 0;
    int mSessions = 0; // runs of updates started so far
    QZ_Timer mTicks;
};

// Makes scripted sources and keeps them for the test to reach.
class QZ_ScriptedMotionSources : public QZ_MotionSources {
public:
    QZ_ScriptedMotionSource::Script script;

    // {"available": bool, "squatMsecs": n, "peakMsecs": n, "peakG": g, "squats": n, "sessions": n};
    // absent keys keep the defaults.
    static QZ_ScriptedMotionSource::Script scriptFromJson(const QJsonObject &object);

    std::unique_ptr<QZ_MotionSource> createSource() override
    {
        auto source = std::make_unique<QZ_ScriptedMotionSource>(script);
        mSources.append(source.get());
        return source;
    }
    // The last source made, while it lives.
    QZ_ScriptedMotionSource *latest() const { return mSources.isEmpty() ? nullptr : mSources.last().data(); }

private:
    QList<QPointer<QZ_ScriptedMotionSource>> mSources;
};
