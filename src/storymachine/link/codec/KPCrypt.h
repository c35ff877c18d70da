#pragma once

#include <QByteArray>

#include <array>
#include <functional>
#include <optional>

// The story cloud's cipher: TEA with 16 rounds on big-endian words, in the chained mode that
// wraps the plain text in a random header, padding, two salt bytes and a 7-byte zero tail.
// Bytes in, bytes out; the key is 16 bytes.
class KPCrypt {
public:
    using Block = std::array<quint8, 8>;
    // One random byte per call; the production source is QRandomGenerator::system().
    using RandomByte = std::function<quint8()>;

    static constexpr int kKeyBytes = 16;

    // Cipher text of n + 10 + padLen bytes (never less than 16); an empty result when the key is
    // not 16 bytes.
    static QByteArray encrypt(const QByteArray &plain, const QByteArray &key);
    static QByteArray encrypt(const QByteArray &plain, const QByteArray &key, const RandomByte &random);
    // None when the cipher text fails a check (shorter than 16 bytes, not a multiple of 8, a
    // negative plain length, a missing block, a non-zero tail) or the key is not 16 bytes.
    static std::optional<QByteArray> decrypt(const QByteArray &cipher, const QByteArray &key);

    // One block, 16 rounds.
    static Block encryptBlock(const Block &block, const QByteArray &key);
    static Block decryptBlock(const Block &block, const QByteArray &key);
};
