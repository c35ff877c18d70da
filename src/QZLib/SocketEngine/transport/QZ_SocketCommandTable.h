#pragma once

#include "QZ_ReplyWord.h"
#include "QZ_SocketDecoded.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <type_traits>
#include <utility>

// Where the command classes plug into the engine: packers by request id, the login's writer, and by
// reply or push word a pure decoder with the applier that acts on its record. Each command class
// registers its own entries at start-up, so the engine never names them; words are registered by
// the constants their command classes declare, as subscribers name them. A word or an id has one
// owner: a second registration is refused with a logged message and the first stays, so the table
// never depends on who registered last. A floor above the commands follows up on a word through a
// named step.
class QZ_SocketCommandTable {
public:
    // Returns the payload text for a request record; an empty text means nothing is sent.
    using Packer = std::function<QString(const QVariantMap &record)>;
    // Sends its request itself (through the package sender) and returns nothing.
    using SelfSendingPacker = std::function<void(const QVariantMap &record)>;
    // Reads the payload text (offline status already rewritten) and touches nothing else.
    using Decoder = std::function<QZ_SocketDecoded(const QString &payload)>;
    // Reads the payload bytes of a binary reply.
    using BinaryDecoder = std::function<QZ_SocketDecoded(const QByteArray &payload)>;
    // Acts on a decoded record: caches, alerts, follow-up requests, the result notification. Its
    // result matters only to the login reply (true: logged in) and the wearer list (the wearers).
    using Applier = std::function<QVariant(const QVariantMap &record)>;
    // Acts on the records of every payload of its word that one read of the socket delivered, in
    // order, once the read's other frames are handled: a burst costs one pass instead of one each.
    using BatchApplier = std::function<void(const QList<QVariantMap> &records)>;
    // Runs after a text word's applier, with the applier's result.
    using Step = std::function<void(const QVariant &appliedResult)>;
    // Decodes and applies one payload; an invalid result when the payload had no reading.
    using TextParser = std::function<QVariant(const QString &payload)>;
    using BinaryParser = std::function<QVariant(const QByteArray &payload)>;
    // A login as the login command writes it: the payload text, or why these credentials cannot
    // travel (then there is no text).
    struct LoginRequest {
        QString payload;
        QString problem; // empty when they can
    };
    using LoginWriter = std::function<LoginRequest(const QString &loginName, const QString &password)>;

    // The table the application's engine uses.
    static QZ_SocketCommandTable &shared();

    // Each register call returns false, keeping the first, when the id (of either kind of packer)
    // or the word (text or binary) is taken.
    bool registerPacker(int id, Packer packer);
    bool registerSelfSendingPacker(int id, SelfSendingPacker packer);
    void registerLoginWriter(LoginWriter writer);

    bool registerCommand(QZ_ReplyWord word, Decoder decoder, Applier applier);
    // A command class's decode and apply functions; the applier's result becomes the parser's
    // (none when it returns nothing).
    template <typename Result>
    bool registerCommand(QZ_ReplyWord word, QZ_SocketDecoded (*decode)(const QString &payload),
                         Result (*apply)(const QVariantMap &record))
    {
        return registerCommand(word, Decoder(decode), applierOf(apply));
    }
    // One whose applier takes the decoder's whole reading (its typed values beside the record).
    template <typename Result>
    bool registerCommand(QZ_ReplyWord word, QZ_SocketDecoded (*decode)(const QString &payload),
                         Result (*apply)(const QZ_SocketDecoded &decoded))
    {
        return registerTextCommand(word, Decoder(decode), [apply](const QZ_SocketDecoded &decoded) {
            if constexpr (std::is_void_v<Result>) {
                apply(decoded);
                return QVariant();
            } else {
                return QVariant(apply(decoded));
            }
        });
    }
    bool registerBinaryCommand(QZ_ReplyWord word, BinaryDecoder decoder, Applier applier);
    // Payloads of a word that already has a decoder, applied together per socket read.
    bool registerBatchApplier(QZ_ReplyWord word, BatchApplier applier);
    // A step run after the applier of a text word, whoever registers the word and whether before
    // or after the step: steps run in the order added, each once per applied payload. False when
    // the word already has a step of that name.
    bool addStepAfter(QZ_ReplyWord word, const QString &name, Step step);
    void clear();

    Packer packer(int id) const { return mPackers.value(id); }
    SelfSendingPacker selfSendingPacker(int id) const { return mSelfSendingPackers.value(id); }
    LoginWriter loginWriter() const { return mLoginWriter; }
    Decoder decoder(const QString &word) const { return mCommands.value(word).decoder; }
    BinaryDecoder binaryDecoder(const QString &word) const { return mBinaryCommands.value(word).decoder; }
    // Decode, apply, then the word's steps; empty when the word has no command. A payload without
    // a reading is logged and dropped: neither its applier nor the steps see it.
    TextParser parser(const QString &word) const;
    BinaryParser binaryParser(const QString &word) const;
    // Decodes each payload and hands the records that have a reading to the batch applier; empty
    // when the word has none.
    std::function<void(const QStringList &payloads)> batchParser(const QString &word) const;
    // Every word with a text or binary decoder, sorted.
    QStringList words() const;
    QStringList binaryWords() const;

private:
    template <typename Result>
    static Applier applierOf(Result (*apply)(const QVariantMap &record))
    {
        return [apply](const QVariantMap &record) {
            if constexpr (std::is_void_v<Result>) {
                apply(record);
                return QVariant();
            } else {
                return QVariant(apply(record));
            }
        };
    }

    using ReadingApplier = std::function<QVariant(const QZ_SocketDecoded &decoded)>;
    bool registerTextCommand(QZ_ReplyWord word, Decoder decoder, ReadingApplier applier);

    struct TextCommand {
        Decoder decoder;
        ReadingApplier applier;
    };
    struct BinaryCommand {
        BinaryDecoder decoder;
        Applier applier;
    };
    QHash<int, Packer> mPackers;
    QHash<int, SelfSendingPacker> mSelfSendingPackers;
    QHash<QString, TextCommand> mCommands;
    QHash<QString, BinaryCommand> mBinaryCommands;
    QHash<QString, BatchApplier> mBatchAppliers;
    QHash<QString, QList<std::pair<QString, Step>>> mSteps;
    LoginWriter mLoginWriter;
};
