/*
 * Maps download addresses to file names and temporary paths, and checks a stored image before its
 * bytes are handed out. verifies picks the check: the digest when one is given, else the records
 * of a ".hex" file, else the caller's word that the download is complete. binaryImage tests name,
 * folder, size and verification before it reads the content, then converts a ".hex" text through
 * QZ_IntelHexReader.
 */
#include "QZ_WatchFirmwareImage.h"

#include "QZ_IntelHexReader.h"
#include "QZ_Paths.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>


namespace {
bool isHexName(const QString &name)
{
    return name.endsWith(QLatin1String(".hex"), Qt::CaseInsensitive);
}


// The name gets joined to the folder path, so it may hold no separator and must start with a
// letter or digit, which rules out "..". The part before the extension has 1 to 100 characters.
bool isPlainName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]{0,99}\\.(hex|bin)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return plain.match(name).hasMatch();
}
} // namespace

QString QZ_WatchFirmwareImage::folder()
{
    const QString path = QZ_Paths::documentsSubfolder(QStringLiteral("WatchHex"));
    // A plain file standing at that path fails here too.
    if (!QFileInfo(path).isDir()) {
        qWarning().noquote() << "ERROR: Could not create WatchHex directory:" << path;
        return {};
    }
    return path;
}

QString QZ_WatchFirmwareImage::fileNameOf(const QUrl &url)
{
    // The last segment as sent, decoded after the cut: an encoded "/" stays inside the name.
    const QString segment = url.path(QUrl::FullyEncoded).section(QLatin1Char('/'), -1);
    const QString name = QUrl::fromPercentEncoding(segment.toUtf8());
    // An address ending in "/" gives an empty segment, and "a%2Fb.hex" decodes to "a/b.hex"; both
    // are refused.
    return isPlainName(name) ? name : QString();
}

QString QZ_WatchFirmwareImage::temporaryPathFor(const QUrl &url)
{
    // The same address always gives the same file name, which is what lets a download resume; a
    // different query gives another file.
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
    // toHex writes lower-case digits, so the expected digest is lowered before the comparison.
    return hash.addData(&file) && hash.result().toHex() == digest.toLatin1().toLower();
}

bool QZ_WatchFirmwareImage::hexRecordsValid(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxImageBytes)
        return false;
    // Stays false for an empty file or one cut before its end record, so both fail.
    bool ended = false;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.isEmpty() || line == "\r")
            continue;
        // Record types and overlapping data are not judged here; toBinary refuses those.
        const std::optional<QZ_IntelHexReader::Record> record = QZ_IntelHexReader::readRecord(line);
        // ended still speaks of the previous record, so a non-blank line after the end record
        // fails.
        if (ended || !record)
            return false;
        ended = record->type == quint8(QZ_IntelHexReader::RecordType::EndOfFile);
    }
    return ended;
}

bool QZ_WatchFirmwareImage::verifies(const QString &path, const QString &name, const QString &digest, bool complete)
{
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() > kMaxImageBytes)
        return false;
    // A given digest decides alone: a malformed one fails instead of falling back to the weaker
    // checks.
    if (!digest.isEmpty())
        return matchesDigest(path, digest);
    return isHexName(name) ? hexRecordsValid(path) : complete;
}

QZ_WatchFirmwareImage::Binary QZ_WatchFirmwareImage::binaryImage(const QString &name, const QString &digest)
{
    if (!isPlainName(name))
        return {{}, Fault::Unusable};
    const QString folderPath = folder();
    const QString path = folderPath + QLatin1Char('/') + name;
    QFile file(path);
    if (folderPath.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() == 0)
        return {{}, Fault::MissingOrEmpty};
    // The true means that a ".bin" file in this folder counts as completely downloaded.
    if (file.size() > kMaxImageBytes || !verifies(path, name, digest, true))
        return {{}, Fault::Unusable};
    const QByteArray content = file.readAll();
    if (!isHexName(name))
        return {content, Fault::None};
    // The cap now applies to the address span, gaps included: a short text with two data records
    // 16 MB apart is refused.
    const QZ_IntelHexReader::Image image = QZ_IntelHexReader::toBinary(content, kMaxImageBytes);
    if (image.fault != QZ_IntelHexReader::Fault::None)
        return {{}, Fault::Unusable};
    return {image.binary, Fault::None};
}
