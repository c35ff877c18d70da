#pragma once

#include <QString>
#include <QStringList>

// Stateless helpers shared by every screen: the typing filter and input checks of text fields,
// the clean-up of finished input, the phone's model name and the weekday mask codec.
// Texts are measured in UTF-16 code units, as the text fields count them.
class QZ_CommonMethod {
public:
    // What the typing filter must know of the field being edited.
    struct FieldState {
        bool secure = false;            // a password field
        bool markedTextPending = false; // an input method is still composing
        bool emojiKeyboard = false;     // the emoji keyboard is the current input mode
    };

    // Typing filter: may `replacement` replace [location, location + length) of `oldText`?
    static bool canInputNewStringInRangeWithOldStrWithMaxLenWithFiled(const QString &replacement, qsizetype location,
                                                                      qsizetype length, const QString &oldText,
                                                                      int maxLen, const FieldState &field);
    static bool isContainsEmoji(const QString &text);

    static bool isNumInputAllowDot(const QString &text, bool allowDot);
    static bool isCardNumInputAllowDot(const QString &text, bool allowDot);
    static bool isPhoneNumInput(const QString &text);
    static bool isValidatePhoneNum(const QString &text);

    // Full-width forms U+FF01..U+FF5E become their ASCII twins; the ideographic space stays, as a
    // Chinese text spaces its words with it.
    static QString changeToSBCCode(const QString &text);
    // End-of-editing clean-up of a field's text: half-width forms, no white space at either end
    // and, outside edition 20004, only the characters of isNormalInputCharacter().
    static QString deleteNonNormalInput(const QString &text);
    static bool isNormalInputCharacter(char32_t codePoint);
    // Trims the Unicode space separators and the tab (not line breaks) from both ends.
    static QString trimWhiteSpace(const QString &text);

    // The phone's model name, or its machine identifier when the table does not know it.
    static QString getDeviceString();
    static QString getDeviceString(const QString &machineIdentifier);

    // Weekday masks: seven "0"/"1", Monday first when fromDay is 1, else Sunday first.
    // Weekday values are "1" (Sunday) to "7" (Saturday).
    static QString repeatTimeToRepeatTextFromDay(const QString &mask, int fromDay);
    static QStringList repeatTimeToSelectedDayArrayFromDay(const QString &mask, int fromDay);
    static QString selectedDayArrayToRepeatTimeFromDay(const QStringList &days, int fromDay);
};
