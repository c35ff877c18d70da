#pragma once

#include "QZ_PortSlot.h"

#include <QString>

// The second family as the IM link asks it about calls: whether an IM user is one of the
// guardian's devices (only they may ring the phone), whether the call the phone places is to
// monitor (it then sends neither picture nor sound), and the report of how a call the phone placed
// ended. The family installs it at start-up; while none is installed no device may ring, a placed
// call talks and nothing is reported.
class QZ_HxCallFamily : public QZ_PortSlot<QZ_HxCallFamily> {
public:
    virtual ~QZ_HxCallFamily() = default;
    // The device's IM user name is its "chatId".
    virtual bool isBoundDevice(const QString &chatId) = 0;
    virtual bool isMonitorVideoChat() const = 0;
    // Result types: QZ_HxGlobal::ResultType.
    virtual void httpRequestUploadVideoResultWithChatId(int resultType, const QString &chatId) = 0;
};
