#pragma once

#include <QString>

// What the registration screen holds when the guardian taps "注册", and the checks it must pass
// before anything is sent, in their order. The fourth field is the SMS code in the domestic
// editions and the e-mail address in the oversea ones.
struct QZ_RegistrationForm {
    static constexpr int kUserNameMinLen = 2;
    static constexpr int kUserNameMaxLen = 20;
    static constexpr int kPasswordMinLen = 6;
    static constexpr int kPasswordMaxLen = 16;

    bool agreed = false;
    QString userName;
    QString password;
    QString confirmation;
    QString fourth;

    // The user name as checked and sent: without spaces and tabs at either end.
    QString trimmedUserName() const;
    // The message of the first failing check (the Chinese text, untranslated); empty when all pass.
    QString firstProblem(bool oversea) const;
};
