#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <type_traits>

// Where the command classes plug into the engine: packers by request id, parsers by reply or push
// word. Each command class registers its own entries at start-up, so the engine never names them.
class QZ_SocketCommandTable {
public:
    // Returns the payload text for a request record; an empty text means nothing is sent.
    using Packer = std::function<QString(const QVariantMap &record)>;
    // Sends its request itself (through the engine) and returns nothing.
    using SelfSendingPacker = std::function<void(const QVariantMap &record)>;
    // Takes the payload text (offline status already rewritten). The result matters only to the
    // login reply (true: logged in) and the wearer list (the list of wearers).
    using TextParser = std::function<QVariant(const QString &payload)>;
    // Takes the payload bytes of a binary reply.
    using BinaryParser = std::function<void(const QByteArray &payload)>;
    // Takes every payload of its word that one read of the socket delivered, in order, once the
    // read's other frames are handled: a burst costs one pass (one transaction) instead of one each.
    using BatchParser = std::function<void(const QStringList &payloads)>;

    // The table the application's engine uses.
    static QZ_SocketCommandTable &shared();

    void registerPacker(int id, Packer packer);
    void registerSelfSendingPacker(int id, SelfSendingPacker packer);
    void registerParser(const QString &word, TextParser parser);
    // A command class's parse function: its result becomes the parser's result (none when it
    // returns nothing).
    template <typename Result>
    void registerParser(const QString &word, Result (*parse)(const QString &payload))
    {
        registerParser(word, TextParser([parse](const QString &payload) {
            if constexpr (std::is_void_v<Result>) {
                parse(payload);
                return QVariant();
            } else {
                return QVariant(parse(payload));
            }
        }));
    }
    void registerBinaryParser(const QString &word, BinaryParser parser);
    void registerBatchParser(const QString &word, BatchParser parser);
    void clear();

    Packer packer(int id) const { return mPackers.value(id); }
    SelfSendingPacker selfSendingPacker(int id) const { return mSelfSendingPackers.value(id); }
    TextParser parser(const QString &word) const { return mParsers.value(word); }
    BinaryParser binaryParser(const QString &word) const { return mBinaryParsers.value(word); }
    BatchParser batchParser(const QString &word) const { return mBatchParsers.value(word); }

private:
    QHash<int, Packer> mPackers;
    QHash<int, SelfSendingPacker> mSelfSendingPackers;
    QHash<QString, TextParser> mParsers;
    QHash<QString, BinaryParser> mBinaryParsers;
    QHash<QString, BatchParser> mBatchParsers;
};
