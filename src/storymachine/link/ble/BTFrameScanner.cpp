#include "BTFrameScanner.h"

#include "ParserUtil.h"

namespace {
constexpr qint64 kMagicLength = 4;
} // namespace

void BTFrameScanner::reset()
{
    mBuffer.clear();
    mPos = 0;
}

void BTFrameScanner::append(const QByteArray &bytes)
{
    mBuffer.append(bytes);
}

std::unique_ptr<BaseProtocol> BTFrameScanner::takeMessage()
{
    const qint64 size = mBuffer.size();
    while (mPos < size) {
        const qint64 start = mBuffer.indexOf(ParserUtil::kMagic, mPos);
        if (start < 0) {
            // Keep a tail that may still grow into a magic.
            qint64 keep = qMin<qint64>(kMagicLength - 1, size - mPos);
            while (keep > 0 && !QByteArrayView(ParserUtil::kMagic).startsWith(QByteArrayView(mBuffer).last(keep)))
                --keep;
            mPos = size - keep;
            break;
        }
        mPos = start;
        const qint64 tagOffset = start + ParserUtil::kHeaderLength;
        if (!ParserUtil::hasLengthFields(mBuffer, tagOffset))
            break;
        const qint64 length = ParserUtil::getDataLen(mBuffer, tagOffset);
        if (length == 0 || !ParserUtil::isLengthBelievable(mBuffer, tagOffset) || claimsNextFrame(start, length)) {
            mPos += kMagicLength;
            continue;
        }
        if (length > size - start)
            break;
        std::unique_ptr<BaseProtocol> message = ParserUtil::parser(mBuffer, tagOffset);
        mPos += length;
        if (message)
            return message;
    }
    compact();
    return nullptr;
}

// A length field that reaches over a magic has swallowed the frames after it: the value it
// claims is not believed. Frames of a fixed length are not looked into.
bool BTFrameScanner::claimsNextFrame(qint64 start, qint64 length) const
{
    if (!ParserUtil::isLengthPrefixed(ParserUtil::getTagType(mBuffer, start + ParserUtil::kHeaderLength)))
        return false;
    const qint64 arrived = qMin<qint64>(length, mBuffer.size() - start);
    return QByteArrayView(mBuffer).sliced(start + 1, arrived - 1).indexOf(ParserUtil::kMagic) >= 0;
}

void BTFrameScanner::compact()
{
    if (mPos == 0)
        return;
    mBuffer.remove(0, mPos);
    mPos = 0;
}
