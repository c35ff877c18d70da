#pragma once

#include <QString>
#include <QStringList>

// Fills a strings-table format's "%@" marks in order; a filled-in text is never read for more.
inline QString qzFillFormat(const QString &format, const QStringList &values)
{
    QString out;
    qsizetype from = 0;
    for (const QString &value : values) {
        const qsizetype at = format.indexOf(QStringLiteral("%@"), from);
        if (at < 0)
            break;
        out += format.mid(from, at - from) + value;
        from = at + 2;
    }
    return out + format.mid(from);
}
