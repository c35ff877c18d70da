// Pictures from the network and the album through the decoder of each use: a watch's head image
// from the device server, a map tile and a web picture from the web-image loader, a chat picture,
// the insurance signature and an album file. The first byte picks the use. Whatever the bytes
// claim, a decoded picture is never larger than its use's bound; with the run's RSS limit, a
// picture that inflates (an SVGZ, a header claiming a huge canvas) fails the run.

#include "FuzzWorld.h"
#include "QZ_HttpMapTileSource.h"
#include "QZ_IssuranceSignFile.h"
#include "QZ_PhotoSource.h"
#include "QZ_SocketWearerAvatar.h"
#include "QZ_WebImageLimits.h"

#include <QFile>

#include <cstdlib>

namespace {
void within(const QImage &image, int maxSide)
{
    if (image.width() > maxSide || image.height() > maxSide)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzWorld *world = new FuzzWorld;
    if (size == 0)
        return 0;
    const QByteArray bytes = FuzzWorld::bytes(data + 1, size - 1);
    switch (data[0] % 5) {
    case 0:
        within(QZ_SocketWearerAvatar::decodeHeadImage(bytes), QZ_SocketWearerAvatar::kMaxAvatarSide);
        break;
    case 1: {
        const QZ_WebImageLimits tile = QZ_HttpMapTileSource::tileLimits();
        within(tile.decode(bytes), tile.maxSide);
        break;
    }
    case 2: {
        const QZ_WebImageLimits web;
        within(web.decode(bytes), web.maxSide);
        break;
    }
    case 3:
        within(QZ_IssuranceSignFile::decodePng(bytes), QZ_IssuranceSignFile::kMaxSide);
        break;
    default: {
        const QString path = world->dir.filePath(QStringLiteral("album-picture"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            std::abort();
        file.close();
        within(QZ_PhotoSource::readImageFile(path).image, QZ_PhotoSource::kMaxSide);
        break;
    }
    }
    world->afterInput();
    return 0;
}
