/*
 * Turns 16-bit samples into a meter level and keeps the loudest in one atomic until it is taken.
 */
#include "QZ_SoundLevel.h"

#include <cmath>

float QZ_SoundLevel::ofSamples(const qint16 *samples, qsizetype count)
{
    if (count <= 0)
        return 0.0f;
    double sum = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const double sample = samples[i] / 32768.0;
        sum += sample * sample;
    }
    const double rms = std::sqrt(sum / double(count));
    if (rms <= 0)
        return 0.0f;
    const double decibels = 20.0 * std::log10(rms);
    // An RMS of 0.1 is -20 dB, so (-20 + 60) / 60 gives about 0.67.
    return float(qBound(0.0, (decibels - kFloorDecibels) / -kFloorDecibels, 1.0));
}

void QZ_SoundLevel::add(const qint16 *samples, qsizetype count)
{
    const float level = ofSamples(samples, count);
    float loudest = mLoudest.load(std::memory_order_relaxed);
    // A failed exchange reloads loudest, so a higher level stored meanwhile ends the loop.
    while (level > loudest && !mLoudest.compare_exchange_weak(loudest, level, std::memory_order_relaxed)) {
    }
}

float QZ_SoundLevel::take()
{
    return mLoudest.exchange(0.0f, std::memory_order_relaxed);
}
