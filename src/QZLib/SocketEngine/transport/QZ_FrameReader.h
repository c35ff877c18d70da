#pragma once

#include <QByteArray>

// Cuts a byte stream into frames. Holds no socket: the transport feeds it whatever each read
// delivered and takes the complete frames out. Frames must follow each other exactly; bytes that
// do not start with the magic, or a length beyond the cap, break the stream for good (the owner
// drops the connection and calls reset() for the next one). Work is linear in the bytes given:
// consumed bytes are skipped by an offset and compacted away only when they outweigh the rest, and
// a frame that outweighs what follows it leaves as the buffer itself, not as a copy.
class QZ_FrameReader {
public:
    enum class State { Reading, BadMagic, PayloadTooLarge };

    // Forgets every buffered byte and any broken state: called for every new connection.
    void reset();
    // Buffers the bytes; returns the state (a broken stream ignores further bytes).
    State append(const char *data, qsizetype size);
    State append(const QByteArray &bytes) { return append(bytes.constData(), bytes.size()); }
    // Takes the next complete frame, header included; false when none is complete yet.
    bool takeFrame(QByteArray &frame);

    State state() const { return mState; }
    qsizetype bufferedSize() const { return mBuffer.size() - mHead; }

private:
    // Checks the header at mHead; sets the broken state, or fills the payload length when known.
    bool inspectHeader(quint32 &payloadLength);
    // Makes the buffer hold the frame of this many bytes at mHead whole once it has come.
    void makeRoomForFrame(qsizetype total);

    QByteArray mBuffer;
    qsizetype mHead = 0; // first byte not yet cut into a frame
    State mState = State::Reading;
};
