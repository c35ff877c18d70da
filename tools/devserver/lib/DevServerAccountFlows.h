#pragma once

#include "DevServerWorld.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// The account service's registration and password reset, answered from the world the device
// server logs in against: the image code of "/registration_img", the SMS code that "/img_code"
// sends once the image code is right, "/phoneRegistration" (opt 1) and the plain "/registration"
// that create accounts, "/password_reset_requestEx" (opt 9) that sends a reset code and
// "/password_resetEx" (opt 5) that sets the new password. A post whose fields are not exactly the
// ones the client sends, in its order, is refused. The world's "codes" may fix the codes
// ("imageCode", "smsCode", "resetCode") so a person can type them; otherwise each is drawn anew.
// The image and SMS codes belong to the client session that asked for them (its session cookie),
// as a real service keeps them, so two clients registering at once never spoil each other's codes.
class DevServerAccountFlows {
public:
    using Fields = QList<QPair<QString, QString>>;
    struct Reply {
        QByteArray body;
        QByteArray contentType;
    };

    explicit DevServerAccountFlows(DevServerWorld &world) : mWorld(world) {}

    // The answer to a post of one of these paths (the crc already checked) from a client session,
    // or nothing for another path.
    std::optional<Reply> answer(const QString &path, const Fields &fields, const QString &session = {});

    // What the service last "sent" for a phone number (to whichever session asked last) or login
    // id; empty when nothing is pending.
    QString imageCode(const QString &phone) const { return mImageCodes.value(sessionCode(mImageSessions, phone)); }
    QString smsCode(const QString &phone) const { return mSmsCodes.value(sessionCode(mSmsSessions, phone)); }
    QString resetCode(const QString &loginId) const { return mResetCodes.value(loginId); }

private:
    Reply registrationImage(const Fields &fields);
    Reply imageCodeCheck(const Fields &fields);
    Reply phoneRegistration(const Fields &fields);
    Reply plainRegistration(const Fields &fields);
    Reply resetRequest(const Fields &fields);
    Reply reset(const Fields &fields);
    QString code(const QString &fixedName, int digits) const;
    // The key of a session's code for a phone.
    static QString sessionKey(const QString &session, const QString &phone) { return session + QLatin1Char('\n') + phone; }
    static QString sessionCode(const QHash<QString, QString> &latestSessions, const QString &phone)
    {
        return sessionKey(latestSessions.value(phone), phone);
    }
    Reply createAccount(const QString &loginName, const QString &password);

    DevServerWorld &mWorld;
    QString mSession; // of the post being answered
    QHash<QString, QString> mImageCodes; // by session and phone
    QHash<QString, QString> mSmsCodes;
    QHash<QString, QString> mImageSessions; // the session that last asked, by phone
    QHash<QString, QString> mSmsSessions;
    QHash<QString, QString> mResetCodes;
};
