#pragma once

#include <QByteArray>
#include <QtGlobal>

// One message of the toy's link: a tag and, for the phone's commands, a value. The toy's events
// with more to say are the subclasses; they carry their tag in type and leave value at 0.
class BaseProtocol {
public:
    BaseProtocol() = default;
    BaseProtocol(qint16 type, qint32 value) : type(type), value(value) {}
    virtual ~BaseProtocol() = default;

    // The message bytes after the frame header: 2 bytes (tag, low byte of the value) or 5 (tag,
    // the value little-endian); empty for a type the toy takes no command of.
    QByteArray getData() const;

    qint16 type = 0;
    qint32 value = 0;
};
