#pragma once

#include <QString>

// A zip archive read entry by entry by the unzip library (qz_unzip), for a caller that decides
// itself which entries to unpack and how much of them.
class QZ_ZipReader {
public:
    struct Entry {
        QString name;        // as stored, '/' between folders
        bool isLink = false; // a symbolic link by its Unix mode
    };

    virtual ~QZ_ZipReader() = default;

    // Opens the archive file; false when it is not a readable zip archive.
    virtual bool open(const QString &path) = 0;
    // Moves to the first entry on the first call, then to the next one; false after the last
    // entry or when the archive's directory is damaged.
    virtual bool nextEntry() = 0;
    // The current entry's name (its first 511 bytes, read as UTF-8) and kind; false when its
    // header cannot be read.
    virtual bool entryInfo(Entry *entry) = 0;
    // Opens the current entry for reading.
    virtual bool openEntry() = 0;
    // Up to size inflated bytes of the open entry; 0 at its end, negative on an error.
    virtual int read(char *data, unsigned size) = 0;
    // Closes the open entry; false when it was damaged (its CRC among others).
    virtual bool closeEntry() = 0;
};
