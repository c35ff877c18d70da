/*
 * Encrypts and decrypts byte arrays in chained 8-byte blocks. encrypt frames the plain text to a
 * whole number of blocks and mixes each one with the results of the block before; decrypt undoes
 * this one byte at a time and checks the frame on the way. Both check the key's length first,
 * while encryptBlock and decryptBlock take it as given.
 */
#include "KPCrypt.h"

#include <QRandomGenerator>

namespace {
constexpr quint32 kDelta = 0x9E3779B9u;
constexpr int kRounds = 16;
constexpr int kSaltBytes = 2;
constexpr int kTailBytes = 7;
constexpr int kBlockBytes = 8;

// The bytes are widened before shifting because a quint8 promotes to int, where a top byte of 0x80
// or more would run into the sign bit.
quint32 wordAt(const quint8 *bytes)
{
    return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | quint32(bytes[3]);
}

void putWord(quint8 *bytes, quint32 word)
{
    bytes[0] = quint8(word >> 24);
    bytes[1] = quint8(word >> 16);
    bytes[2] = quint8(word >> 8);
    bytes[3] = quint8(word);
}

// Reads 16 bytes without a length check, so callers must pass a key of kKeyBytes.
std::array<quint32, 4> keyWords(const QByteArray &key)
{
    const auto *bytes = reinterpret_cast<const quint8 *>(key.constData());
    return {wordAt(bytes), wordAt(bytes + 4), wordAt(bytes + 8), wordAt(bytes + 12)};
}

KPCrypt::Block blockAt(const QByteArray &bytes, qsizetype offset)
{
    KPCrypt::Block block;
    for (int i = 0; i < kBlockBytes; ++i)
        block[i] = quint8(bytes[offset + i]);
    return block;
}

KPCrypt::Block xorBlocks(const KPCrypt::Block &a, const KPCrypt::Block &b)
{
    KPCrypt::Block out;
    for (int i = 0; i < kBlockBytes; ++i)
        out[i] = a[i] ^ b[i];
    return out;
}
} // namespace

KPCrypt::Block KPCrypt::encryptBlock(const Block &block, const QByteArray &key)
{
    const auto [k0, k1, k2, k3] = keyWords(key);
    quint32 y = wordAt(block.data());
    quint32 z = wordAt(block.data() + 4);
    quint32 sum = 0;
    for (int round = 0; round < kRounds; ++round) {
        sum += kDelta;
        y += ((z << 4) + k0) ^ (z + sum) ^ ((z >> 5) + k1);
        z += ((y << 4) + k2) ^ (y + sum) ^ ((y >> 5) + k3);
    }
    Block out;
    putWord(out.data(), y);
    putWord(out.data() + 4, z);
    return out;
}

KPCrypt::Block KPCrypt::decryptBlock(const Block &block, const QByteArray &key)
{
    const auto [k0, k1, k2, k3] = keyWords(key);
    quint32 y = wordAt(block.data());
    quint32 z = wordAt(block.data() + 4);
    // Starts where encryption's sum ended: 16 times the delta modulo 2^32, which is 0xE3779B90.
    quint32 sum = kDelta * kRounds;
    for (int round = 0; round < kRounds; ++round) {
        // Undoes a round backwards. Encryption mixed z with the already updated y, so z must be
        // restored first, and sum may drop only after both.
        z -= ((y << 4) + k2) ^ (y + sum) ^ ((y >> 5) + k3);
        y -= ((z << 4) + k0) ^ (z + sum) ^ ((z >> 5) + k1);
        sum -= kDelta;
    }
    Block out;
    putWord(out.data(), y);
    putWord(out.data() + 4, z);
    return out;
}

QByteArray KPCrypt::encrypt(const QByteArray &plain, const QByteArray &key)
{
    return encrypt(plain, key, [] { return quint8(QRandomGenerator::system()->generate()); });
}

QByteArray KPCrypt::encrypt(const QByteArray &plain, const QByteArray &key, const RandomByte &random)
{
    if (key.size() != kKeyBytes)
        return {};
    const qsizetype n = plain.size();
    // The 10 fixed bytes are one header, two salt and seven tail. For 5 plain bytes rest is 7 and
    // padLen 1, for 6 rest and padLen are 0; both give 16 bytes.
    const int rest = int((n + 10) % kBlockBytes);
    const int padLen = rest == 0 ? 0 : kBlockBytes - rest;

    QByteArray buffer;
    buffer.reserve(n + 10 + padLen);
    // The low three bits carry padLen, 0 to 7, for decrypt to read back; the five above them are
    // random.
    buffer.append(char((random() & 0xF8) | padLen));
    for (int i = 0; i < padLen + kSaltBytes; ++i)
        buffer.append(char(random()));
    buffer.append(plain);
    buffer.append(kTailBytes, '\0');

    QByteArray cipher(buffer.size(), Qt::Uninitialized);
    Block prevCipher{};
    Block prevInput{};
    for (qsizetype at = 0; at < buffer.size(); at += kBlockBytes) {
        // Both carried blocks start as zeros, so the first block goes through unmixed and decrypt
        // can open it alone.
        const Block input = xorBlocks(blockAt(buffer, at), prevCipher);
        const Block output = xorBlocks(encryptBlock(input, key), prevInput);
        for (int i = 0; i < kBlockBytes; ++i)
            cipher[at + i] = char(output[i]);
        prevInput = input;
        prevCipher = output;
    }
    return cipher;
}

std::optional<QByteArray> KPCrypt::decrypt(const QByteArray &cipher, const QByteArray &key)
{
    const qsizetype length = cipher.size();
    if (key.size() != kKeyBytes || length < 2 * kBlockBytes || length % kBlockBytes != 0)
        return std::nullopt;
    Block decrypted = decryptBlock(blockAt(cipher, 0), key);
    const int padLen = decrypted[0] & 7;
    // Can go negative: 16 cipher bytes with a padLen of 7 give -1.
    const qsizetype plainLength = length - padLen - 10;
    if (plainLength < 0)
        return std::nullopt;

    Block prevCipher{};
    qsizetype nextBlock = kBlockBytes; // offset of the next cipher block to read
    // Starts at 1 because byte 0 is the header, already used for padLen.
    int position = 1;                  // within the current decrypted block
    // The byte at the next position of the chained stream; false when a block is missing.
    auto next = [&](quint8 *byte) {
        if (position == kBlockBytes) {
            if (nextBlock + kBlockBytes > length)
                return false;
            const Block current = blockAt(cipher, nextBlock);
            // The previous decrypted block equals the input that encrypt mixed into this output,
            // so XORing it away comes before the block is opened. The previous cipher block is
            // removed afterwards, byte by byte.
            decrypted = decryptBlock(xorBlocks(decrypted, current), key);
            prevCipher = blockAt(cipher, nextBlock - kBlockBytes);
            nextBlock += kBlockBytes;
            position = 0;
        }
        *byte = decrypted[position] ^ prevCipher[position];
        ++position;
        return true;
    };

    quint8 byte = 0;
    for (int i = 0; i < padLen + kSaltBytes; ++i)
        if (!next(&byte))
            return std::nullopt;
    QByteArray plain(plainLength, Qt::Uninitialized);
    for (qsizetype i = 0; i < plainLength; ++i) {
        if (!next(&byte))
            return std::nullopt;
        plain[i] = char(byte);
    }
    // A wrong key almost surely fails here, as seven bytes in a row must come out zero.
    for (int i = 0; i < kTailBytes; ++i)
        if (!next(&byte) || byte != 0)
            return std::nullopt;
    return plain;
}
