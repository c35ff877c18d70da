/*
 * Ties a QZ_KeyboardDismissal to the time the screen is on show: made in viewWillAppear(), dropped
 * in viewDidDisappear() or the destructor. Its two signals are passed on to the virtual keyboard
 * hooks. Fields given to adoptTextField() report to the screen separately from this.
 */
#include "QZ_BaseEditViewController.h"

#include "QZ_CommonMethod.h"
#include "QZ_KeyboardDismissal.h"

#include <QLineEdit>

QZ_BaseEditViewController::QZ_BaseEditViewController(QWidget *parent) : QZ_BaseViewController(parent) {}

QZ_BaseEditViewController::~QZ_BaseEditViewController()
{
    uninstallForDismissKeyboard();
}

void QZ_BaseEditViewController::viewWillAppear()
{
    QZ_BaseViewController::viewWillAppear();
    // setUpForDismissKeyboard() overwrites the pointer and both connections without looking at
    // them, so an earlier set has to be taken down first.
    uninstallForDismissKeyboard();
    setUpForDismissKeyboard();
}

void QZ_BaseEditViewController::viewDidDisappear()
{
    QZ_BaseViewController::viewDidDisappear();
    uninstallForDismissKeyboard();
}

void QZ_BaseEditViewController::setUpForDismissKeyboard()
{
    mDismissal = new QZ_KeyboardDismissal(this, false);
    mKeyShowObserver =
        connect(mDismissal, &QZ_KeyboardDismissal::keyboardWillShow, this, [this] { handleKeyboardShow(); });
    mKeyHideObserver =
        connect(mDismissal, &QZ_KeyboardDismissal::keyboardWillHide, this, [this] { handleKeyboardHide(); });
}

void QZ_BaseEditViewController::uninstallForDismissKeyboard()
{
    // Can be called with nothing installed: an empty connection and a null pointer are both
    // accepted. Disconnecting before the delete keeps the hooks from being called during it.
    disconnect(mKeyShowObserver);
    disconnect(mKeyHideObserver);
    mKeyShowObserver = {};
    mKeyHideObserver = {};
    delete mDismissal;
}

void QZ_BaseEditViewController::tapAnywhereToDismissKeyboard()
{
    if (mDismissal)
        mDismissal->tapAnywhereToDismissKeyboard();
}

QString QZ_BaseEditViewController::changeToSBCCode(const QString &text) const
{
    return QZ_CommonMethod::changeToSBCCode(text);
}

void QZ_BaseEditViewController::adoptTextField(QLineEdit *field)
{
    // Qt emits this on the return key and on loss of focus, so the hook can run more than once for
    // one edit and must bear repeating.
    connect(field, &QLineEdit::editingFinished, this, [this, field] { textFieldDidEndEditing(field); });
    connect(field, &QLineEdit::returnPressed, this, [this, field] { textFieldShouldReturn(field); });
}

void QZ_BaseEditViewController::textFieldDidEndEditing(QLineEdit *field)
{
    // Trim, half-width forms, trim again, then (outside edition 20004) only normal characters.
    const QString trimmed = QZ_CommonMethod::trimWhiteSpace(field->text());
    // setText() does not emit editingFinished, so this does not call itself again.
    field->setText(QZ_CommonMethod::deleteNonNormalInput(trimmed));
}

bool QZ_BaseEditViewController::textFieldShouldReturn(QLineEdit *field)
{
    // Losing the focus is what ends the editing.
    field->clearFocus();
    return true;
}
