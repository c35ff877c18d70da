#pragma once

#include <QString>

// Checks on texts typed by the user.
class QZ_StringValid {
public:
    // True when the text is one or more characters U+4E00 to U+9FA5 and nothing else.
    static bool isChinese(const QString &text);
};
