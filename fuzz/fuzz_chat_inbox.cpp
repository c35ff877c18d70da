// The chat inbox fed a sequence of a watch's announcements, segments and end frames, one frame a
// line ("RAU&…", "SAU&…", "SAE&…"; a segment's bytes may hold anything but a line end), for a
// logged-in guardian with two watches. Transfers left open never pass the inbox's bounds.

#include "FuzzWorld.h"
#include "QZ_GlobalData.h"
#include "QZ_CorePorts.h"
#include "QZ_VoiceInbox.h"
#include "QZ_VoiceManagerment.h"

#include <QThreadPool>

#include <cstdlib>

namespace {
struct Harness {
    FuzzWorld world;

    Harness()
    {
        QZ_CorePorts::install();
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->setMLoginUidStr(QStringLiteral("10001"));
        data->saveNewDeviceArray({QVariantMap{{QStringLiteral("imei"), QStringLiteral("860000000000011")},
                                              {QStringLiteral("wearID"), QStringLiteral("7001")},
                                              {QStringLiteral("wearName"), QStringLiteral("xm")}},
                                  QVariantMap{{QStringLiteral("imei"), QStringLiteral("860000000000012")},
                                              {QStringLiteral("wearID"), QStringLiteral("7002")},
                                              {QStringLiteral("wearName"), QStringLiteral("xh")}}});
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Harness *harness = new Harness;
    QZ_VoiceManagerment *inbox = QZ_VoiceManagerment::shareInstance();
    inbox->setLink({[] { return true; }, [](const QString &) {}, [](const QByteArray &) {}});
    const QByteArray bytes = FuzzWorld::bytes(data, size);
    for (const QByteArray &line : bytes.split('\n')) {
        if (line.startsWith("RAU&"))
            inbox->parseRAU(QString::fromUtf8(line));
        else if (line.startsWith("SAU&"))
            inbox->parseSAU(line);
        else if (line.startsWith("SAE&"))
            inbox->parseSAE(QString::fromUtf8(line));
    }
    qsizetype open = 0;
    for (const QZ_LuvetraVoiceMode &voice : inbox->voiceInfoArray())
        open += voice.mIsRecieved ? 1 : 0;
    if (open > QZ_VoiceInbox::kMaxOpenInAll)
        std::abort();
    QThreadPool::globalInstance()->waitForDone(); // voices decoded on the worker
    harness->world.afterInput();
    QZ_VoiceManagerment::destroyInstance(); // transfers left open do not pile up over the run
    return 0;
}
