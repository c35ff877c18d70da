#pragma once

#include <QObject>

class QLineEdit;

// The typing filter of a text field: every key, paste and input-method commit is checked with
// QZ_CommonMethod's filter before it reaches the field; refused input never arrives. The field's
// input-method composition is tracked so that limitInputWithField can leave it alone.
class QZ_TextInputFilter : public QObject {
    Q_OBJECT
public:
    enum class Characters { Any, DigitsOnly, Decimal, PhoneNumber, IdCard };

    // Installs a filter owned by the field; with DigitsOnly, inserted text must be digits 0-9, with
    // Decimal digits and ".", with PhoneNumber the characters of a phone number, with IdCard digits
    // and "X" or "x".
    static QZ_TextInputFilter *install(QLineEdit *field, int maxLen, Characters characters = Characters::Any);
    // True while an input method is composing in the field.
    static bool isMarkedTextPending(const QLineEdit *field);

    QZ_TextInputFilter(QLineEdit *field, int maxLen, Characters characters = Characters::Any);

    // Would the field accept this text in place of its selection (or at its cursor)?
    bool allows(const QString &replacement) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *mField;
    int mMaxLen;
    Characters mCharacters;
};
