#include "QZ_SocketCommandTable.h"

#include <QDebug>

#include <algorithm>

QZ_SocketCommandTable &QZ_SocketCommandTable::shared()
{
    static QZ_SocketCommandTable table;
    return table;
}

void QZ_SocketCommandTable::registerPacker(int id, Packer packer)
{
    mSelfSendingPackers.remove(id);
    mPackers.insert(id, std::move(packer));
}

void QZ_SocketCommandTable::registerSelfSendingPacker(int id, SelfSendingPacker packer)
{
    mPackers.remove(id);
    mSelfSendingPackers.insert(id, std::move(packer));
}

void QZ_SocketCommandTable::registerCommand(const QString &word, Decoder decoder, Applier applier)
{
    mCommands.insert(word, {std::move(decoder), std::move(applier)});
}

void QZ_SocketCommandTable::registerBinaryCommand(const QString &word, BinaryDecoder decoder, Applier applier)
{
    mBinaryCommands.insert(word, {std::move(decoder), std::move(applier)});
}

void QZ_SocketCommandTable::registerBatchApplier(const QString &word, BatchApplier applier)
{
    mBatchAppliers.insert(word, std::move(applier));
}

void QZ_SocketCommandTable::registerLoginWriter(LoginWriter writer)
{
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
}

QZ_SocketCommandTable::TextParser QZ_SocketCommandTable::parser(const QString &word) const
{
    const auto found = mCommands.constFind(word);
    if (found == mCommands.cend())
        return {};
    return [command = *found](const QString &payload) { return decodeThenApply(payload, command.decoder, command.applier); };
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
    const BatchApplier applier = mBatchAppliers.value(word);
    const Decoder decoder = this->decoder(word);
    if (!applier || !decoder)
        return {};
    return [applier, decoder](const QStringList &payloads) {
        QList<QVariantMap> records;
        records.reserve(payloads.size());
        for (const QString &payload : payloads) {
            const QZ_SocketDecoded decoded = decoder(payload);
            if (decoded.ok())
                records.append(decoded.record);
            else
                QZ_SocketDecoded::logDropped(payload, decoded.error);
        }
        if (!records.isEmpty())
            applier(records);
    };
}

QStringList QZ_SocketCommandTable::words() const
{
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
