#pragma once

#include <QList>
#include <QString>

// One output of the current audio route: the name the system gives it and its kind.
struct QZ_AudioOutputPort {
    static inline const QString kBluetoothA2dp = QStringLiteral("BluetoothA2DPOutput");
    static inline const QString kSpeaker = QStringLiteral("Speaker");

    QString portName;
    QString portType;
};

// Where the phone's sound goes now: the story toy is a Bluetooth speaker, and the story link
// asks whether it is the output. The application installs the route of the sound library
// (QZ_OnDemandAudioRoute); until one is installed there is no output at all.
class QZ_AudioRoute {
public:
    virtual ~QZ_AudioRoute() = default;
    virtual QList<QZ_AudioOutputPort> currentOutputs() const = 0;

    static QZ_AudioRoute &instance();
    // Installs a route (not owned); nullptr returns to none.
    static void setInstance(QZ_AudioRoute *route);
};
