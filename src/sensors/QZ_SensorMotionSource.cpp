/*
 * Passes accelerometer readings through a filter to one receiver. A start ends any earlier run,
 * checks the backend, picks the sensor's user mode or the filter for gravity, and stores the
 * callbacks; each reading then goes through mFilter to mUpdate. An error from the sensor or a
 * refused start ends the run and is reported at most once per run.
 */
#include "QZ_SensorMotionSource.h"

QZ_SensorMotionSource::QZ_SensorMotionSource() : mSensor(std::make_unique<QAccelerometer>())
{
    QObject::connect(mSensor.get(), &QSensor::readingChanged, mSensor.get(), [this] { reading(); });
    QObject::connect(mSensor.get(), &QSensor::sensorError, mSensor.get(),
                     [this](int error) { fail(QStringLiteral("accelerometer error %1").arg(error)); });
}

QZ_SensorMotionSource::~QZ_SensorMotionSource()
{
    // The callbacks go first, so nothing emitted while the sensor stops reaches a receiver.
    mUpdate = nullptr;
    mFailed = nullptr;
    mSensor->stop();
}

bool QZ_SensorMotionSource::isDeviceMotionAvailable() const
{
    // Connecting picks the backend, whose identifier tells the stand-in apart.
    if (!mSensor->isConnectedToBackend() && !mSensor->connectToBackend())
        return false;
    return QZ_UserAcceleration::isMeasuringSensor(QString::fromLatin1(mSensor->identifier()));
}

void QZ_SensorMotionSource::startDeviceMotionUpdates(int intervalMsecs, Update update, Failure failed)
{
    stopDeviceMotionUpdates();
    // Without a usable sensor the earlier run stays stopped and neither new callback is kept, so
    // failed is not called.
    if (!isDeviceMotionAvailable())
        return;
    // The feature is known only once a backend is connected, which the availability check above
    // has seen to.
    const bool userMode = mSensor->isFeatureSupported(QSensor::AccelerationMode);
    if (userMode)
        mSensor->setAccelerationMode(QAccelerometer::User);
    mFilter.emplace(intervalMsecs, !userMode);
    // The callbacks are stored before the sensor starts, so that a refused start can be reported
    // through fail.
    mUpdate = std::move(update);
    mFailed = std::move(failed);
    // QtSensors asks for a rate in Hz.
    mSensor->setDataRate(intervalMsecs > 0 ? qMax(1, 1000 / intervalMsecs) : 0);
    if (!mSensor->start())
        fail(QStringLiteral("the accelerometer did not start"));
}

void QZ_SensorMotionSource::stopDeviceMotionUpdates()
{
    mUpdate = nullptr;
    mFailed = nullptr;
    mSensor->stop();
}

bool QZ_SensorMotionSource::isDeviceMotionActive() const
{
    return mUpdate && mSensor->isActive();
}

void QZ_SensorMotionSource::reading()
{
    const QAccelerometerReading *value = mSensor->reading();
    if (!value || !mUpdate || !mFilter)
        return;
    const Update update = mUpdate; // the receiver may stop the updates
    update(mFilter->sample(value->x(), value->y(), value->z()));
}

void QZ_SensorMotionSource::fail(const QString &error)
{
    // Taken out before the stop, which clears mFailed. The handler runs last, so it may start a
    // new run, and a second error from the same run finds no handler.
    Failure failed = std::move(mFailed);
    stopDeviceMotionUpdates();
    if (failed)
        failed(error);
}

// The entry the application looks up for each motion source.
extern "C" Q_DECL_EXPORT QZ_MotionSource *qz_createSensorMotionSource()
{
    // Each call makes a new object, which the caller owns.
    return new QZ_SensorMotionSource;
}
