#pragma once

#include <QByteArray>
#include <QString>

// Installs a zipped emoticon pack into the documents folder, whole or not at all: the archive is
// checked and unpacked into a staging folder of this install's own, its pictures copied flat into
// a new emoticon folder, and only then are "upload_files/tracker", "upload_files/mobile" and,
// last, the emoticon folder swapped. Runs on any thread: it touches nothing but the folders it is
// given; installs into the same folders are run one after another by the caller.
class QZ_EmoticonPackInstaller {
public:
    // A pack larger than this is refused before it is unpacked (zip bombs).
    static constexpr int kMaxEntries = 2000;
    static constexpr qint64 kMaxUnpackedBytes = 64LL * 1024 * 1024;

    struct Folders {
        QString documents;    // ends in "/"
        QString emoticons;    // ends in "/", the emoticon folder
    };

    // True when the pack was installed. Refused: an archive minizip cannot read (or no unzip
    // library to read it), an entry outside "upload_files/tracker/" and "upload_files/mobile/",
    // one that is not a .png or .gif, a name with "..", an absolute name or a link, more entries
    // or bytes than the caps. On refusal the old pictures stay and the error says why.
    static bool install(const QByteArray &archive, const Folders &folders, QString *error);
};
