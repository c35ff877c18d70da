/*
 * Splits the payload at "&" afresh on each call and decodes only the wanted part as UTF-8.
 */
#include "DevServerFrame.h"

QString DevServerFrame::word() const
{
    const qsizetype amp = payload.indexOf('&');
    return QString::fromUtf8(amp < 0 ? payload : payload.left(amp));
}

QString DevServerFrame::field(int index, bool restOfPayload) const
{
    if (index < 0)
        return {};
    qsizetype start = 0;
    // In "A&b&c&d" field 2 is "c", or "c&d" as the rest; field 4 is empty, just like a present but
    // empty field.
    for (int i = 0; i < index; ++i) {
        const qsizetype amp = payload.indexOf('&', start);
        if (amp < 0)
            return {};
        start = amp + 1;
    }
    if (restOfPayload)
        return QString::fromUtf8(payload.mid(start));
    const qsizetype end = payload.indexOf('&', start);
    return QString::fromUtf8(end < 0 ? payload.mid(start) : payload.mid(start, end - start));
}
