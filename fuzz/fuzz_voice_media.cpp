// Voice-chat media from the device server and the watches: zipped emoticon packs through the
// installer (into a sandbox documents folder), AMR-NB bytes through the decoder and WAV bytes
// through the reader. The first byte picks which.

#include "FuzzWorld.h"
#include "QZ_AmrFormat.h"
#include "QZ_EmoticonPackInstaller.h"
#include "QZ_WavFormat.h"

#include <QDir>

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
    case 1:
        QZ_AmrFormat::decode(QByteArray(QZ_AmrFormat::kMagic, QZ_AmrFormat::kMagicSize) + bytes);
        break;
    default:
        QZ_WavFormat::read(bytes);
        break;
    }
    return 0;
}
