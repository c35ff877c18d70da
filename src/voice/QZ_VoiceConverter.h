#pragma once

#include <QString>
#include <QVector>

// Voice messages between the phone's WAV recordings and the watch's AMR-NB files, inside the
// voice folder. The target is the source's name with its extension swapped (x.wav <-> x.amr),
// written over an existing file.
class QZ_VoiceConverter {
public:
    // The AMR name, or empty when no frame could be made (unreadable or unsupported WAV, under
    // 20 ms of sound, target not writable).
    static QString wavToAmr(const QString &wavName);
    // The WAV name, or empty when the source is not an AMR file or the target not writable.
    static QString amrToWav(const QString &amrName);
    // The 8000 Hz samples of a WAV file in the voice folder; empty when the name leaves the
    // folder or the file holds no readable samples.
    static QVector<qint16> wavSamples(const QString &wavName);

    // The name with its extension replaced; the rest of the name stays as it is.
    static QString swapExtension(const QString &name, const QString &extension);
};
