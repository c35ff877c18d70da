#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// The way the chat exchange reaches the device server: whether a logged-in link is open, and
// the text and binary frames it sends. The application's link is the shared socket engine; a
// test puts a recorder in its place.
struct QZ_VoiceLink {
    std::function<bool()> isOpen;
    std::function<void(const QString &payload)> sendText;
    std::function<void(const QByteArray &payload)> sendBinary;

    // Logged in on a connected shared engine; frames go out through it.
    static QZ_VoiceLink engine();
};
