#pragma once

#include <QString>
#include <QStringList>

class QZ_DeviceListStore;

// The chat's files on disk: the voice, photo and emoticon folders, and removing voice messages
// with their recordings, one message, a watch's or every one. Files are only ever removed inside
// the voice folder.
class QZ_ChatFiles {
public:
    explicit QZ_ChatFiles(const QZ_DeviceListStore &devices) : mDevices(devices) {}

    // Folder paths ending in "/", created when missing.
    static QString voicePath();
    static QString photoPath();
    static QString emoticonPath();
    // ".png" entries below the emoticon folder, relative.
    static QStringList emoticonFileNames();
    // Each is true when every file went and the rows were removed. A single message is the current
    // watch's.
    bool deleteVoice(const QString &voiceId) const;
    bool clearWatch(const QString &imei) const;
    static bool clearAll();
    // Removes the pictures of the photo folder that no message of any account names: a picture
    // written just before the application ended has no row. For the start, once the message store
    // is installed and before any picture is written; with no store, or messages that cannot be
    // read, nothing goes. Returns how many went.
    static int removeUnnamedPhotos();

private:
    const QZ_DeviceListStore &mDevices;
};
