/*
 * Cuts text to 2000 UTF-16 units, or to 1999 when the 2000th opens a surrogate pair.
 */
#include "QZ_PeerText.h"

QString QZ_PeerText::forRow(const QString &text)
{
    if (text.size() <= kMaxCharacters)
        return text;
    const qsizetype end = text.at(kMaxCharacters - 1).isHighSurrogate() ? kMaxCharacters - 1 : kMaxCharacters;
    return text.left(end);
}
