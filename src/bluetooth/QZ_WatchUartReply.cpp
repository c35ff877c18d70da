/*
 * Reads meaning out of the watch's UART bytes by text search and splitting, with no state kept
 * between calls.
 */
#include "QZ_WatchUartReply.h"

#include <QStringList>

bool QZ_WatchUartReply::announcesRestart(const QByteArray &value)
{
    return QString::fromUtf8(value).contains(QLatin1String("restart"), Qt::CaseInsensitive);
}

std::optional<QString> QZ_WatchUartReply::version(const QByteArray &value)
{
    const QString text = QString::fromUtf8(value);
    if (text.size() <= 18 || !text.startsWith(QLatin1Char('#')))
        return std::nullopt;
    const QStringList pieces = text.split(QLatin1Char('#'));
    if (pieces.size() < 3)
        return std::nullopt;
    // The leading '#' makes piece 0 empty, so "#A5856D#V2.0.1#20261201" has "V2.0.1" at index 2.
    return pieces.at(2).mid(1);
}
