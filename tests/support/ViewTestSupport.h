#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <memory>

namespace ViewTestSupport {
// A shown, phone-sized window registered as the key window.
std::unique_ptr<QWidget> makeKeyWindow();
// Lets virtual time pass (timers and animations), then deletes the widgets that asked for it
// meanwhile, as the event loop would.
void passTime(qint64 msecs);
// Saves a picture of the widget as <build>/screenshots/<name>.png and returns its path.
QString saveScreenshot(QWidget *widget, const QString &name);
// Widgets of a type that are currently visible under the parent.
template <typename T> QList<T *> visibleChildren(QWidget *parent)
{
    QList<T *> out;
    for (T *child : parent->findChildren<T *>())
        if (child->isVisible())
            out.append(child);
    return out;
}
} // namespace ViewTestSupport
