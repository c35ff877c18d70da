#pragma once

#include <QByteArray>

class BaseProtocol;

// Frames a phone command: "TTHP", 00 01, then the message bytes.
class Packet {
public:
    static QByteArray packet(const BaseProtocol &message);
};
