// Arbitrary bytes from the device server: through the frame reader in reads of varying size, and
// straight into the dispatcher as one frame. Parsers registered here split the payload the way
// every command parser does and decode the JSON of the last field.

#include "QZ_FrameWriter.h"
#include "QZ_Preferences.h"
#include "QZ_RecordingNotifier.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketObject.h"
#include "QZ_VoiceFrameHandler.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {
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

QVariant parseFourFields(const QString &payload)
{
    const QStringList fields = QZ_SocketObject::splitPayload(payload, 4);
    if (fields.size() < 4)
        return {};
    return QJsonDocument::fromJson(fields.at(3).toUtf8()).toVariant();
}

struct Harness {
    int argc = 1;
    char name[8] = "fuzz";
    char *argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    QTemporaryDir dir;
    QZ_SocketCommandTable table;
    QZ_RecordingNotifier notifier;
    SinkVoice voice;
    QZ_SocketEngine engine;

    Harness()
    {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        QZ_Preferences::useFile(dir.filePath("preferences.ini"));
        QZ_Notifier::setInstance(&notifier);
        for (const char *word : {"ARE", "R_Q_WEARER", "R_Q_FN", "ACM", "TLD", "R_G_TRACKER_VALIDATION_CODE"})
            table.registerParser(word, parseFourFields);
        table.registerBinaryParser("R_G_WEARER_AVATAR",
                                   [](const QByteArray &payload) { QZ_SocketObject::splitPayload(payload, 5); });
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
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const qsizetype readSize = 1 + data[0] % 64;

    harness->engine.disconnectSocket(); // a fresh connection: empty reader
    for (qsizetype at = 0; at < bytes.size(); at += readSize)
        harness->engine.socketReadData(bytes.mid(at, readSize));
    harness->engine.handleSocketReadData(QZ_FrameWriter::frameForPayload(bytes));
    harness->notifier.clear();
    return 0;
}
