#pragma once

#include <QString>

// One console line of the story module.
class MLog {
public:
    static void myLog(const QString &text);
};
