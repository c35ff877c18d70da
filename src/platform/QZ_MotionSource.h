#pragma once

#include "QZ_PortSlot.h"

#include <QString>
#include <functional>
#include <memory>

// The phone's user acceleration (gravity removed), in g on the phone's three axes.
struct QZ_MotionSample {
    double x = 0;
    double y = 0;
    double z = 0;
};

// The phone's motion sensing: samples of the user acceleration at the asked interval, delivered on
// the thread that started the updates. An error ends the updates (no sample follows it).
class QZ_MotionSource {
public:
    using Update = std::function<void(const QZ_MotionSample &sample)>;
    using Failure = std::function<void(const QString &error)>;

    virtual ~QZ_MotionSource() = default;
    // Whether the phone has a motion sensor that measures; updates start only when it has.
    virtual bool isDeviceMotionAvailable() const = 0;
    // Replaces any updates running; nothing happens without an available sensor.
    virtual void startDeviceMotionUpdates(int intervalMsecs, Update update, Failure failed) = 0;
    virtual void stopDeviceMotionUpdates() = 0;
    virtual bool isDeviceMotionActive() const = 0;

    // A source from the installed factory; without one, a source with no sensor.
    static std::unique_ptr<QZ_MotionSource> create();
};

// Where motion sources come from: the sensors library in the application, a script in tests and
// the demo.
class QZ_MotionSources : public QZ_PortSlot<QZ_MotionSources> {
public:
    virtual ~QZ_MotionSources() = default;
    // nullptr when there is none to be had.
    virtual std::unique_ptr<QZ_MotionSource> createSource() = 0;
};
