#pragma once

#include "QZ_AudioRoute.h"

// An audio route whose outputs the test or the demo names.
class QZ_ScriptedAudioRoute : public QZ_AudioRoute {
public:
    QList<QZ_AudioOutputPort> outputs;

    QList<QZ_AudioOutputPort> currentOutputs() const override { return outputs; }
    // One Bluetooth output of that name; an empty name leaves the phone's speaker alone.
    void routeTo(const QString &name)
    {
        if (name.isEmpty())
            outputs = {{QStringLiteral("Speaker"), QZ_AudioOutputPort::kSpeaker}};
        else
            outputs = {{name, QZ_AudioOutputPort::kBluetoothA2dp}};
    }
};
