// Arbitrary bytes from the device server: through the frame reader in reads of varying size, and
// straight into the dispatcher as one frame, with the application's own command table, so every
// decoder and applier a frame reaches runs (caches, alerts, follow-up sends, notifications).

#include "FuzzWorld.h"
#include "QZ_FrameWriter.h"
#include "QZ_SocketCommandRegistry.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketObject.h"
#include "QZ_VoiceFrameHandler.h"

namespace {
// The voice chat is not part of this target: its words are split the way its parsers split them.
class SinkVoice : public QZ_VoiceFrameHandler {
public:
    void parseSAU(const QByteArray &payload) override { QZ_SocketObject::splitPayload(payload, 4); }
    void parseGetAllEmo(const QByteArray &payload) override { QZ_SocketObject::splitPayload(payload, 5); }
    void parseRAU(const QString &payload) override { QZ_SocketObject::splitPayload(payload, 7); }
    void parseARA(const QString &payload) override { QZ_SocketObject::splitPayload(payload, 3); }
    void parseSAE(const QString &payload) override { QZ_SocketObject::splitPayload(payload, 2); }
    void parseASA(const QString &payload) override { QZ_SocketObject::splitPayload(payload, 4); }
    void parseARD(const QString &) override {}
};

struct Harness {
    FuzzWorld world;
    QZ_SocketCommandTable table;
    SinkVoice voice;
    QZ_SocketEngine engine;

    Harness()
    {
        QZ_SocketCommandRegistry::registerAll(table);
        engine.setCommandTable(&table);
        engine.setVoiceFrameHandler(&voice);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Harness *harness = new Harness;
    if (size == 0)
        return 0;
    const QByteArray bytes = FuzzWorld::bytes(data + 1, size - 1);
    const qsizetype readSize = 1 + data[0] % 64;

    harness->engine.disconnectSocket(); // a fresh connection: empty reader
    for (qsizetype at = 0; at < bytes.size(); at += readSize)
        harness->engine.socketReadData(bytes.mid(at, readSize));
    harness->engine.handleSocketReadData(QZ_FrameWriter::frameForPayload(bytes));
    harness->world.afterInput();
    return 0;
}
