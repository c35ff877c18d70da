// The story cloud's codec: a story-list reply (a packet carrying an SGetCGtorysResp of 100 stories
// with two resources each) encoded and decoded, timed per packet, against the independent
// reference codec (@tars/stream, run by node on tools/jce-reference/reference.js, which times
// itself on the same records). Prints both times, the ratio (goal >= 5) and allocations per decode.
// Usage: bench_jce_codec [packets]

#include "BenchVerdict.h"
#include "StoryRecords.h"
#include "UniPacket.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <atomic>
#include <cstdio>
#include <cstdlib>

// Allocations counted at malloc, which Qt's containers and texts use directly; under the
// sanitizers, whose allocator owns malloc, they are not counted.
#if defined(__SANITIZE_ADDRESS__)
static constexpr bool countsAllocations = false;
static std::atomic<long long> allocations{0};
#else
static constexpr bool countsAllocations = true;
static std::atomic<long long> allocations{0};
extern "C" void *__libc_malloc(size_t size);
extern "C" void *__libc_calloc(size_t count, size_t size);
extern "C" void *__libc_realloc(void *p, size_t size);
extern "C" void *malloc(size_t size)
{
    ++allocations;
    return __libc_malloc(size);
}
extern "C" void *calloc(size_t count, size_t size)
{
    ++allocations;
    return __libc_calloc(count, size);
}
extern "C" void *realloc(void *p, size_t size)
{
    ++allocations;
    return __libc_realloc(p, size);
}
#endif

namespace {
constexpr double kGoal = 5; // reference time / ours, higher is better
// The same records the reference script's benchPacket() builds.
SGetCGtorysResp storyListReply()
{
    SGetCGtorysResp reply;
    reply.uStamp = 1700000000;
    reply.uTotal = 100;
    QList<MaSStory> stories;
    for (int i = 0; i < 100; ++i) {
        MaSStory story;
        story.uID = quint32(1000 + i);
        story.strName = QStringLiteral("睡前故事 %1").arg(i);
        story.eType = i % 7;
        story.strAnnouncer = QStringLiteral("小明");
        story.uSeconds = quint32(180 + i);
        story.uStamp = quint32(1700000000 + i);
        MaSPFile logo;
        logo.strUrl = QStringLiteral("https://res.example/logo/%1.png").arg(i);
        logo.uVer = 3;
        story.sLogo = logo;
        QList<MaSRFile> resources;
        for (int k = 0; k < 2; ++k) {
            MaSRFile file;
            file.strUrl = QStringLiteral("https://res.example/story/%1/%2.mp3").arg(i).arg(k);
            file.uSize = quint32(1048576 + k);
            file.uVer = 2;
            resources << file;
        }
        story.vecRes = resources;
        stories << story;
    }
    reply.vecStorys = stories;
    return reply;
}

QByteArray encode(const SGetCGtorysResp &reply)
{
    UniPacket packet;
    packet.setIRequestId(0);
    packet.setSServantName(QStringLiteral("machine"));
    packet.setSFuncName(QStringLiteral("getCGStoryList"));
    packet.putObjectAttrValue(QStringLiteral("resp"), reply);
    return *packet.toData();
}

qsizetype decode(const QByteArray &bytes)
{
    const JceResult<UniPacket> packet = JceObject::fromData<UniPacket>(bytes);
    const std::optional<SGetCGtorysResp> reply = packet->getObjectAttrForClass<SGetCGtorysResp>(QStringLiteral("resp"));
    return reply ? reply->vecStorys->size() : -1;
}

// The reference's time per packet in ns and its packet size, or none without node and the package.
std::optional<QJsonObject> referenceRun(int packets)
{
    const QString dir = QStringLiteral(QZ_JCE_REFERENCE_DIR);
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty()
        || !QFile::exists(dir + QStringLiteral("/node_modules/@tars/stream/tars.js")))
        return std::nullopt;
    QProcess node;
    node.setWorkingDirectory(dir);
    node.start(QStringLiteral("node"), {QStringLiteral("reference.js"), QStringLiteral("bench"), QString::number(packets)});
    if (!node.waitForFinished(600000) || node.exitCode() != 0)
        return std::nullopt;
    return QJsonDocument::fromJson(node.readAllStandardOutput()).object();
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int packets = argc > 1 ? qMax(1, atoi(argv[1])) : 2000;
    const SGetCGtorysResp reply = storyListReply();

    QByteArray bytes;
    for (int i = 0; i < qMax(20, packets / 10); ++i)
        bytes = encode(reply);
    if (decode(bytes) != 100) {
        std::fprintf(stderr, "bench_jce_codec: the reply does not read back\n");
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    qsizetype read = 0;
    for (int i = 0; i < packets; ++i)
        read += decode(encode(reply));
    const double oursNs = double(timer.nsecsElapsed()) / packets;
    if (read != qsizetype(packets) * 100)
        return 1;

    const long long before = allocations.load();
    decode(bytes);
    const long long perDecode = allocations.load() - before;

    std::printf("ours:      %10.1f us per packet (%lld bytes, encode + decode)\n", oursNs / 1000, static_cast<long long>(bytes.size()));
    if (countsAllocations)
        std::printf("           %lld allocations per decode (a reply of 100 stories)\n", perDecode);
    else
        std::printf("           allocations not counted under the sanitizers\n");
    const std::optional<QJsonObject> reference = referenceRun(packets);
    if (!reference) {
        std::printf("reference: not run (node or tools/jce-reference/node_modules missing: scripts/install-deps)\n");
        printVerdict(false, "reference / ours >= %.0f (not measured without the reference)", kGoal);
        return 0;
    }
    const double theirsNs = reference->value(QStringLiteral("nsPerPacket")).toDouble();
    std::printf("reference: %10.1f us per packet (%lld bytes)\n", theirsNs / 1000,
                static_cast<long long>(reference->value(QStringLiteral("packetBytes")).toInteger()));
    const double ratio = theirsNs / oursNs;
    std::printf("ratio reference / ours: %.1f\n", ratio);
    printVerdict(ratio >= kGoal, "reference / ours >= %.0f (%.1f)", kGoal, ratio);
    return 0;
}
