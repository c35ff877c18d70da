/*
 * Picks the places where watch firmware images are kept and decides whether a file there is a
 * usable image. A URL is reduced to a plain .hex or .bin name and to a repeatable path for the
 * partial file. verifies() then judges a file by a SHA-256 digest if one is given, else by the
 * checksums of its hex records, else by the caller's word that it is complete.
 */
#include "QZ_WatchFirmwareImage.h"

#include "QZ_Paths.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cctype>

namespace {
bool isHexName(const QString &name)
{
    return name.endsWith(QLatin1String(".hex"), Qt::CaseInsensitive);
}

// The bytes of one record line (":" then pairs of hexadecimal digits); empty when it is none.
QByteArray recordBytes(QByteArray line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    // The colon plus whole digit pairs make an odd length, so an even size means that half a byte
    // is missing.
    if (!line.startsWith(':') || line.size() % 2 == 0)
        return {};
    const QByteArray digits = line.mid(1);
    // fromHex() skips characters that are not hexadecimal instead of failing, so a damaged line
    // has to be refused before it is decoded.
    for (char c : digits)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return {};
    return QByteArray::fromHex(digits);
}
} // namespace

QString QZ_WatchFirmwareImage::folder()
{
    const QString path = QZ_Paths::documentsSubfolder(QStringLiteral("WatchHex"));
    if (!QFileInfo(path).isDir()) {
        qWarning().noquote() << "ERROR: Could not create WatchHex directory:" << path;
        return {};
    }
    return path;
}

QString QZ_WatchFirmwareImage::fileNameOf(const QUrl &url)
{
    // The pattern admits no slash, so a name that held an encoded one fails here and the result is
    // an empty string.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]{0,99}\\.(hex|bin)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    // The last segment as sent, decoded after the cut: an encoded "/" stays inside the name.
    const QString segment = url.path(QUrl::FullyEncoded).section(QLatin1Char('/'), -1);
    const QString name = QUrl::fromPercentEncoding(segment.toUtf8());
    return plain.match(name).hasMatch() ? name : QString();
}

QString QZ_WatchFirmwareImage::temporaryPathFor(const QUrl &url)
{
    // The key depends on the URL alone, so asking again for the same URL leads to the same partial
    // file.
    const QByteArray key = QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha256).toHex().left(32);
    return QZ_Paths::documentsSubfolder(QStringLiteral("WatchHexDownloads")) + QLatin1Char('/')
           + QString::fromLatin1(key) + QStringLiteral(".part");
}

bool QZ_WatchFirmwareImage::isDigest(const QString &digest)
{
    static const QRegularExpression sha256(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    return sha256.match(digest).hasMatch();
}

bool QZ_WatchFirmwareImage::matchesDigest(const QString &path, const QString &digest)
{
    QFile file(path);
    if (!isDigest(digest) || !file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // toHex() writes lower case, so the expected digest is lowered to match.
    return hash.addData(&file) && hash.result().toHex() == digest.toLatin1().toLower();
}

bool QZ_WatchFirmwareImage::hexRecordsValid(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxImageBytes)
        return false;
    bool ended = false;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.isEmpty() || line == "\r")
            continue;
        const QByteArray record = recordBytes(line);
        // Length, two address bytes, type, data and checksum.
        if (ended || record.size() < 5 || record.size() != 5 + static_cast<unsigned char>(record.at(0)))
            return false;
        // The checksum byte brings the sum of the whole record to a multiple of 256. The end
        // record ":00000001FF" has five bytes that add up to 0x100, whose low byte is 0.
        unsigned sum = 0;
        for (char byte : record)
            sum += static_cast<unsigned char>(byte);
        if ((sum & 0xFF) != 0)
            return false;
        // Type 1 ends the image. Any record after it is refused above, and a file cut off before
        // it returns false.
        ended = record.at(3) == 0x01;
    }
    return ended;
}

bool QZ_WatchFirmwareImage::verifies(const QString &path, const QString &name, const QString &digest, bool complete)
{
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() > kMaxImageBytes)
        return false;
    // A given digest decides alone: a malformed one fails the file and does not fall back to the
    // weaker checks.
    if (!digest.isEmpty())
        return matchesDigest(path, digest);
    return isHexName(name) ? hexRecordsValid(path) : complete;
}
