#pragma once

#include <QString>

// One trace line of the story module, in the category "qz.story" (off by default).
class MLog {
public:
    static void myLog(const QString &text);
};
