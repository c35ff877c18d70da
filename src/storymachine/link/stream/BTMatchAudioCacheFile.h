#pragma once

#include "BTNetAudioData.h"
#include "QZ_Reachability.h"

#include <QFile>
#include <QString>

// One story's cache file for the net audio player. Its name comes from the audio's type and id
// and, for hot audio, from the network the name is made on; it holds the story's first bytes in
// order, appended as they arrive, and takes its complete name ("..._complete.mp3") once it holds
// the whole story. A write that fails, or a file whose length does not match the bytes the player
// holds, is dropped rather than left out of order; a file over AudioStoryDownload::kMaxStoryBytes
// is dropped unread.
class BTMatchAudioCacheFile {
public:
    // Where the cache files lie: a folder of their own inside the web-image loader's, whose
    // budget trim looks at its own files only.
    static QString cacheFolder();
    // The partial file's name for the audio on that kind of network; empty when it has none.
    static QString cacheFileName(const BTNetAudioData &audio, QZ_Reachability::NetworkKind network);
    static QString completeFileName(const QString &partialName);
    // The audio's partial file on the network now; empty when it has none.
    static QString partialPath(const BTNetAudioData &audio);
    // The complete file's path when it exists, else the partial file's; empty when it has none.
    static QString savePath(const BTNetAudioData &audio);

    // Takes the audio's files on the network now: an oversized one goes, and the path is the
    // complete file where it exists, else the partial one. Returns the bytes the file holds.
    QByteArray begin(const BTNetAudioData &audio);
    QString path() const { return mPath; }
    void setPath(const QString &path) { mPath = path; }
    bool isComplete() const { return mPath.endsWith(kComplete); }
    // The audio's complete file exists, by the names taken at begin (else on the network now).
    bool hasCompleteFile(const BTNetAudioData &audio) const;

    // Appends the bytes to the partial file, which held heldBefore bytes (from its first byte, and
    // none held, when fromStart).
    void append(const QByteArray &bytes, bool fromStart, qint64 heldBefore);
    // Flushes and closes the file written to; false without one or without bytes kept.
    bool close();
    // Gives the partial file its complete name once it holds the story's length; true when it moved.
    bool markComplete(qint64 length);
    // Not a story: its partial file goes.
    void discard();

private:
    static inline const QString kComplete = QStringLiteral("_complete.mp3");

    // Drops the file written to, which would no longer hold the story's bytes in order.
    void drop();

    QFile mFile;
    QString mPath;
    QString mPartialPath;
};
