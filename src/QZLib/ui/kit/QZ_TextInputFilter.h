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

    // Puts the screen's own text in the field (a relation name, say): the limit counts only what
    // the user types beside what is left of it, so that it can be typed after and shortened a
    // character at a time, whatever its length in the language shown.
    void fill(const QString &text);
    // Cuts from the end what was typed beyond the limit (not while an input method composes).
    void limitTyped();

    // Would the field accept this text in place of its selection (or at its cursor)?
    bool allows(const QString &replacement) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The characters of the text that count against the limit: all but what is left of the
    // filled-in text at its start and its end.
    qsizetype typedLength(const QString &text) const;

    QLineEdit *mField;
    int mMaxLen;
    Characters mCharacters;
    QString mFilled;
};
