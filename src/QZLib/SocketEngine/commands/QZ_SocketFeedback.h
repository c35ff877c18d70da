#pragma once

#include "QZ_ReplyWord.h"
#include "QZ_SocketDecoded.h"
#include "QZ_SocketObject.h"

#include <QVariantMap>

class QZ_SocketCommandTable;

// The guardian's feedback to the service (C_FEEDBACK, request id 8085).
class QZ_SocketFeedback : public QZ_SocketObject {
public:
    static constexpr int kFeedbackId = 8085;

    // The reply and push words it registers, as subscribers name them.
    static constexpr QZ_ReplyWord kFeedbackWord{"R_C_FEEDBACK"};

    static void registerCommands(QZ_SocketCommandTable &table);

    // C_FEEDBACK&<stamp>&{contact, content} from the record's para.
    static QString packageFeedback(const QVariantMap &record);
    // R_C_FEEDBACK&<status>&<echo>&<message>: para {status, msg when present}; a refusal's message
    // is shown in "温馨提示".
    static QZ_SocketDecoded decodeFeedback(const QString &payload);
};
