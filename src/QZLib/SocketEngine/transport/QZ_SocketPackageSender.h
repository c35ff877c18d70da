#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <functional>

// The one way out for request records and payloads, whoever sends them (command classes' packers,
// the session, managers, screens): a payload goes to the shared engine only when the connection
// can carry it, and the sender learns whether it left, so nobody reports a send that never
// happened. The engine itself only writes frames.
class QZ_SocketPackageSender {
public:
    // Ids whose record travels as the frame with no payload.
    static constexpr int kHeartbeatId = 8002;
    static constexpr int kEmptyFrameId = 8006;

    // Takes one payload text (empty for the empty frame); true when it was handed to a connection.
    using Sink = std::function<bool(const QString &payload)>;

    // Sends through the installed sink, or through the shared engine when it is connected.
    static bool send(const QString &payload);
    // A request record {id, cmd, para} packed by the shared engine's packer of its id and sent as
    // send() sends; a self-sending packer sends it itself (true once called). false when no packer
    // knows the id or the packer gave no text.
    static bool sendRecord(const QVariantMap &record);
    // The same behind the send gate: with the network down nothing goes and the network toast
    // shows.
    static bool sendThroughGate(const QString &payload);
    // Raw bytes (a voice segment after its text header) and the avatar upload (its header and the
    // picture in one frame) go to the shared engine when connected; they are not text, so a sink
    // never sees them.
    static bool sendBinary(const QByteArray &payload);
    static bool uploadImage(const QByteArray &png, const QVariantMap &record);
    // Replaces the way out (a test's recorder, a test's own engine); an empty sink restores the
    // shared engine.
    static void setSink(Sink sink);
};
