#pragma once

#include <QtGlobal>
#include <atomic>

// How loud a call's sound is, from its samples: a streaming thread adds each buffer of 16-bit
// samples, and the call's thread takes the loudest since it last looked. The level runs from 0
// (silence, and anything under -60 dBFS) to 1 (full scale), even in decibels, as a meter shows it.
class QZ_SoundLevel {
public:
    static constexpr double kFloorDecibels = -60.0;

    // The level of one buffer's samples (their RMS), 0 for none.
    static float ofSamples(const qint16 *samples, qsizetype count);

    // From any thread.
    void add(const qint16 *samples, qsizetype count);
    // The loudest level added since the last take, 0 when none was; starts over.
    float take();

private:
    std::atomic<float> mLoudest{0.0f};
};
