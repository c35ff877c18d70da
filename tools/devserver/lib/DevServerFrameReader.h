#pragma once

#include <QByteArray>
#include <QByteArrayList>

// Cuts the simulated server's incoming byte stream into frame payloads: "QVL", a 32-bit
// little-endian payload length, the payload. Written apart from the application's own reader
// so that the test bed checks the application independently. Bytes that do not start with the
// magic, or a length over the cap, put the reader in a failed state: the server then drops
// that connection instead of guessing where the next frame starts.
class DevServerFrameReader {
public:
    static constexpr quint32 kMaxPayload = 16u * 1024 * 1024;
    static constexpr int kHeaderSize = 7;

    // Appends bytes and returns every payload now complete, in order.
    QByteArrayList feed(const QByteArray &bytes);
    bool failed() const { return !mError.isEmpty(); }
    QString errorString() const { return mError; }
    qsizetype pendingBytes() const { return mBuffer.size(); }
    void reset();

    static QByteArray frame(const QByteArray &payload);

private:
    QByteArray mBuffer;
    QString mError;
};
