#include "QZ_FrameReader.h"

#include "QZ_FrameFormat.h"

#include <QtEndian>
#include <cstring>

void QZ_FrameReader::reset()
{
    mBuffer.clear();
    mHead = 0;
    mState = State::Reading;
}

QZ_FrameReader::State QZ_FrameReader::append(const char *data, qsizetype size)
{
    if (mState != State::Reading || size <= 0)
        return mState;
    if (mHead == mBuffer.size()) {
        mBuffer.clear();
        mHead = 0;
    } else if (mHead > 0 && mHead >= mBuffer.size() - mHead) {
        // The consumed part is at least as large as what is left: moving the rest costs no more
        // than the bytes already consumed, so the total stays linear.
        mBuffer.remove(0, mHead);
        mHead = 0;
    }
    mBuffer.append(data, size);
    quint32 payloadLength = 0;
    if (inspectHeader(payloadLength))
        makeRoomForFrame(QZ_FrameFormat::kHeaderSize + qsizetype(payloadLength));
    return mState;
}

void QZ_FrameReader::makeRoomForFrame(qsizetype total)
{
    const qsizetype available = mBuffer.size() - mHead;
    if (available >= total || mBuffer.capacity() - mHead >= total)
        return;
    // A frame longer than what has come of it: its bytes so far move to the front of a buffer that
    // holds the whole frame, so that the reads still to come land in place without the buffer
    // growing, and takeFrame() hands the buffer over as the frame instead of copying it. The length
    // is capped by the header check, and room a peer never fills takes no resident memory.
    QByteArray room;
    room.reserve(total);
    room.append(mBuffer.constData() + mHead, available);
    mBuffer = std::move(room);
    mHead = 0;
}

bool QZ_FrameReader::inspectHeader(quint32 &payloadLength)
{
    const qsizetype available = mBuffer.size() - mHead;
    const char *head = mBuffer.constData() + mHead;
    const qsizetype magicBytes = qMin(available, QZ_FrameFormat::kMagicSize);
    if (std::memcmp(head, QZ_FrameFormat::kMagic, size_t(magicBytes)) != 0) {
        mState = State::BadMagic;
        return false;
    }
    if (available < QZ_FrameFormat::kHeaderSize)
        return false;
    payloadLength = qFromLittleEndian<quint32>(head + QZ_FrameFormat::kMagicSize);
    if (payloadLength > QZ_FrameFormat::kMaxPayloadSize) {
        mState = State::PayloadTooLarge;
        return false;
    }
    return true;
}

bool QZ_FrameReader::takeFrame(QByteArray &frame)
{
    if (mState != State::Reading || mHead == mBuffer.size())
        return false;
    quint32 payloadLength = 0;
    if (!inspectHeader(payloadLength))
        return false;
    const qsizetype total = QZ_FrameFormat::kHeaderSize + qsizetype(payloadLength);
    const qsizetype available = mBuffer.size() - mHead;
    if (available < total)
        return false;
    const qsizetype following = available - total;
    if (mHead == 0 && following <= total) {
        // The frame starts the buffer and outweighs the bytes after it: the buffer becomes the
        // frame and only those bytes are copied, into the next buffer.
        QByteArray rest(mBuffer.constData() + total, following);
        frame = std::move(mBuffer);
        frame.truncate(total);
        mBuffer = std::move(rest);
    } else {
        frame = QByteArray(mBuffer.constData() + mHead, total);
        mHead += total;
    }
    if (mHead < mBuffer.size() && inspectHeader(payloadLength)) // a bad next header breaks the stream at once
        makeRoomForFrame(QZ_FrameFormat::kHeaderSize + qsizetype(payloadLength));
    return true;
}
