/*
 * Gives view tests a visible top-level widget, a step of virtual time and a picture on disk. The
 * helpers keep no state of their own: the registered window lives in QZ_KeyWindow and the clock in
 * QZ_Timing.
 */
#include "ViewTestSupport.h"

#include "QZ_KeyWindow.h"
#include "QZ_Timing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>

namespace ViewTestSupport {

std::unique_ptr<QWidget> makeKeyWindow()
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("keyWindow"));
    window->resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
    window->setAutoFillBackground(true);
    window->show();
    // The registration gets the bare pointer; the caller owns the window and decides how long it
    // lives.
    QZ_KeyWindow::setWindow(window.get());
    return window;
}

void passTime(qint64 msecs)
{
    QZ_Timing::advance(msecs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {
// The build folder: the nearest folder above the test executable that holds CMakeCache.txt.
QString buildFolder()
{
    QDir dir(QCoreApplication::applicationDirPath());
    do {
        if (dir.exists(QStringLiteral("CMakeCache.txt")))
            return dir.absolutePath();
    } while (dir.cdUp());
    // cdUp() fails at the root, so without a CMakeCache.txt above it the executable's own folder
    // is used.
    return QCoreApplication::applicationDirPath();
}
} // namespace

QString saveScreenshot(QWidget *widget, const QString &name)
{
    const QString folder = buildFolder() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    widget->grab().save(path);
    return path;
}

} // namespace ViewTestSupport
