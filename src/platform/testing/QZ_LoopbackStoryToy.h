#pragma once

#include "QZ_LoopbackBleWorld.h"
#include "QZ_Timer.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

// The story toy "VedeVeve" in a loopback world: its data service with a notify and a write
// characteristic; once a central subscribes it sends its MAC frame, it streams acceleration
// frames at the interval a "02" command sets (0 stops them), and its buttons and touch pads are
// pressed on demand. Faults on demand: garbage, a frame split over two notifications, an unknown
// tag, a length beyond any frame, a short acceleration value; a toy without its data service, one
// that refuses to connect, a dropped link, no adapter.
class QZ_LoopbackStoryToy : public QObject {
    Q_OBJECT
public:
    static inline const QString kDataService = QStringLiteral("49535343-FE7D-4AE5-8FA9-9FAFD205E455");
    static inline const QString kNotifyCharacteristic = QStringLiteral("49535343-1E4D-4BD9-BA61-23C647249616");
    static inline const QString kWriteCharacteristic = QStringLiteral("49535343-8841-43F4-A8D4-ECBE34729BB3");

    struct Options {
        QString name = QStringLiteral("VedeVeve");
        QString address = QStringLiteral("5A:56:00:00:00:01");
        QByteArray mac = QByteArray::fromHex("aabb0cddee0f");
        int rssi = -50;
        qint64 connectDelayMsecs = 500;
        qint64 disconnectReportDelayMsecs = 0;
        bool hasDataService = true;
        bool failsToConnect = false;
        // A child squatting with the toy: the y axis jumps at this period while the toy reports
        // (0: the gentle swing of a toy held still).
        qint64 squatMsecs = 0;
        // Squats only in every n-th run of reports (from an interval set to one set to 0), from the
        // first; the runs between hold the toy still.
        int squatEvery = 1;
    };

    // Adds the toy to the world, which outlives it.
    QZ_LoopbackStoryToy(QZ_LoopbackBleWorld *world, const Options &options);
    explicit QZ_LoopbackStoryToy(QZ_LoopbackBleWorld *world) : QZ_LoopbackStoryToy(world, Options()) {}
    // The toys of a world's script: {"storyToys": [{"name", "address", "mac" (hex), "rssi",
    // "connectMsecs", "squatMsecs", "squatEvery"}]}; entries without an address are skipped.
    static std::vector<std::unique_ptr<QZ_LoopbackStoryToy>> fromJson(QZ_LoopbackBleWorld *world,
                                                                     const QJsonObject &script);
    // The toy's peripheral as the world scripts it.
    static QZ_ScriptedPeripheral peripheral(const Options &options);

    QString address() const { return mOptions.address; }
    qint64 reportIntervalMsecs() const { return mReportMsecs; }
    // Sends a frame (header included) to the subscribed central as one notification.
    void notifyFrame(const QByteArray &frame);
    void pressButton(int id, int eventType = 1);
    void touch(int id, int touchType);
    // One acceleration report with these axes (each -511..512).
    void sendAcceleration(qint16 x, qint16 y, qint16 z);

    void sendGarbage();
    void sendSplitFrame();
    void sendUnknownTag();
    void sendOversizedLength();
    void sendShortAcceleration();
    void dropLink();
    void removeAdapter();

    static QByteArray frame(const QByteArray &message);

private:
    void written(const QString &address, const QString &characteristic, const QByteArray &value);
    void subscriptionChanged(const QString &address, const QString &characteristic, bool subscribed);
    void sendSample();

    QPointer<QZ_LoopbackBleWorld> mWorld;
    Options mOptions;
    QZ_Timer mReports;
    qint64 mReportMsecs = 0;
    int mSample = 0;
    qint64 mReportedMsecs = 0;
    int mRuns = 0; // runs of reports started so far
};
