#pragma once

#include "BaseProtocol.h"

#include <QByteArray>
#include <memory>

// The link's receive buffer: fed whatever each notification delivered, it hands out the messages
// of the complete frames in order. Garbage is skipped up to the next "TTHP"; a frame of unknown
// tag, or one claiming more than ParserUtil::kMaxFrameLength, loses its magic and the scan goes
// on from there; an incomplete frame, and a tail of 1-3 bytes that may begin a magic, wait for
// more bytes. Work is linear in the bytes given.
class BTFrameScanner {
public:
    void reset();
    void append(const QByteArray &bytes);
    // The next message; nothing when no complete frame with a message is left.
    std::unique_ptr<BaseProtocol> takeMessage();
    qsizetype bufferedSize() const { return mBuffer.size() - mPos; }

private:
    // Keeps only what the scan has not consumed.
    void compact();

    QByteArray mBuffer;
    qint64 mPos = 0;
};
