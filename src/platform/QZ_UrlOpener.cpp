/*
 * Passes an address to the installed handler or, without one, to QDesktopServices, and returns the
 * answer it gets.
 */
#include "QZ_UrlOpener.h"

#include <QDesktopServices>

namespace {
QZ_UrlOpener::Handler &handler()
{
    static QZ_UrlOpener::Handler h;
    return h;
}
} // namespace

bool QZ_UrlOpener::openURL(const QUrl &url)
{
    if (handler())
        return handler()(url);
    return QDesktopServices::openUrl(url);
}

void QZ_UrlOpener::setHandler(Handler h)
{
    handler() = std::move(h);
}
