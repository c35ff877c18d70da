/*
 * Writes whole files or pieces of them and tells QZ_StorageFull how each append went. write and
 * writeNew both pass their bytes through append, so the forced-full switch and the reporting sit
 * in one place.
 */
#include "QZ_KeptFile.h"

#include "QZ_StorageFull.h"

#include <QFile>
#include <QSaveFile>

#include <atomic>

namespace {
// Atomic, so the switch can be set on one thread while another writes.
std::atomic_bool gForcedFull = false;
} // namespace

bool QZ_KeptFile::write(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Left uncommitted, the temporary file goes with the QSaveFile.
    return file.open(QIODevice::WriteOnly) && append(file, bytes) && file.commit();
}

QZ_KeptFile::NewFile QZ_KeptFile::writeNew(const QString &path, const QByteArray &bytes,
                                            std::optional<QFileDevice::Permissions> permissions)
{
    QFile file(path);
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::NewOnly;
    // NewOnly makes the open fail when the name exists; exists() then tells a taken name from
    // other failures.
    if (!(permissions ? file.open(mode, *permissions) : file.open(mode)))
        return file.exists() ? NewFile::NameTaken : NewFile::Failed;
    if (append(file, bytes))
        return NewFile::Written;
    // Reached only after this call created the file, so a file that already held the name is not
    // removed.
    discard(file);
    return NewFile::Failed;
}

bool QZ_KeptFile::append(QFileDevice &file, const QByteArray &bytes)
{
    if (gForcedFull) {
        QZ_StorageFull::ranOut(bytes.size());
        return false;
    }
    if (file.write(bytes) == bytes.size() && file.flush()) {
        QZ_StorageFull::wrote(bytes.size());
        return true;
    }
    // ENOSPC, from the write itself or from the flush of what was buffered.
    if (file.error() == QFileDevice::ResourceError)
        QZ_StorageFull::ranOut(bytes.size());
    return false;
}

void QZ_KeptFile::discard(QFile &file)
{
    const QString path = file.fileName();
    file.close();
    QFile::remove(path);
}

void QZ_KeptFile::setForcedFull(bool full)
{
    gForcedFull = full;
}
