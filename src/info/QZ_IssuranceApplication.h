#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

// The insurance application's entries, their checks in the order the guardian meets them, and
// the record that C_INSURANCE_POLICY carries.
class QZ_IssuranceApplication {
public:
    // The entry a failed check puts the keyboard focus into.
    enum class Field { None, HolderName, HolderIdCard, Phone, ChildName, ChildIdCard, Province, Email };
    struct Entries {
        QString holderName;
        QString holderIdCard;
        QString email;
        QString phone;
        QString childName;
        QString childIdCard;
        QString province;
        QString relation = QStringLiteral("0"); // "0" father, "1" mother
        bool agreed = false;
        bool hasSignature = false;
    };
    struct Failure {
        QString message;
        Field focus = Field::None;
    };

    static constexpr int kNameMaxLength = 10;
    static constexpr int kPhoneMaxLength = 20;
    static constexpr int kIdCardMaxLength = 18;

    static QStringList provinces();
    // The first check that fails, or none when the application may be sent.
    static std::optional<Failure> firstFailure(const Entries &entries);

    static bool validateIdentityCard(const QString &text);
    static bool isMobileNumber(const QString &text);
    static bool isValidateEmail(const QString &text);
    static QString dataToHexString(const QByteArray &bytes);
    static QString stringByTrimmingCharacters(const QString &text) { return text.trimmed(); }

    // Every value a text; the entries trimmed, the signature as lower-case hex of its PNG bytes.
    static QVariantMap policyRecord(const Entries &entries, const QString &imei, const QByteArray &signaturePng);
};
