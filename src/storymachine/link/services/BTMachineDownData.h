#pragma once

#include <QString>

// One download of the story toy's files.
struct BTMachineDownData {
    enum Type { LinkList = 0, SleepPack = 1, CommonTipsPack = 2, RadishPack = 4, FreezePack = 5 };

    int eDownType = LinkList;
    QString strUrl;
    QString strPath;
};
