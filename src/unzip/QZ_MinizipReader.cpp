/*
 * Reads a zip archive entry by entry through minizip. After open, each nextEntry selects an entry
 * for entryInfo, or for openEntry, read and closeEntry in that order. Without an open archive the
 * calls report failure.
 */
#include "QZ_MinizipReader.h"

#include <minizip/unzip.h>

#include <QFile>

#include <sys/stat.h>

void QZ_MinizipReader::ZipClose::operator()(void *zip) const
{
    unzClose(zip);
}

bool QZ_MinizipReader::open(const QString &path)
{
    // reset closes an archive opened earlier.
    mZip.reset(unzOpen64(QFile::encodeName(path).constData()));
    mStarted = false;
    return bool(mZip);
}

bool QZ_MinizipReader::nextEntry()
{
    if (!mZip)
        return false;
    // False means the end of the list as well as an error.
    const int at = mStarted ? unzGoToNextFile(mZip.get()) : unzGoToFirstFile(mZip.get());
    mStarted = true;
    return at == UNZ_OK;
}

bool QZ_MinizipReader::entryInfo(Entry *entry)
{
    unz_file_info64 info{};
    char rawName[512] = {};
    if (!mZip || unzGetCurrentFileInfo64(mZip.get(), &info, rawName, sizeof rawName - 1, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    // Names are cut at 511 bytes, leaving the last zero in place.
    entry->name = QString::fromUtf8(rawName, qsizetype(qMin<uLong>(info.size_filename, sizeof rawName - 1)));
    // Unix zip tools keep the file mode in the upper 16 bits.
    entry->isLink = S_ISLNK(mode_t(info.external_fa >> 16));
    return true;
}

bool QZ_MinizipReader::openEntry()
{
    return mZip && unzOpenCurrentFile(mZip.get()) == UNZ_OK;
}

int QZ_MinizipReader::read(char *data, unsigned size)
{
    return mZip ? unzReadCurrentFile(mZip.get(), data, size) : -1;
}

bool QZ_MinizipReader::closeEntry()
{
    return mZip && unzCloseCurrentFile(mZip.get()) == UNZ_OK;
}

// The caller owns the reader.
extern "C" Q_DECL_EXPORT QZ_ZipReader *qz_createZipReader()
{
    return new QZ_MinizipReader;
}
