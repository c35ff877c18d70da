/*
 * Holds one archive handle and the position in its entry list between calls.
 */
#pragma once

#include "QZ_ZipReader.h"

#include <memory>

// A zip archive read through minizip's unzip API.
class QZ_MinizipReader : public QZ_ZipReader {
public:
    bool open(const QString &path) override;
    bool nextEntry() override;
    bool entryInfo(Entry *entry) override;
    bool openEntry() override;
    int read(char *data, unsigned size) override;
    bool closeEntry() override;

private:
    struct ZipClose {
        void operator()(void *zip) const;
    };

    // minizip's handle is a plain void pointer, so closing it needs its own deleter.
    std::unique_ptr<void, ZipClose> mZip;
    bool mStarted = false;
};
