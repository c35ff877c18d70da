// Arbitrary bytes from the device server: through the frame reader in reads of varying size, and
// straight into the dispatcher as one frame, with the table the application builds (the same
// set-up function: every command, the session's steps after the login reply and the wearer list,
// its queries for a new watch), so every decoder, applier and step a frame reaches runs (caches,
// alerts, follow-up sends, notifications), and the chat exchange takes its frames.

#include "FuzzWorld.h"
#include "QZ_CorePorts.h"
#include "QZ_EmoticonPackReply.h"
#include "QZ_FrameWriter.h"
#include "QZ_GlobalData.h"
#include "QZ_ProtocolSetup.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketObject.h"
#include "QZ_VoiceFrameHandler.h"
#include "QZ_VoiceManagerment.h"

namespace {
// The real chat exchange, for a logged-in guardian with one watch so that announcements are taken
// and transfers complete into the sandbox's documents folder. Emoticon pack replies are decoded but
// not installed: installing runs on a worker thread of its own per reply.
class ChatExchange : public QZ_VoiceFrameHandler {
public:
    ChatExchange()
    {
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->setMLoginUidStr(QStringLiteral("10001"));
        data->saveNewDeviceArray({QVariantMap{{QStringLiteral("imei"), QStringLiteral("860000000000011")},
                                              {QStringLiteral("wearID"), QStringLiteral("7001")},
                                              {QStringLiteral("wearName"), QStringLiteral("xm")}}});
    }
    void parseSAU(const QByteArray &payload) override { exchange()->parseSAU(payload); }
    void parseGetAllEmo(const QByteArray &payload) override { QZ_EmoticonPackReply::decode(payload); }
    void parseRAU(const QString &payload) override { exchange()->parseRAU(payload); }
    void parseARA(const QString &payload) override { exchange()->parseARA(payload); }
    void parseSAE(const QString &payload) override { exchange()->parseSAE(payload); }
    void parseASA(const QString &payload) override { exchange()->parseASA(payload); }
    void parseARD(const QString &payload) override { exchange()->parseARD(payload); }

private:
    static QZ_VoiceManagerment *exchange() { return QZ_VoiceManagerment::shareInstance(); }
};

struct Harness {
    FuzzWorld world;
    QZ_SocketCommandTable table;
    ChatExchange voice;
    QZ_SocketEngine engine;

    Harness()
    {
        QZ_CorePorts::install(); // the appliers reach the database and the capabilities as in the application
        QZ_ProtocolSetup::install(table);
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
    QZ_VoiceManagerment::destroyInstance(); // transfers left open do not pile up over the run
    return 0;
}
