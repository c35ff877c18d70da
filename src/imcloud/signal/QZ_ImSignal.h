#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// One message of the IM cloud's signalling, as JSON text over the WebSocket: {"type": word, ...}.
// Phone to service: "login" {user, password, appKey}, "logout", "call" {callId, to, video,
// receiveOnly}, "accept" {callId}, "end" {callId, reason}. Service to phone: "loginResult" {ok,
// code, description}, "incoming" {callId, from, video}, "ringing" {callId}, "accepted" {callId},
// "ended" {callId, reason, description}, "network" {callId, state}, "kicked", "removed". Both ways:
// "offer" and "answer" {callId, sdp}, "ice" {callId, mline, candidate}. Keep-alive: the phone's
// "ping", the service's "pong".
struct QZ_ImSignal {
    enum class Type {
        Login, LoginResult, Logout, Call, Accept, End, Incoming, Ringing, Accepted, Ended, Network, Kicked, Removed,
        Offer, Answer, Ice, Ping, Pong
    };
    Type type = Type::Logout;
    QString callId;
    QString user;     // login: the user; call: the callee ("to"); incoming: the caller ("from")
    QString password; // login only
    QString appKey;   // login only
    QString sdp;
    QString candidate;
    QString description;
    int mline = 0;
    int reason = 0;
    int state = 0;
    int code = 0;
    bool ok = false;
    bool video = true;
    bool receiveOnly = false;
};

// The signalling's codec: records in, text out, and text in, a record or the reason it was
// dropped out. No socket, no state.
namespace QZ_ImSignalCodec {
constexpr qsizetype kMaxMessageBytes = 64 * 1024;

QByteArray encode(const QZ_ImSignal &signal);

struct Decoded {
    std::optional<QZ_ImSignal> signal;
    QString problem; // why a message was dropped (empty with a signal)
};
Decoded decode(const QByteArray &text);

QString typeWord(QZ_ImSignal::Type type);
} // namespace QZ_ImSignalCodec
