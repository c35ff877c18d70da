#pragma once

// The chat exchange of the simulated server, byte for byte, both ways:
//   phone to watch  RAU&T<imei>&<id>&<size>&<segments>&<seconds>&<type> is accepted "ARA&0&<id>";
//                   the segments "SAU&<id>&<index>&<bytes>" are kept, and "SAE&<id>" is answered
//                   "ASA&0&<id>" (the message is kept: kept()) and "ARD&0&<id>" (the watch has it),
//                   or "ASA&1&<id>&<missing indexes joined by ->";
//   watch to phone  sendFromWatch() announces "RAU&T<imei>&<id>&<size>&<segments>&<seconds>&<type>&0&{"t":…}"
//                   to every connection of the watch's guardians; on "ARA&0&<id>" its segments and
//                   "SAE&<id>" follow, "ASA&1&<id>&<list>" has the listed segments sent again, and
//                   "ASA&0&<id>" ends it (delivered()); "ASA&1&<id>&" with no index is the phone
//                   refusing the message, which ends it too (refused()).
// The watch's messages: a voice (an AMR-NB tone encoded here), a snapshot (a JPEG drawn here), an
// emoticon picture, a position, and a text (a position record with "txtType" 1). CMD 8016 (take a
// snapshot) has the watch send a snapshot shortly after. With the greeting on, a guardian's first
// watch sends a voice, a text and a position a few seconds after each login.
// Faults on demand: how the phone's messages are answered (setAnswer), and what a watch's message
// does wrong (WatchFault).
//
//   DevServer server; DevServerAccountWords accounts(server); DevServerChat chat(server, accounts);
//   chat.setAnswer({DevServerChat::Answer::Lose, {1, 3}});
//   chat.sendFromWatch("860000000000011", DevServerChat::Kind::Voice);

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>

class DevServer;
class DevServerAccountWords;
struct DevServerFrame;

class DevServerChat : public QObject {
    Q_OBJECT
public:
    enum class Kind { Voice, Photo, Emoticon, Position, Text };
    enum class WatchFault {
        None,
        Repeat,      // the announcement goes out twice
        UnknownEnd,  // only an end frame, for an id never announced
        ByWearer,    // the announcement is addressed "M<wearer id>"
        Oversize,    // an announcement over 2 MiB, nothing after it
        Short,       // an announcement of six fields, nothing after it
        UnknownWatch, // an announcement from a watch of no one's
        OutOfRange,  // a segment with an index past the last one goes before the others
        Lose,        // segment 1 (0 when there is one) is left out until the phone asks for it
        TinyFrames,  // a voice of one-byte frames filling 2 MiB, which decodes 320-fold
        AgainAfterReceipt, // the receipt is missed: the whole message comes once more after it
    };
    struct Answer {
        enum Mode { Accept, Silent, Lose, Refuse } mode = Accept;
        QList<int> lose;  // Lose: these indexes are dropped the first time they come
        QString text;     // Refuse: the text the phone shows
    };
    struct Message {
        int connectionId = 0;
        QString imei;
        QString voiceId;
        QString type;
        qint64 seconds = 0;
        QByteArray payload;
    };

    static constexpr int kVoiceSeconds = 8;
    static constexpr int kSnapshotDelayMs = 2000;
    static constexpr int kGreetingDelayMs = 5000;
    static constexpr char kRefusal[] = "手表不在线,请稍后再试";

    DevServerChat(DevServer &server, DevServerAccountWords &accounts);

    void setAnswer(const Answer &answer) { mAnswer = answer; }
    void setGreeting(bool on) { mGreeting = on; }
    // The message id, or empty when the watch has no guardian logged in.
    QString sendFromWatch(const QString &imei, Kind kind, WatchFault fault = WatchFault::None);

    // The phone's messages taken whole, and the watch's messages the phone confirmed, in order.
    QList<Message> kept() const { return mKept; }
    QList<Message> delivered() const { return mDelivered; }
    QList<Message> refused() const { return mRefused; }
    // Transfers under way in either direction, on every connection.
    int openTransfers() const { return int(mFromPhone.size() + mFromWatch.size()); }

    // The payloads the watch sends.
    static QByteArray amrTone(int seconds);
    static QByteArray jpegSnapshot(const QString &caption);
    static QByteArray payloadOf(Kind kind, const QString &imei);
    // "#!AMR\n" and one-byte (no data) frames up to the size.
    static QByteArray tinyFrames(qint64 size);

private:
    struct Transfer {
        Message message;
        qint64 segments = 0;
        QHash<qint64, QByteArray> received; // phone to watch
        WatchFault fault = WatchFault::None; // watch to phone
        bool started = false;
        QSet<qint64> lostOnce;
    };
    using Key = QPair<int, QString>; // connection, message id

    QByteArrayList phoneAnnounces(const DevServerFrame &frame);
    QByteArrayList phoneSegment(const DevServerFrame &frame);
    QByteArrayList phoneEnds(const DevServerFrame &frame);
    QByteArrayList phoneAccepts(const DevServerFrame &frame);
    QByteArrayList phoneReceipt(const DevServerFrame &frame);
    void startTransfer(int connectionId, const QString &imei, Kind kind, WatchFault fault, const QString &voiceId);
    void sendSegments(int connectionId, Transfer &transfer, const QList<qint64> &indexes);
    void watchFrame(int connectionId, bool incoming, const QByteArray &payload);
    void forgetConnection(int connectionId);
    QString loginOf(int connectionId) const;
    QList<int> guardianConnections(const QString &imei) const;

    DevServer &mServer;
    DevServerAccountWords &mAccounts;
    Answer mAnswer;
    bool mGreeting = false;
    int mNextId = 1;
    QHash<Key, Transfer> mFromPhone;
    QHash<Key, Transfer> mFromWatch;
    QList<Message> mKept;
    QList<Message> mDelivered;
    QList<Message> mRefused;
};
