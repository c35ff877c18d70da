/*
 * Keeps appended bytes in memory until the decoder reads them, and refuses writes.
 */
#include "NetSoundByteSource.h"

#include <cstring>

NetSoundByteSource::NetSoundByteSource()
{
    open(QIODevice::ReadOnly);
}

void NetSoundByteSource::append(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    mBytes += bytes;
    emit readyRead();
}

qint64 NetSoundByteSource::readData(char *data, qint64 maxSize)
{
    // With nothing held this reads 0 bytes, which means none for now, not an end.
    const qsizetype count = qsizetype(qMin<qint64>(maxSize, mBytes.size()));
    std::memcpy(data, mBytes.constData(), size_t(count));
    mBytes.remove(0, count);
    return count;
}

qint64 NetSoundByteSource::writeData(const char *, qint64)
{
    return -1;
}
