/*
 * Extracts one value from scanned text by plain splitting, without percent-decoding.
 */
#include "QZ_ScanCodeText.h"

#include <QStringList>

QString QZ_ScanCodeText::valueOf(const QString &text, const QString &key)
{
    const QString trimmed = text.trimmed();
    QString value;
    if (trimmed.contains(key)) {
        // For key "c=", "x?a=1&c=AB" splits into "a=1" and "c=AB" and gives "AB". Without a "?",
        // lastIndexOf is -1 and mid(0) keeps everything.
        const QString query = trimmed.mid(trimmed.lastIndexOf(QLatin1Char('?')) + 1);
        const QStringList pieces = query.split(QLatin1Char('&'));
        QString piece = pieces.last();
        for (const QString &candidate : pieces) {
            if (candidate.contains(key)) {
                piece = candidate;
                break;
            }
        }
        value = piece.mid(piece.lastIndexOf(QLatin1Char('=')) + 1);
    }
    return value.isEmpty() ? trimmed : value;
}
