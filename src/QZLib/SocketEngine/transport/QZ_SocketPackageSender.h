#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>

// The way out for the command classes' sending packers: a payload goes to the shared engine only
// when the connection can carry it, and the packer learns whether it left, so no packer reports a
// send that never happened.
class QZ_SocketPackageSender {
public:
    // Takes one payload text; true when it was handed to a connection.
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
    // Replaces the way out (a test's recorder, a test's own engine); an empty sink restores the
    // shared engine.
    static void setSink(Sink sink);
};
