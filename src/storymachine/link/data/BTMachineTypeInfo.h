/*
 * Pairs a guide type's id with its text, comparable by value.
 */
#pragma once

#include <QString>
#include <QtGlobal>

// One guide type.
struct BTMachineTypeInfo {
    qint64 uID = 0;
    QString strTypeText;

    bool operator==(const BTMachineTypeInfo &) const = default;
};
