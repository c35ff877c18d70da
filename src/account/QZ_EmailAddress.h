#pragma once

#include <QString>

// The one test of an e-mail address that the account screens make: the whole text (cut to the
// field's 40 characters first, which also bounds the matching work) is a general address, or a
// mailbox of letters, digits, underscores and hyphens at the QQ mail domain. \w is any Unicode word
// character.
class QZ_EmailAddress {
public:
    static constexpr int kMaxLength = 40;
    static inline const QString kQQMailDomain = QStringLiteral("qq.com");

    static bool isValid(const QString &text);
};
