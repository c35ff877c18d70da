/*
 * Tests each UTF-16 unit against one contiguous range, so a surrogate pair fails.
 */
#include "QZ_StringValid.h"

bool QZ_StringValid::isChinese(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c.unicode() < 0x4E00 || c.unicode() > 0x9FA5)
            return false;
    return true;
}
