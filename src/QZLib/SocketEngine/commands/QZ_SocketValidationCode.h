#pragma once

#include "QZ_ReplyWord.h"
#include "QZ_SocketDecoded.h"
#include "QZ_SocketObject.h"

#include <QString>
#include <QVariantMap>

class QZ_SocketCommandTable;

// The two validation codes of binding: the code another guardian scans to bind a watch
// (G_BINDING_VALIDATION_CODE) and the code the watch itself is asked to show
// (G_TRACKER_VALIDATION_CODE).
class QZ_SocketValidationCode : public QZ_SocketObject {
public:
    static constexpr int kBindingCodeId = 8017;
    static constexpr int kWatchCodeId = 8018;

    static constexpr QZ_ReplyWord kBindingCodeWord{"R_G_BINDING_VALIDATION_CODE"};
    static constexpr QZ_ReplyWord kWatchCodeWord{"R_G_TRACKER_VALIDATION_CODE"};

    static void registerCommands(QZ_SocketCommandTable &table);

    static QString packageGetBindingValidationCode(const QVariantMap &record);
    static QVariantMap parseGetBindingValidationCode(const QString &payload);
    static QString packageSendWatchCode(const QVariantMap &record);
    static QVariantMap parseSendWatchCode(const QString &payload);

    static QZ_SocketDecoded decodeGetBindingValidationCode(const QString &payload);
    static QZ_SocketDecoded decodeSendWatchCode(const QString &payload);
};
