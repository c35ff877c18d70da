#include "QZ_SocketCommandTable.h"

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

void QZ_SocketCommandTable::registerParser(const QString &word, TextParser parser)
{
    mParsers.insert(word, std::move(parser));
}

void QZ_SocketCommandTable::registerBinaryParser(const QString &word, BinaryParser parser)
{
    mBinaryParsers.insert(word, std::move(parser));
}

void QZ_SocketCommandTable::registerBatchParser(const QString &word, BatchParser parser)
{
    mBatchParsers.insert(word, std::move(parser));
}

void QZ_SocketCommandTable::clear()
{
    mPackers.clear();
    mSelfSendingPackers.clear();
    mParsers.clear();
    mBinaryParsers.clear();
    mBatchParsers.clear();
}
