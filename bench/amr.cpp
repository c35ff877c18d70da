// Voice conversion: a 12 s recording converted WAV -> AMR and AMR -> WAV through QZ_VoiceConverter,
// file to file in the voice folder, against raw opencore-amrnb doing the same file to file work in
// the plainest way (stdio): the recording read whole, its frames encoded into an AMR file, that file
// read whole and decoded into a WAV file, each file written in one write as the converter does.
// The raw loop works on files because the converter's job is file to file, and the disk costs of its
// reads and writes are what any conversion between stored files pays. The raw loop writes over the
// last round's files in place (no crash safety); the converter writes a ".part" file and renames it
// over the target, so that a crash never leaves half a file under the target's name. On ext4 both a
// truncated file's close and a rename over a file start the new data's writeback (auto_da_alloc):
// the two pay comparable disk costs, and the ratio shows what the converter adds on top.
// Prints the medians of several rounds and the median of the rounds' ratios raw / converter (each
// round times the two back to back, so a round slowed by other work on the machine slows both;
// higher is better; the goal is at least 0.95).
#include "BenchVerdict.h"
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
#include <memory>
#include <vector>

namespace {
constexpr int kSeconds = 12;
constexpr int kRounds = 21; // each about 60 ms of codec work: enough for a steady median on a busy machine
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

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

// A whole file in one read, as the converter reads it.
std::vector<char> fileBytes(const char *path)
{
    std::vector<char> bytes;
    if (FILE *file = std::fopen(path, "rb")) {
        std::setvbuf(file, nullptr, _IONBF, 0); // the bytes straight into the vector
        if (std::fseek(file, 0, SEEK_END) == 0 && std::ftell(file) > 0) {
            bytes.resize(size_t(std::ftell(file)));
            std::rewind(file);
            bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
        }
        std::fclose(file);
    }
    return bytes;
}

// A file written through a stdio buffer larger than all of it: one write when it is closed, as
// the converter writes its bytes at once.
FILE *openForWriting(const QByteArray &path, char *buffer, size_t size)
{
    FILE *file = std::fopen(path.constData(), "wb");
    if (!file || std::setvbuf(file, buffer, _IOFBF, size) != 0)
        fail("raw file not writable");
    return file;
}

// The raw codec on the same work, file to file: the recording's samples (after its 48-byte
// header) encoded frame by frame into an AMR file, that file's frames decoded into a WAV file with
// the recording's header (the same number of samples).
qint64 rawRound(const QByteArray &recordingPath, const QByteArray &amrPath, const QByteArray &wavPath)
{
    QElapsedTimer timer;
    timer.start();
    const std::vector<char> recording = fileBytes(recordingPath.constData());
    if (recording.size() < size_t(QZ_WavFormat::kHeaderSize))
        fail("no recording");
    const auto *pcm = reinterpret_cast<const short *>(recording.data() + QZ_WavFormat::kHeaderSize);
    const size_t samples = (recording.size() - QZ_WavFormat::kHeaderSize) / sizeof(short);

    const size_t bufferSize = recording.size() + 1;
    const auto buffer = std::make_unique_for_overwrite<char[]>(bufferSize);
    FILE *amr = openForWriting(amrPath, buffer.get(), bufferSize);
    std::fwrite(QZ_AmrFormat::kMagic, 1, QZ_AmrFormat::kMagicSize, amr);
    void *encoder = Encoder_Interface_init(0);
    unsigned char out[64];
    for (size_t at = 0; at + QZ_AmrFormat::kFrameSamples <= samples; at += QZ_AmrFormat::kFrameSamples)
        std::fwrite(out, 1, size_t(Encoder_Interface_Encode(encoder, MR122, pcm + at, out, 0)), amr);
    Encoder_Interface_exit(encoder);
    std::fclose(amr);

    const std::vector<char> frames = fileBytes(amrPath.constData());
    FILE *wav = openForWriting(wavPath, buffer.get(), bufferSize);
    std::fwrite(recording.data(), 1, QZ_WavFormat::kHeaderSize, wav);
    void *decoder = Decoder_Interface_init();
    short decoded[QZ_AmrFormat::kFrameSamples];
    for (size_t at = QZ_AmrFormat::kMagicSize; at + QZ_AmrFormat::kMR122FrameSize <= frames.size();
         at += QZ_AmrFormat::kMR122FrameSize) {
        Decoder_Interface_Decode(decoder, reinterpret_cast<const unsigned char *>(frames.data()) + at, decoded, 0);
        std::fwrite(decoded, sizeof(short), QZ_AmrFormat::kFrameSamples, wav);
    }
    Decoder_Interface_exit(decoder);
    std::fclose(wav);
    return timer.nsecsElapsed();
}

qint64 converterRound()
{
    QElapsedTimer timer;
    timer.start();
    const QString amr = QZ_VoiceConverter::wavToAmr(QStringLiteral("bench.wav"));
    const QString wav = QZ_VoiceConverter::amrToWav(amr);
    if (amr.isEmpty() || wav.isEmpty())
        fail("conversion failed");
    return timer.nsecsElapsed();
}

template <typename T>
double median(std::vector<T> values)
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
    const QByteArray recording = QZ_WavFormat::write(speechLike());
    const QString folder = QZ_GlobalData::shareQZData()->getLuvetraVoicePath();
    const QByteArray recordingPath = QFile::encodeName(folder + QStringLiteral("bench.wav"));
    std::vector<qint64> raw, converter;
    for (int round = 0; round < kRounds; ++round) {
        // The recording is written anew each round: the converter replaces it with its WAV.
        QFile file(QFile::decodeName(recordingPath));
        if (!file.open(QIODevice::WriteOnly) || file.write(recording) != recording.size())
            return 1;
        file.close();
        // Each goes first every other round, so neither always meets the recording's writeback.
        const auto timeRaw = [&] {
            raw.push_back(rawRound(recordingPath, QFile::encodeName(folder + QStringLiteral("raw.amr")),
                                   QFile::encodeName(folder + QStringLiteral("raw.wav"))));
        };
        if (round % 2 == 0)
            timeRaw();
        converter.push_back(converterRound());
        if (round % 2 == 1)
            timeRaw();
    }
    std::vector<double> ratios;
    for (size_t round = 0; round < raw.size(); ++round)
        ratios.push_back(double(raw[round]) / double(converter[round]));
    const double rawMs = median(raw) / 1e6;
    const double converterMs = median(converter) / 1e6;
    const double ratio = median(ratios);
    std::printf("amr: %d s recording, raw opencore %.2f ms, converter file to file %.2f ms, ratio %.2f\n", kSeconds,
                rawMs, converterMs, ratio);
    printVerdict(ratio >= kGoal, "raw opencore / converter >= %.2f (%.2f)", kGoal, ratio);
    return 0;
}
