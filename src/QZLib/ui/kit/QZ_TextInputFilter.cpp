/*
 * Checks what is about to be typed, pasted or committed into a line edit, and swallows the event
 * when the result would not be accepted. The filter sees events before the field does, so allows()
 * works out the text as it would become. Text put in by fill() is remembered, and typedLength()
 * compares against it so that only the user's own characters use up the limit. The composing state
 * lives in a property of the field, which lets it be read without the filter.
 */
#include "QZ_TextInputFilter.h"

#include "QZ_CommonMethod.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace {
const char *const kMarkedTextProperty = "qz_markedTextPending";
}

QZ_TextInputFilter *QZ_TextInputFilter::install(QLineEdit *field, int maxLen, Characters characters)
{
    return new QZ_TextInputFilter(field, maxLen, characters);
}

bool QZ_TextInputFilter::isMarkedTextPending(const QLineEdit *field)
{
    return field && field->property(kMarkedTextProperty).toBool();
}

QZ_TextInputFilter::QZ_TextInputFilter(QLineEdit *field, int maxLen, Characters characters)
    : QObject(field), mField(field), mMaxLen(maxLen), mCharacters(characters)
{
    field->installEventFilter(this);
}

bool QZ_TextInputFilter::allows(const QString &replacement) const
{
    if (mCharacters == Characters::DigitsOnly && !QZ_CommonMethod::isNumInputAllowDot(replacement, false))
        return false;
    if (mCharacters == Characters::Decimal && !QZ_CommonMethod::isNumInputAllowDot(replacement, true))
        return false;
    if (mCharacters == Characters::PhoneNumber && !QZ_CommonMethod::isPhoneNumInput(replacement))
        return false;
    if (mCharacters == Characters::IdCard && !QZ_CommonMethod::isCardNumInputAllowDot(replacement, false))
        return false;
    QZ_CommonMethod::FieldState state;
    state.secure = mField->echoMode() != QLineEdit::Normal;
    state.markedTextPending = isMarkedTextPending(mField);
    // selectionStart() is -1 without a selection, so the cursor then gives the place and nothing
    // is replaced.
    const qsizetype location = mField->hasSelectedText() ? mField->selectionStart() : mField->cursorPosition();
    const qsizetype length = mField->hasSelectedText() ? mField->selectedText().size() : 0;
    const QString result = QString(mField->text()).replace(location, length, replacement);
    // What is left of the filled-in text is added to the limit. With "Mother" filled in and a
    // limit of 4, "Mother12" has 2 typed characters, so 6 are left over and the check runs with
    // 10.
    const qsizetype filledLeft = result.size() - typedLength(result);
    return QZ_CommonMethod::canInputNewStringInRangeWithOldStrWithMaxLenWithFiled(
        replacement, location, length, mField->text(), int(mMaxLen + filledLeft), state);
}

void QZ_TextInputFilter::fill(const QString &text)
{
    // Remembered first, so that whoever hears the text change already measures against the new
    // filling. Setting the text sends no key event, so it is not filtered.
    mFilled = text;
    mField->setText(text);
}

void QZ_TextInputFilter::limitTyped()
{
    if (isMarkedTextPending(mField))
        return;
    const QString text = mField->text();
    const qsizetype over = typedLength(text) - mMaxLen;
    // With "Mother" filled in and a limit of 4, "Mother12345" is 1 over and loses the 5. Setting
    // the text also moves the cursor to the end.
    if (over > 0)
        mField->setText(text.left(text.size() - over));
}

qsizetype QZ_TextInputFilter::typedLength(const QString &text) const
{
    const qsizetype common = std::min(text.size(), mFilled.size());
    qsizetype head = 0;
    while (head < common && text.at(head) == mFilled.at(head))
        ++head;
    qsizetype tail = 0;
    // Counting head and tail together keeps a character from matching twice: "aaa" against a
    // filled "aa" has a head of 2, no tail and 1 typed character.
    while (head + tail < common && text.at(text.size() - 1 - tail) == mFilled.at(mFilled.size() - 1 - tail))
        ++tail;
    return text.size() - head - tail;
}

bool QZ_TextInputFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != mField)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        QString replacement;
        // A paste is checked as one piece: it goes in whole or not at all.
        if (key->matches(QKeySequence::Paste))
            replacement = QGuiApplication::clipboard()->text();
        else if (!key->text().isEmpty() && key->text().at(0).isPrint())
            replacement = key->text();
        // Deletions, moves and shortcuts pass unchecked.
        if (!replacement.isEmpty() && !allows(replacement))
            return true;
    } else if (event->type() == QEvent::InputMethod) {
        auto *input = static_cast<QInputMethodEvent *>(event);
        if (!input->commitString().isEmpty() && !allows(input->commitString()))
            return true;
        // An event with no preedit text, such as a plain commit, ends the composition.
        mField->setProperty(kMarkedTextProperty, !input->preeditString().isEmpty());
    }
    return QObject::eventFilter(watched, event);
}
