#pragma once

#include "QZ_BaseViewController.h"

#include <QMetaObject>
#include <QPointer>

class QLineEdit;
class QZ_KeyboardDismissal;

// The base of the input screens: while the keyboard is up (a text field of the screen has the
// focus) a tap anywhere else in the screen ends editing, and the tap still reaches what was
// tapped; finished text is normalised.
class QZ_BaseEditViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    explicit QZ_BaseEditViewController(QWidget *parent = nullptr);
    ~QZ_BaseEditViewController() override;

    void setUpForDismissKeyboard();
    void uninstallForDismissKeyboard();
    bool isDismissKeyboardInstalled() const { return bool(mKeyShowObserver); }
    void tapAnywhereToDismissKeyboard();

    QString changeToSBCCode(const QString &text) const;

    // Makes this screen the field's delegate: end of editing and the return key reach the hooks.
    void adoptTextField(QLineEdit *field);
    // Normalises the field's text; overrides call this first.
    virtual void textFieldDidEndEditing(QLineEdit *field);
    virtual bool textFieldShouldReturn(QLineEdit *field);

protected:
    void viewWillAppear() override;
    void viewDidDisappear() override;
    // Called when the keyboard comes up (after the tap catcher was added) and goes down (after
    // it was removed); nothing in the base.
    virtual void handleKeyboardShow() {}
    virtual void handleKeyboardHide() {}

private:
    QPointer<QZ_KeyboardDismissal> mDismissal;
    QMetaObject::Connection mKeyShowObserver;
    QMetaObject::Connection mKeyHideObserver;
};
