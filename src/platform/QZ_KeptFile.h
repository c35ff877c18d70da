#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

class QFile;

// Files the application keeps (received photos and voices, head images, downloads, cached
// pictures, story resources) are written through here: a write that fails leaves no file behind,
// and one that failed for lack of space is reported to QZ_StorageFull, which tells the user.
class QZ_KeptFile {
public:
    enum class NewFile { Written, NameTaken, Failed };

    // The whole file, under a temporary name renamed over path once every byte was written.
    static bool write(const QString &path, const QByteArray &bytes);
    // A file under a name nothing holds yet (NameTaken when something does), made with those
    // permissions when given; nothing is left behind when the write fails.
    static NewFile writeNew(const QString &path, const QByteArray &bytes,
                            std::optional<QFileDevice::Permissions> permissions = std::nullopt);
    // Bytes onto an open file (a download, a partial file), flushed; false when not all of them
    // reached the disk. What to do with the file then is the caller's: discard() it, or keep what
    // came to resume later.
    static bool append(QFileDevice &file, const QByteArray &bytes);
    // Closes a file whose write failed and removes it by its path. QFile::remove() closes it
    // first, and when the bytes still buffered cannot be written that close fails again and
    // nothing is unlinked.
    static void discard(QFile &file);

    // While set, every write through here fails as on a full disk (what a full phone does, shown
    // without filling one).
    static void setForcedFull(bool full);
};
