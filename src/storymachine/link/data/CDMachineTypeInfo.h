#pragma once

#include <QString>
#include <QtGlobal>

// A second guide-type model the module declares; nothing creates one.
struct CDMachineTypeInfo {
    qint64 index = 0;
    QString strTypeText;
    qint64 uID = 0;
};
