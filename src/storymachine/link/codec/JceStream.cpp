/*
 * Prints a stream's buffer as hex, split at the cursor and ending where the subclass says
 * meaningful bytes end.
 */
#include "JceStream.h"

#include <QByteArray>

QString JceStream::description() const
{
    // Both views borrow the stream's bytes without copying, which suffices because toHex reads
    // them before this returns.
    const QByteArray before = QByteArray::fromRawData(streamBytes(), m_cursor);
    const QByteArray after = QByteArray::fromRawData(streamBytes() + m_cursor, meaningfulEnd() - m_cursor);
    return QStringLiteral("%1 ^cursor %2").arg(QString::fromLatin1(before.toHex(' ')), QString::fromLatin1(after.toHex(' ')));
}
