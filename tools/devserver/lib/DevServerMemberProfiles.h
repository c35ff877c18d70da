#pragma once

#include "DevServerAccountFlows.h"
#include "DevServerWorld.h"

#include <QHash>
#include <QString>
#include <optional>

// The account service's profile of a logged-in guardian, kept with each account of the world:
// "/member_info" (opt 3) reads it, "/member_modify" (opt 8) changes the nickname and e-mail
// address, "/phone_mod_captcha" (opt 7, captchaType "3") sends a code to a new number and
// "/phone_modify" (opt 4) moves the account to that number with the code. The account is the one
// "memberId" names. A post whose fields are not exactly the client's, in its order, is refused.
// The world's "codes" may fix the change code ("phoneCode"); otherwise it is drawn anew.
class DevServerMemberProfiles {
public:
    using Fields = DevServerAccountFlows::Fields;
    using Reply = DevServerAccountFlows::Reply;

    explicit DevServerMemberProfiles(DevServerWorld &world) : mWorld(world) {}

    // The answer to a post of one of these paths (the crc already checked), or nothing for another path.
    std::optional<Reply> answer(const QString &path, const Fields &fields);

    // The code last "sent" to a new number; empty when none is pending.
    QString changeCode(const QString &newPhone) const { return mChangeCodes.value(newPhone).code; }

private:
    struct PendingChange {
        QString userId;
        QString code;
    };

    Reply memberInfo(const Fields &fields);
    Reply memberModify(const Fields &fields);
    Reply changeCaptcha(const Fields &fields);
    Reply phoneModify(const Fields &fields);
    std::optional<DevServerWorld::Account> member(const Fields &fields) const;

    DevServerWorld &mWorld;
    QHash<QString, PendingChange> mChangeCodes; // by new number
};
