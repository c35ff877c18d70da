// The chat exchange's segment path: a 200 KB payload cut into "SAU&<id>&<index>&" frames, each
// frame parsed back and stored in a message's segment map, and the message joined, against one
// memcpy of the same bytes. Prints the medians of many short alternating rounds and the median of
// the rounds' ratios memcpy / segments (higher is better; the goal is at least 0.3: cutting and
// joining copy each byte twice). A round is one message: short enough that on a busy machine most
// rounds run unpreempted, so a time slice lost to another process moves no median.
#include "BenchVerdict.h"
#include "QZ_LuvetraVoiceMode.h"
#include "QZ_VoiceSegments.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
constexpr qsizetype kPayloadSize = 200 * 1024;
constexpr int kRounds = 2001;
constexpr double kGoal = 0.3;

qint64 segmentRound(const QByteArray &payload)
{
    QElapsedTimer timer;
    timer.start();
    { // the message and its segments are freed within the timing
        QZ_LuvetraVoiceMode voice;
        voice.dataSize = payload.size();
        voice.voiceSegment = QZ_VoiceSegments::countFor(payload.size());
        for (qint64 index = 0; index < voice.voiceSegment; ++index) {
            QByteArray frame = QZ_VoiceSegments::frame(QStringLiteral("20261214031500123"), index,
                                                             *QZ_VoiceSegments::cut(payload, index));
            auto segment = QZ_VoiceSegments::parse(std::move(frame));
            voice.voiceSegmentDic.insert(segment->index, std::move(segment->bytes));
        }
        if (voice.combineVoiceData() != payload) {
            std::fprintf(stderr, "segments did not join back\n");
            std::exit(1);
        }
    }
    return timer.nsecsElapsed();
}

qint64 memcpyRound(const QByteArray &payload)
{
    std::vector<char> target(size_t(payload.size()));
    QElapsedTimer timer;
    timer.start();
    std::memcpy(target.data(), payload.constData(), target.size());
    // Keeps the copy from being optimised away, as the join's comparison keeps the other.
    if (std::memcmp(target.data(), payload.constData(), target.size()) != 0)
        std::exit(1);
    return timer.nsecsElapsed();
}

template<typename T>
double median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return double(values[values.size() / 2]);
}
} // namespace

int main()
{
    // The baseline copies into memory it has already touched. Keep freed memory in the process
    // for the segment path too, so that both sides time their copies and not this machine's page
    // faults (glibc would otherwise hand each round's buffers back to the kernel and fault them in
    // again).
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    QByteArray payload(kPayloadSize, Qt::Uninitialized);
    QRandomGenerator random(30);
    for (char &byte : payload)
        byte = char(random.bounded(256));

    std::vector<qint64> segments;
    std::vector<qint64> copies;
    std::vector<double> ratios;
    for (int round = 0; round < kRounds; ++round) {
        segments.push_back(segmentRound(payload));
        copies.push_back(memcpyRound(payload));
        ratios.push_back(double(copies.back()) / double(segments.back()));
    }
    const double segmentNs = median(segments);
    const double copyNs = median(copies);
    const double ratio = median(ratios);
    std::printf("payload %lld bytes in %lld segments\n", qlonglong(kPayloadSize),
                qlonglong(QZ_VoiceSegments::countFor(kPayloadSize)));
    std::printf("cut, frame, parse and join: %.1f us\n", segmentNs / 1000);
    std::printf("memcpy and compare:         %.1f us\n", copyNs / 1000);
    std::printf("ratio memcpy / segments (median of %d rounds' ratios): %.2f\n", kRounds, ratio);
    printVerdict(ratio >= kGoal, "memcpy / segments >= %.1f (%.2f)", kGoal, ratio);
    return 0;
}
