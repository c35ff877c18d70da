#pragma once

#include <QObject>

class QWidget;

// Tap-anywhere keyboard dismissal for a view. The keyboard counts as up while an editable text
// widget inside the view has the focus; meanwhile a tap on anything else in the view ends editing.
// The tap either still reaches what was tapped or, with cancelsTouches, is taken.
class QZ_KeyboardDismissal : public QObject {
    Q_OBJECT
public:
    // Installs dismissal on the view for its lifetime, taking the tap, without hooks.
    static QZ_KeyboardDismissal *setupForDismissKeyboard(QWidget *view);

    QZ_KeyboardDismissal(QWidget *view, bool cancelsTouches);
    ~QZ_KeyboardDismissal() override;

    bool isKeyboardShown() const { return mCatching; }
    // Ends editing in the view: the focused text widget loses the focus.
    void tapAnywhereToDismissKeyboard();
    static bool isTextEntry(const QWidget *widget);

signals:
    // After the tap catcher was added.
    void keyboardWillShow();
    // After the tap catcher was removed.
    void keyboardWillHide();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isTextEntryOfView(const QWidget *widget) const;
    bool isInView(const QWidget *widget) const;
    void setCatching(bool catching);

    QWidget *mView;
    bool mCancelsTouches;
    bool mCatching = false;
};
