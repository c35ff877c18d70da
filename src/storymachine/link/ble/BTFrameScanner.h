#pragma once

#include "BaseProtocol.h"

#include <QByteArray>
#include <memory>

// The link's receive buffer: fed whatever each notification delivered, it hands out the messages
// of the complete frames in order. Garbage is skipped up to the next "TTHP"; a frame of unknown
// tag, one whose length field claims more than its tag carries, or one whose claimed value holds
// a magic, loses its magic and the scan goes on from there; an incomplete frame, and a tail of
// 1-3 bytes that may begin a magic, wait for more bytes. No more than one frame's worth
// (ParserUtil::kMaxFrameLength) is ever held.
class BTFrameScanner {
public:
    void reset();
    void append(const QByteArray &bytes);
    // The next message; nothing when no complete frame with a message is left.
    std::unique_ptr<BaseProtocol> takeMessage();
    qsizetype bufferedSize() const { return mBuffer.size() - mPos; }

private:
    bool claimsNextFrame(qint64 start, qint64 length) const;
    // Keeps only what the scan has not consumed.
    void compact();

    QByteArray mBuffer;
    qint64 mPos = 0;
};
