#pragma once

#include <QVector>

#include <algorithm>
#include <cmath>

// Linear resampling of mono 16-bit samples, the one resampler of the application: recordings made
// at a device's own rate go down to the voice messages' 8000 Hz, voice messages go up to the rate
// of an output that refuses 8000 Hz. Inline so that the sound library, which links no floor,
// shares it.
namespace QZ_PcmResampler {
inline QVector<qint16> resample(const QVector<qint16> &pcm, int fromRate, int toRate)
{
    if (pcm.isEmpty() || fromRate <= 0 || toRate <= 0)
        return {};
    if (fromRate == toRate)
        return pcm;
    const double step = double(fromRate) / toRate;
    const qsizetype count = qsizetype(std::floor((pcm.size() - 1) / step)) + 1;
    QVector<qint16> out(count);
    for (qsizetype i = 0; i < count; ++i) {
        const double position = i * step;
        const qsizetype left = qsizetype(position);
        const qsizetype right = std::min(left + 1, pcm.size() - 1);
        const double fraction = position - double(left);
        out[i] = qint16(std::lround(pcm[left] * (1.0 - fraction) + pcm[right] * fraction));
    }
    return out;
}
} // namespace QZ_PcmResampler
