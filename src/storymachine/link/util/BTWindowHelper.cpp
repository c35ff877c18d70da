/*
 * Keeps overlays as direct children of the key window and uses Qt's child order as the stacking
 * order, with no list of its own. Adding a view ends in sortSubviews, which restacks them all; a
 * tag changed later takes effect only at the next sort.
 */
#include "BTWindowHelper.h"

#include "QZ_KeyWindow.h"

#include <QWidget>

#include <algorithm>

namespace {
const char *const kTagProperty = "btTag";

// The window's overlays, back-most first.
QList<QWidget *> overlays(QWidget *window)
{
    // Direct children only, so widgets inside an overlay are not taken for overlays.
    return window ? window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly) : QList<QWidget *>();
}
} // namespace

void BTWindowHelper::setTag(QWidget *view, int tag)
{
    view->setProperty(kTagProperty, tag);
}

int BTWindowHelper::tagOf(const QWidget *view)
{
    return view->property(kTagProperty).toInt();
}

void BTWindowHelper::addSubview(QWidget *view)
{
    if (!view)
        return;
    QWidget *window = QZ_KeyWindow::window();
    if (!window) {
        view->deleteLater();
        return;
    }
    view->setParent(window);
    // setParent hides a widget, so it has to be shown again.
    view->show();
    sortSubviews();
}

QWidget *BTWindowHelper::viewWithTag(int tag)
{
    const QList<QWidget *> views = overlays(QZ_KeyWindow::window());
    // Walks from the back of the list, where the frontmost overlay is.
    for (auto view = views.crbegin(); view != views.crend(); ++view)
        if (tagOf(*view) == tag)
            return *view;
    return nullptr;
}

void BTWindowHelper::removeSubviewWithTag(int tag)
{
    removeSubview(viewWithTag(tag));
}

void BTWindowHelper::removeSubview(QWidget *view)
{
    if (!view)
        return;
    view->hide();
    // Leaving the window at once keeps viewWithTag and sortSubviews from finding the view while
    // its deletion waits for the event loop.
    view->setParent(nullptr);
    view->deleteLater();
}

void BTWindowHelper::sortSubviews()
{
    QList<QWidget *> views = overlays(QZ_KeyWindow::window());
    // The order matters twice: a stable sort keeps equal tags as they were, and raising in
    // ascending order leaves the highest tag in front. Tags 0, 1590, 5 are raised as 0, 5, 1590.
    std::stable_sort(views.begin(), views.end(),
                     [](const QWidget *a, const QWidget *b) { return tagOf(a) < tagOf(b); });
    for (QWidget *view : std::as_const(views))
        view->raise();
}
