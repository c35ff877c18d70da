/*
 * Keeps one signature picture per imei on disk. Every path is made by pathOf, which gives an empty
 * path for an unfit imei, and both save overloads end in the one that takes bytes. Saving and
 * reading a picture share decodePng, so both apply the same limits.
 */
#include "QZ_IssuranceSignFile.h"

#include "QZ_BoundedImageDecoder.h"
#include "QZ_KeptFile.h"
#include "QZ_Paths.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace {
const QString kFolder = QStringLiteral("qzIssuranceSign");
constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString folderPath()
{
    return QZ_Paths::documentsFolder() + QLatin1Char('/') + kFolder;
}
} // namespace

bool QZ_IssuranceSignFile::isFileImei(const QString &imei)
{
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9]{1,20}$"));
    return shape.match(imei).hasMatch();
}

QString QZ_IssuranceSignFile::pathOf(const QString &imei)
{
    return isFileImei(imei) ? folderPath() + QLatin1Char('/') + imei : QString();
}

QImage QZ_IssuranceSignFile::decodePng(const QByteArray &png)
{
    // The byte count is tested before decoding, so an oversized input costs no decoding work.
    if (png.isEmpty() || png.size() > kMaxBytes)
        return {};
    return QZ_BoundedImageDecoder(QStringLiteral("signature"), {QZ_BoundedImageDecoder::Format::Png}, kMaxSide).decode(png);
}

bool QZ_IssuranceSignFile::saveOneDeviceSignImgWithImei(const QByteArray &png, const QString &imei)
{
    const QString path = pathOf(imei);
    // The decoded picture is thrown away here: decoding serves as the test, and the original bytes
    // are what gets stored.
    if (path.isEmpty() || decodePng(png).isNull()) {
        qWarning() << "signature not stored: the imei cannot name a file or the bytes are no PNG picture";
        return false;
    }
    if (!QDir().mkpath(folderPath()))
        return false;
    // A folder needs the execute right to be entered, so the owner gets it in addition to read and
    // write.
    QFile::setPermissions(folderPath(), kOwnerFile | QFileDevice::ExeOwner);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Permissions are narrowed before the first byte is written.
    file.setPermissions(kOwnerFile);
    // QSaveFile replaces the old file at commit; if append fails, commit is skipped and the
    // earlier signature stays.
    return QZ_KeptFile::append(file, png) && file.commit();
}

bool QZ_IssuranceSignFile::saveOneDeviceSignImgWithImei(const QImage &image, const QString &imei)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The encoded picture goes through the byte overload, so a drawn signature meets the same
    // limits as a received one.
    return !image.isNull() && image.save(&buffer, "PNG") && saveOneDeviceSignImgWithImei(png, imei);
}

QByteArray QZ_IssuranceSignFile::bytesOf(const QString &imei)
{
    QFile file(pathOf(imei));
    // The size is read before opening, so a file over the limit is never loaded. The bytes are not
    // decoded here; callers that need a picture must check them.
    if (!isFileImei(imei) || file.size() > kMaxBytes || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QImage QZ_IssuranceSignFile::getOneDeviceSignImgWithaImei(const QString &imei)
{
    return decodePng(bytesOf(imei));
}

void QZ_IssuranceSignFile::deleteOneDeviceSignImgWithaImei(const QString &imei)
{
    // Removing a file that does not exist just fails quietly, so this may be called at any time.
    if (isFileImei(imei))
        QFile::remove(pathOf(imei));
}
