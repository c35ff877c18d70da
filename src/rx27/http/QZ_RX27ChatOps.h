#pragma once

// The chat operations: asking for an interactive chat or for video monitoring (4), setting the
// monitor password (7) and reporting how a call the phone placed ended (31). The relation id comes
// from the device record and goes out with the type the service gave it there.

#include "QZ_RX27Call.h"
#include "QZ_RX27Id.h"

#include <QJsonObject>
#include <QString>

struct QZ_RX27RequestChat {
    static constexpr QZ_RX27Operation kOperation = QZ_RX27Operation::RequestChat;
    struct Info {
        QZ_RX27Id relationshipId;
        int relationshipType = 1;
        QString imei;
        int chatType = 1; // 1 interactive chat, 2 video monitoring
        QString appChatId;    // the guardian's name in the messaging cloud
        QString tellerChatId; // the device's
        QString chatPassword; // empty for chat type 1
        QJsonObject toJson() const;
    };
    using Result = QZ_RX27NoResult;
};

struct QZ_RX27SetMonitorPassword {
    static constexpr QZ_RX27Operation kOperation = QZ_RX27Operation::SetMonitorPassword;
    struct Info {
        QZ_RX27Id relationshipId;
        QString imei;
        QString chatPassword;
        QJsonObject toJson() const;
    };
    using Result = QZ_RX27NoResult;
};

struct QZ_RX27ReportCallResult {
    static constexpr QZ_RX27Operation kOperation = QZ_RX27Operation::ReportCallResult;
    struct Info {
        QString nickName;
        QZ_RX27Id relationshipId;
        int relationshipType = 1;
        QString imei;
        int type = 1;       // the chat type of the call
        int resultType = 1; // 1 ended normally, 2 not set up, 3 anything else
        QJsonObject toJson() const;
    };
    using Result = QZ_RX27NoResult;
};
