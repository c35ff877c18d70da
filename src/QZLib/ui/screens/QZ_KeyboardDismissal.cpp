/*
 * Ends text editing in a view when the user taps outside its text fields. Focus changes drive it:
 * when focus enters an editable field of the view, setCatching installs an application-wide event
 * filter, and when focus leaves, the filter is removed. Depending on mCancelsTouches, eventFilter
 * either swallows the press at the window or acts on the release and lets it through.
 */
#include "QZ_KeyboardDismissal.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWindow>

QZ_KeyboardDismissal *QZ_KeyboardDismissal::setupForDismissKeyboard(QWidget *view)
{
    return new QZ_KeyboardDismissal(view, true);
}

QZ_KeyboardDismissal::QZ_KeyboardDismissal(QWidget *view, bool cancelsTouches)
    : QObject(view), mView(view), mCancelsTouches(cancelsTouches)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // Moving from one field of the view to another makes both true, so no signal is sent and
        // catching stays on.
        const bool wasUp = isTextEntryOfView(old);
        const bool isUp = isTextEntryOfView(now);
        if (isUp && !wasUp) {
            setCatching(true);
            emit keyboardWillShow();
        } else if (wasUp && !isUp) {
            setCatching(false);
            emit keyboardWillHide();
        }
    });
    // A field of the view may already be editing when dismissal is installed.
    setCatching(isTextEntryOfView(QApplication::focusWidget()));
}

QZ_KeyboardDismissal::~QZ_KeyboardDismissal()
{
    setCatching(false);
}

bool QZ_KeyboardDismissal::isTextEntry(const QWidget *widget)
{
    if (auto *line = qobject_cast<const QLineEdit *>(widget))
        return !line->isReadOnly();
    if (auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    return qobject_cast<const QAbstractSpinBox *>(widget) != nullptr;
}

bool QZ_KeyboardDismissal::isInView(const QWidget *widget) const
{
    // Covers the view itself and its descendants; null is never inside.
    return widget && (widget == mView || mView->isAncestorOf(widget));
}

bool QZ_KeyboardDismissal::isTextEntryOfView(const QWidget *widget) const
{
    if (!isInView(widget))
        return false;
    // The viewport of a text edit hands its focus to the edit itself.
    for (const QWidget *w = widget; w && w != mView; w = w->parentWidget())
        if (isTextEntry(w))
            return true;
    return false;
}

void QZ_KeyboardDismissal::setCatching(bool catching)
{
    // Repeated calls change nothing, so the filter is installed and removed in pairs.
    if (catching == mCatching)
        return;
    mCatching = catching;
    if (catching)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void QZ_KeyboardDismissal::tapAnywhereToDismissKeyboard()
{
    QWidget *focused = QApplication::focusWidget();
    if (isInView(focused))
        focused->clearFocus();
}

bool QZ_KeyboardDismissal::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    if (mCancelsTouches && type == QEvent::MouseButtonPress && watched->isWindowType()) {
        // Taken at the window, before a click would move the focus: the tap reaches nothing.
        QWidget *top = mView->window();
        if (watched == static_cast<QObject *>(top->windowHandle())) {
            const QPointF global = static_cast<QMouseEvent *>(event)->globalPosition();
            QWidget *hit = top->childAt(top->mapFromGlobal(global.toPoint()));
            // No child at that point means the window itself was hit, which counts only when mView
            // is that window.
            if (!hit)
                hit = top;
            // A press on a text field passes on, so the focus can move there without the keyboard
            // closing in between.
            if (isInView(hit) && !isTextEntryOfView(hit)) {
                // Clearing the focus triggers the focusChanged handler, which turns catching off.
                tapAnywhereToDismissKeyboard();
                return true;
            }
        }
    }
    if (!mCancelsTouches && type == QEvent::MouseButtonRelease && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (isInView(widget) && !isTextEntryOfView(widget))
            tapAnywhereToDismissKeyboard();
    }
    return QObject::eventFilter(watched, event);
}
