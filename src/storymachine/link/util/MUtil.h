/*
 * Tests text for being non-empty; a null QString counts as empty.
 */
#pragma once

#include <QString>

class MUtil {
public:
    static bool isStringValueable(const QString &text) { return !text.isEmpty(); }
};
