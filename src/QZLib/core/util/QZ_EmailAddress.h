#pragma once

#include <QString>

// The one test of an e-mail address the application makes (account and insurance forms): the whole
// text (cut to the fields' 40 characters first, which also bounds the matching work) is a general address, or a
// mailbox of letters, digits, underscores and hyphens at the QQ mail domain the deployment names.
// \w is any Unicode word character.
class QZ_EmailAddress {
public:
    static constexpr int kMaxLength = 40;

    static bool isValid(const QString &text);
};
