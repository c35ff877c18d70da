// Voice conversion: a 12 s recording converted WAV -> AMR and AMR -> WAV through QZ_VoiceConverter,
// file to file in the voice folder, against raw opencore-amrnb encoding and decoding of the same
// samples and frames in memory. Prints the medians of several alternating rounds and the ratio
// raw / converter (higher is better; the goal is at least 0.95).
#include "QZ_AmrFormat.h"
#include "QZ_GlobalData.h"
#include "QZ_Paths.h"
#include "QZ_VoiceConverter.h"
#include "QZ_WavFormat.h"

#include <opencore-amrnb/interf_dec.h>
#include <opencore-amrnb/interf_enc.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
constexpr int kSeconds = 12;
constexpr int kRounds = 7;
constexpr double kGoal = 0.95;

QVector<qint16> speechLike()
{
    QVector<qint16> pcm(kSeconds * QZ_WavFormat::kSampleRate);
    QRandomGenerator random(7);
    for (int i = 0; i < pcm.size(); ++i) {
        const double t = double(i) / QZ_WavFormat::kSampleRate;
        const double voice = std::sin(2 * M_PI * (180 + 60 * std::sin(2 * M_PI * 3 * t)) * t);
        pcm[i] = qint16(6000 * voice * (0.6 + 0.4 * std::sin(2 * M_PI * 2 * t)) + random.bounded(-400, 400));
    }
    return pcm;
}

// The raw codec on the same work: every frame encoded, then every frame decoded.
qint64 rawRound(const QVector<qint16> &pcm)
{
    QElapsedTimer timer;
    timer.start();
    void *encoder = Encoder_Interface_init(0);
    std::vector<unsigned char> frames;
    unsigned char out[64];
    for (int at = 0; at + QZ_AmrFormat::kFrameSamples <= pcm.size(); at += QZ_AmrFormat::kFrameSamples) {
        const int n = Encoder_Interface_Encode(encoder, MR122, pcm.constData() + at, out, 0);
        frames.insert(frames.end(), out, out + n);
    }
    Encoder_Interface_exit(encoder);
    void *decoder = Decoder_Interface_init();
    std::vector<short> decoded(QZ_AmrFormat::kFrameSamples);
    for (size_t at = 0; at + QZ_AmrFormat::kMR122FrameSize <= frames.size(); at += QZ_AmrFormat::kMR122FrameSize)
        Decoder_Interface_Decode(decoder, frames.data() + at, decoded.data(), 0);
    Decoder_Interface_exit(decoder);
    return timer.nsecsElapsed();
}

qint64 converterRound()
{
    QElapsedTimer timer;
    timer.start();
    const QString amr = QZ_VoiceConverter::wavToAmr(QStringLiteral("bench.wav"));
    const QString wav = QZ_VoiceConverter::amrToWav(amr);
    if (amr.isEmpty() || wav.isEmpty()) {
        std::fprintf(stderr, "conversion failed\n");
        std::exit(1);
    }
    return timer.nsecsElapsed();
}

double median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return double(values[values.size() / 2]);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QZ_Paths::setDocumentsFolder(dir.path());
    const QVector<qint16> pcm = speechLike();
    const QByteArray recording = QZ_WavFormat::write(pcm);
    std::vector<qint64> raw, converter;
    for (int round = 0; round < kRounds; ++round) {
        // The recording is written anew each round: the converter may replace the WAV.
        QFile file(QZ_GlobalData::shareQZData()->getLuvetraVoicePath() + QStringLiteral("bench.wav"));
        if (!file.open(QIODevice::WriteOnly) || file.write(recording) != recording.size())
            return 1;
        file.close();
        raw.push_back(rawRound(pcm));
        converter.push_back(converterRound());
    }
    const double rawMs = median(raw) / 1e6;
    const double converterMs = median(converter) / 1e6;
    const double ratio = rawMs / converterMs;
    std::printf("amr: %d s recording, raw opencore %.2f ms, converter file to file %.2f ms, ratio %.2f (goal >= %.2f) %s\n",
                kSeconds, rawMs, converterMs, ratio, kGoal, ratio >= kGoal ? "met" : "NOT met");
    return 0;
}
