#pragma once

#include <QString>
#include <QUrl>

// Cache names made from an audio's address: its last path component up to the first ".", then a
// suffix. The net audio player names its files by story id instead; nothing calls these.
class BTMatchAudioCacheName {
public:
    // Empty (no id) when the last component has no ".".
    static QString getIdFromURL(const QUrl &url);
    static QString stringByURLSuffix(const QUrl &url, const QString &suffix);
};
