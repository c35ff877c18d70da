/*
 * Finds the window that other interface code is placed on and sized by, preferring the registered
 * one even while it is hidden.
 */
#include "QZ_KeyWindow.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {
// Becomes null when the window is destroyed, which brings back the search.
QPointer<QWidget> gWindow;
}

QWidget *QZ_KeyWindow::window()
{
    if (gWindow)
        return gWindow;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w->isVisible() && type != Qt::Popup && type != Qt::ToolTip)
            return w;
    }
    return nullptr;
}

void QZ_KeyWindow::setWindow(QWidget *window)
{
    gWindow = window;
}

QSize QZ_KeyWindow::screenSize()
{
    if (QWidget *w = window())
        return w->size();
    return {kDefaultWidth, kDefaultHeight};
}
