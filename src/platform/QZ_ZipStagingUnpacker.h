#pragma once

#include <QString>

#include <functional>

// Unpacks a downloaded zip archive into a staging folder, checked and capped, for a caller that
// then swaps the staged files in whole: an entry with a way out of the folder (a "..", an
// absolute name, a backslash, a drive colon, a NUL), a link, one the caller's filter refuses, or
// more entries or inflated bytes than the caps refuse the whole archive. The emoticon pack and the
// story toy's tip packs use it alike.
class QZ_ZipStagingUnpacker {
public:
    struct Limits {
        int maxEntries = 2000;
        qint64 maxUnpackedBytes = 64LL * 1024 * 1024;
    };
    using EntryFilter = std::function<bool(const QString &name)>;

    // staging ends in "/" and exists. False with a reason on refusal; staging may then hold part
    // of the archive, and the caller drops it.
    static bool unpack(const QString &zipPath, const QString &staging, const EntryFilter &accept, const Limits &limits,
                       QString *error);
    // A name that stays inside the folder it is unpacked into.
    static bool isContainedName(const QString &name);
    // Puts the staged file or folder in place of live: the old one is moved aside first and removed
    // once the new one is in; on failure the old one is back.
    static bool swapIn(const QString &staged, const QString &live);
};
