// Voice-chat media from the device server and the watches: zipped emoticon packs through the
// installer (into a sandbox documents folder), AMR-NB bytes through the decoder and WAV bytes
// through the reader. The first byte picks which. A decoded voice longer than the longest voice
// taken is a failure, as is a frame count that disagrees with what was decoded.

#include "FuzzWorld.h"
#include "QZ_AmrFormat.h"
#include "QZ_EmoticonPackInstaller.h"
#include "QZ_OnDemandAmrCodec.h"
#include "QZ_WavFormat.h"

#include <QDir>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzWorld *world = new FuzzWorld;
    if (size == 0)
        return 0;
    const QByteArray bytes = FuzzWorld::bytes(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0: {
        const QString documents = world->dir.filePath(QStringLiteral("pack/"));
        QDir(documents).removeRecursively();
        QDir().mkpath(documents + QStringLiteral("qzEmo"));
        QString error;
        QZ_EmoticonPackInstaller::install(bytes, {documents, documents + QStringLiteral("qzEmo/")}, &error);
        break;
    }
    case 1: {
        const QByteArray amr = QByteArray(QZ_AmrFormat::kMagic, QZ_AmrFormat::kMagicSize) + bytes;
        const qsizetype frames = QZ_AmrFormat::frameCount(amr);
        const std::optional<QVector<qint16>> pcm = QZ_AmrFormat::decode(amr);
        if (pcm && (pcm->size() > QZ_AmrFormat::kMaxFrames * QZ_AmrFormat::kFrameSamples
                    || pcm->size() != frames * QZ_AmrFormat::kFrameSamples))
            std::abort();
        if (!pcm && frames >= 0 && frames <= QZ_AmrFormat::kMaxFrames && QZ_OnDemandAmrCodec::create())
            std::abort(); // a voice within the limit is decoded
        break;
    }
    default:
        QZ_WavFormat::read(bytes);
        break;
    }
    return 0;
}
