// Frame reader throughput: a recorded-like stream of mixed frames (heartbeats, small replies,
// 20 KiB lists, 500 KiB avatars) fed in random read sizes, against a plain memcpy of the same
// reads into one buffer. Prints the reader's time as a ratio of memcpy's.

#include "BenchVerdict.h"
#include "QZ_FrameFormat.h"
#include "QZ_FrameReader.h"
#include "QZ_FrameWriter.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QRandomGenerator>
#include <cstdio>
#include <cstring>

namespace {
constexpr double kGoal = 1.1; // reader time / memcpy time
QByteArray buildStream(QRandomGenerator &rng, qsizetype &frameCount)
{
    QByteArray stream;
    frameCount = 0;
    const QByteArray smallReply = QByteArrayLiteral("R_Q_MUTE_RANGE&0&20240613101010123&{\"imei\":\"8630\",\"mrs\":[]}");
    const QByteArray list = "R_Q_WEARER&0&1&[" + QByteArray(20 * 1024, 'w') + "]";
    const QByteArray avatar = "R_G_WEARER_AVATAR&0&1&8&" + QByteArray(500 * 1024, '\x5a');
    while (stream.size() < 64 * 1024 * 1024) {
        const quint32 pick = rng.bounded(100u);
        const QByteArray &payload = pick < 40 ? QByteArray() : pick < 90 ? smallReply : pick < 98 ? list : avatar;
        stream += QZ_FrameWriter::frameForPayload(payload);
        ++frameCount;
    }
    return stream;
}

QList<int> readSizes(QRandomGenerator &rng, qsizetype total)
{
    QList<int> sizes;
    for (qsizetype sum = 0; sum < total;) {
        // Reads of a TLS socket: mostly up to one record (16 KiB), now and then a larger batch.
        const int size = rng.bounded(10u) == 0 ? int(rng.bounded(16 * 1024, 256 * 1024)) : int(rng.bounded(1, 16 * 1024));
        sizes << int(qMin<qsizetype>(size, total - sum));
        sum += size;
    }
    return sizes;
}
} // namespace

int main()
{
    QRandomGenerator rng(7);
    qsizetype frameCount = 0;
    const QByteArray stream = buildStream(rng, frameCount);
    const QList<int> sizes = readSizes(rng, stream.size());
    constexpr int rounds = 5;

    // The baseline copies into a buffer that is already allocated and touched, so it measures the
    // copy alone and not the page faults of a fresh 64 MiB block.
    QByteArray copy(stream.size(), '\0');
    qint64 readerNs = 0;
    qint64 copyNs = 0;
    qsizetype cut = 0;
    quint64 checksum = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        QZ_FrameReader reader;
        const char *at = stream.constData();
        QByteArray frame;
        for (int size : sizes) {
            reader.append(at, size);
            at += size;
            while (reader.takeFrame(frame)) {
                ++cut;
                checksum += quint8(frame.back());
            }
        }
        readerNs += timer.nsecsElapsed();

        timer.restart();
        char *to = copy.data();
        at = stream.constData();
        for (int size : sizes) {
            std::memcpy(to, at, size_t(size));
            to += size;
            at += size;
        }
        copyNs += timer.nsecsElapsed();
        checksum += quint8(copy.back());
    }

    if (cut != frameCount * rounds) {
        std::fprintf(stderr, "frame_reader: cut %lld frames, expected %lld\n", qlonglong(cut),
                     qlonglong(frameCount * rounds));
        return 1;
    }
    const double mib = double(stream.size()) * rounds / (1024.0 * 1024.0);
    std::printf("frame_reader: %lld frames, %.0f MiB in %d reads per round (checksum %llu)\n", qlonglong(frameCount),
                mib / rounds, int(sizes.size()), static_cast<unsigned long long>(checksum));
    std::printf("frame_reader: reader %.0f MiB/s, memcpy %.0f MiB/s\n", mib / (readerNs / 1e9), mib / (copyNs / 1e9));
    const double ratio = double(readerNs) / double(copyNs);
    std::printf("frame_reader: reader time / memcpy time = %.2f\n", ratio);
    printVerdict(ratio <= kGoal, "reader / memcpy <= %.1f (%.2f)", kGoal, ratio);
    return 0;
}
