/*
 * Stores the handlers in hashes keyed by request id or reply word and joins a word's entries into
 * one callable on lookup. Registration checks for a taken key first and leaves the existing entry
 * alone. A parser decodes the payload, applies it and, for text words, runs the steps. The
 * callables hold copies of the entries, so one already fetched keeps working after clear(). Steps
 * and batch appliers have hashes of their own, which lets them be added before the command they
 * belong to.
 */
#include "QZ_SocketCommandTable.h"

#include <QDebug>

#include <algorithm>

QZ_SocketCommandTable &QZ_SocketCommandTable::shared()
{
    static QZ_SocketCommandTable table;
    return table;
}

namespace {
// Hands its argument back, so a caller can test and log in one condition.
bool refused(bool taken, const QString &what)
{
    if (taken)
        qWarning().noquote() << "command table:" << what << "is already registered; the second registration is refused";
    return taken;
}

QString requestId(int id)
{
    return QStringLiteral("request id %1").arg(id);
}
} // namespace

bool QZ_SocketCommandTable::registerPacker(int id, Packer packer)
{
    // Both hashes are checked because the two kinds of packer share the ids: id 7 held by a plain
    // packer also blocks a self-sending packer for 7.
    if (refused(mPackers.contains(id) || mSelfSendingPackers.contains(id), requestId(id)))
        return false;
    mPackers.insert(id, std::move(packer));
    return true;
}

bool QZ_SocketCommandTable::registerSelfSendingPacker(int id, SelfSendingPacker packer)
{
    if (refused(mPackers.contains(id) || mSelfSendingPackers.contains(id), requestId(id)))
        return false;
    mSelfSendingPackers.insert(id, std::move(packer));
    return true;
}

bool QZ_SocketCommandTable::registerCommand(QZ_ReplyWord replyWord, Decoder decoder, Applier applier)
{
    // The text hash stores one applier type, taking the whole reading; this wrapper narrows it to
    // the record for appliers that need no more.
    return registerTextCommand(replyWord, std::move(decoder),
                               [applier = std::move(applier)](const QZ_SocketDecoded &decoded) { return applier(decoded.record); });
}

bool QZ_SocketCommandTable::registerTextCommand(QZ_ReplyWord replyWord, Decoder decoder, ReadingApplier applier)
{
    const QString word = replyWord;
    if (refused(mCommands.contains(word) || mBinaryCommands.contains(word), word))
        return false;
    mCommands.insert(word, {std::move(decoder), std::move(applier)});
    return true;
}

bool QZ_SocketCommandTable::registerBinaryCommand(QZ_ReplyWord replyWord, BinaryDecoder decoder, Applier applier)
{
    const QString word = replyWord;
    if (refused(mCommands.contains(word) || mBinaryCommands.contains(word), word))
        return false;
    mBinaryCommands.insert(word, {std::move(decoder), std::move(applier)});
    return true;
}

bool QZ_SocketCommandTable::registerBatchApplier(QZ_ReplyWord replyWord, BatchApplier applier)
{
    const QString word = replyWord;
    // Only this hash is checked: a batch applier stands beside a text command of the same word and
    // borrows its decoder.
    if (refused(mBatchAppliers.contains(word), QStringLiteral("the batch applier of ") + word))
        return false;
    mBatchAppliers.insert(word, std::move(applier));
    return true;
}

bool QZ_SocketCommandTable::addStepAfter(QZ_ReplyWord replyWord, const QString &name, Step step)
{
    const QString word = replyWord;
    // Indexing creates an empty list for a new word, which parser() treats like having no steps.
    QList<std::pair<QString, Step>> &steps = mSteps[word];
    const bool taken = std::any_of(steps.cbegin(), steps.cend(), [&name](const auto &entry) { return entry.first == name; });
    if (refused(taken, QStringLiteral("the step \"%1\" after %2").arg(name, word)))
        return false;
    steps.append({name, std::move(step)});
    return true;
}

void QZ_SocketCommandTable::registerLoginWriter(LoginWriter writer)
{
    // Unlike the keyed entries, a later writer replaces the earlier one.
    mLoginWriter = std::move(writer);
}

void QZ_SocketCommandTable::clear()
{
    mLoginWriter = nullptr;
    mPackers.clear();
    mSelfSendingPackers.clear();
    mCommands.clear();
    mBinaryCommands.clear();
    mBatchAppliers.clear();
    mSteps.clear();
}

QZ_SocketCommandTable::TextParser QZ_SocketCommandTable::parser(const QString &word) const
{
    const auto found = mCommands.constFind(word);
    if (found == mCommands.cend())
        return {};
    // The steps are copied now, so a step added later reaches only parsers fetched after that.
    const QList<std::pair<QString, Step>> steps = mSteps.value(word);
    if (steps.isEmpty())
        return [command = *found](const QString &payload) { return decodeThenApply(payload, command.decoder, command.applier); };
    return [command = *found, steps](const QString &payload) {
        // Capturing by reference holds up here because decodeThenApply() calls this lambda before
        // it returns, while the outer closure still owns both objects.
        return decodeThenApply(payload, command.decoder, [&command, &steps](const QZ_SocketDecoded &decoded) {
            // The result is kept so that each step sees the same value and the caller still gets
            // it afterwards.
            const QVariant result = command.applier(decoded);
            for (const auto &entry : steps)
                entry.second(result);
            return result;
        });
    };
}

QZ_SocketCommandTable::BinaryParser QZ_SocketCommandTable::binaryParser(const QString &word) const
{
    const auto found = mBinaryCommands.constFind(word);
    if (found == mBinaryCommands.cend())
        return {};
    return [command = *found](const QByteArray &payload) { return decodeThenApply(payload, command.decoder, command.applier); };
}

std::function<void(const QStringList &payloads)> QZ_SocketCommandTable::batchParser(const QString &word) const
{
    // Looking up an unknown word yields an empty function, which the test below turns into an
    // empty parser.
    const BatchApplier applier = mBatchAppliers.value(word);
    const Decoder decoder = this->decoder(word);
    if (!applier || !decoder)
        return {};
    return [applier, decoder](const QStringList &payloads) {
        QList<QVariantMap> records;
        records.reserve(payloads.size());
        for (const QString &payload : payloads) {
            const QZ_SocketDecoded decoded = decoder(payload);
            // An unreadable payload costs only itself: of three payloads with a bad second one,
            // the records of the first and third go on, in that order.
            if (decoded.ok())
                records.append(decoded.record);
            else
                QZ_SocketDecoded::logDropped(payload, decoded.error);
        }
        // When no payload could be read, the applier is not called with an empty list.
        if (!records.isEmpty())
            applier(records);
    };
}

QStringList QZ_SocketCommandTable::words() const
{
    // Text words only; binaryWords() lists the others. A QHash has no fixed key order, so sorting
    // makes the list repeatable.
    QStringList all = mCommands.keys();
    std::sort(all.begin(), all.end());
    return all;
}

QStringList QZ_SocketCommandTable::binaryWords() const
{
    QStringList all = mBinaryCommands.keys();
    std::sort(all.begin(), all.end());
    return all;
}
