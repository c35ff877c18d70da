#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// Where the firmware images live and when one may be handed to the update manager. An image is
// stored in the documents folder's "WatchHex" under a plain name ending in ".hex" or ".bin", the
// only files the manager reads; a download first goes to a temporary file of its own address, from
// which a cut download resumes. An image verifies by the check reply's SHA-256 digest when there is
// one; otherwise a ".hex" image by the checksums of its Intel-hex records, and a ".bin" image only
// as the complete download of its announced length.
class QZ_WatchFirmwareImage {
public:
    static constexpr qint64 kMaxImageBytes = 8 * 1024 * 1024;

    // The image folder, created when missing; empty when it cannot be made.
    static QString folder();
    // The file name the address's last path component gives, or empty when it is not a plain
    // ".hex" or ".bin" name.
    static QString fileNameOf(const QUrl &url);
    // The temporary file of a download from this address (its folder is created when missing).
    static QString temporaryPathFor(const QUrl &url);

    // A digest the check reply may carry: 64 hexadecimal digits.
    static bool isDigest(const QString &digest);
    static bool matchesDigest(const QString &path, const QString &digest);
    // Every line an Intel-hex record with a good checksum, ending with the end-of-file record.
    static bool hexRecordsValid(const QString &path);
    // Whether the file at path may be handed over under the name; complete tells a ".bin" image
    // downloaded to its announced length (or stored after such a download).
    static bool verifies(const QString &path, const QString &name, const QString &digest, bool complete);

    // The bytes a boot loader is to receive from the image folder's file of this name, checked
    // before anything is sent: a plain ".hex" or ".bin" name, a stored image that verifies by the
    // digest, a ".hex" image converted without overlapping data, a size above 0 within the cap.
    enum class Fault { None, MissingOrEmpty, Unusable };
    struct Binary {
        QByteArray bytes;
        Fault fault = Fault::None;
    };
    static Binary binaryImage(const QString &name, const QString &digest);
};
