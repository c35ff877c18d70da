#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

// One operation of the account interface: its number, its address, its parameter record ("info")
// and the plain form fields that repeat some of those values. The factories are the operation
// table, so every sender posts the same fields for the same operation.
struct QZ_AccountOperation {
    using FormField = QPair<QString, QString>;

    int opt = 0;
    QString url;                    // empty when the deployment names no service address
    QVariantMap info;
    QList<FormField> plainFields;   // posted first, in this order
    bool usesClientDefaultTimeout = false;
    // A plain form posts its plain fields alone: no "opt", "auth" or "info" (opt is then 0).
    bool plainForm = false;

    // "account", or "news" for the advertisements: the service named in logs.
    QString role() const;
    // Whether the post holds a password or a code, which never travel over plain http.
    bool carriesSecret() const;

    // 1: registration by phone.
    static QZ_AccountOperation phoneRegistration(const QString &loginId, const QString &password,
                                                 const QString &captcha);
    // 2: the login id of an account; oauthValue only from the login screen (empty: left out).
    static QZ_AccountOperation accountLogin(const QString &loginId, const QString &password,
                                            const QString &oauthValue = QString());
    // 3: the logged-in guardian's personal information.
    static QZ_AccountOperation memberInfo();
    // 4: changes the account's phone number from phone (may be empty) to newPhone.
    static QZ_AccountOperation phoneModify(const QString &phone, const QString &newPhone, const QString &captcha);
    // 5: sets a new password with a reset code; the login id is a phone number (an e-mail address
    // in the oversea editions).
    static QZ_AccountOperation passwordReset(const QString &loginId, const QString &password,
                                             const QString &captcha);
    // 6: changes the password of the logged-in account.
    static QZ_AccountOperation passwordChange(const QString &password, const QString &newPassword);
    // 7: a code for registration, sent to phone.
    static QZ_AccountOperation registrationCaptcha(const QString &phone);
    // 7: a code for a phone change, sent to newPhone.
    static QZ_AccountOperation phoneChangeCaptcha(const QString &phone, const QString &newPhone);
    // 8: changes the nickname and e-mail address.
    static QZ_AccountOperation memberModify(const QString &name, const QString &email, const QString &phone);
    // 9: starts a password reset.
    static QZ_AccountOperation passwordResetRequest(const QString &loginId);
    // Plain form "/registration" of the oversea editions: a free user name with an e-mail address.
    static QZ_AccountOperation usernameRegistration(const QString &loginName, const QString &password,
                                                    const QString &email);
    // Plain form "/img_code": the characters of a registration's image code; when right, the
    // service sends the SMS code to phone.
    static QZ_AccountOperation imageCodeCheck(const QString &phone, const QString &code);
    // 10: the advertisements of the news service at newsServiceUrl.
    static QZ_AccountOperation adList(const QString &newsServiceUrl);
};
