#pragma once

#include "QZ_PushMsgViewController.h"
#include "QZ_SocketTLD.h"

#include <QString>

// A member notice as the device server pushes it, through the socket's decoder and applier into
// the signed-in account's store: a safe-area notice of the demo watch, a minute after the one
// numbered before it.
inline void pushBenchNotice(int number)
{
    QZ_SocketTLD::parsePushMsgData(
        QStringLiteral(R"(P_TRACKER_NOTICE_TO_MEMBER&{"id":"%1","imei":"860000000000011","functionName":"安全区域",)"
                       R"("content":"到校了 %1","operationTime":"%2","type":3})")
            .arg(number)
            .arg(1765700000000LL + number * 60000LL));
}

// The notice list opens on a page of the day's earlier notices, as a guardian's does: its first
// rows, the fonts they load and the store's first write belong to opening it, not to a push.
constexpr int kEarlierBenchNotices = QZ_PushMsgViewController::kPageSize;
