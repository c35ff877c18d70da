#pragma once

// The emoticon pack of the simulated device server: GET_ALL_EMOTICON is answered byte for byte as
// "R_GET_ALL_EMOTICON&<status>&<echo>&<version or message>&" and a zip archive that minizip's
// writer builds from pictures drawn here ("upload_files/tracker/" and "upload_files/mobile/", a
// .gif and a .png per emoticon). A test or the control channel switches the answer to a refusal,
// a corrupt archive or an archive whose entries try to leave the folder.
//
//   DevServer server;
//   DevServerEmoticonPack pack(server);
//   pack.setAnswer(DevServerEmoticonPack::Answer::Escaping);

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class DevServer;

class DevServerEmoticonPack {
public:
    enum class Answer { Pack, Refused, Corrupt, Escaping };
    static constexpr char kVersion[] = "3";
    static constexpr char kRefusal[] = "表情包暂不可用";

    explicit DevServerEmoticonPack(DevServer &server);
    void setAnswer(Answer answer) { mAnswer = answer; }

    // A zip archive of the entries (name, bytes); a link entry when its bytes start with "->".
    static QByteArray zip(const QList<QPair<QString, QByteArray>> &entries);
    // The pack's own entries: for each emoticon a .png and a .gif in both folders.
    static QList<QPair<QString, QByteArray>> packEntries();
    // The reply payload of an answer.
    static QByteArray reply(Answer answer, const QByteArray &echo);

private:
    Answer mAnswer = Answer::Pack;
};
