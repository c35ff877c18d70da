#pragma once

#include <QStringList>
#include <QUrl>
#include <functional>

// Hands an address to the system (browser, dialler). The application uses the desktop's
// handler; tests install their own and read back what would have been opened.
class QZ_UrlOpener {
public:
    using Handler = std::function<bool(const QUrl &url)>;

    static bool openURL(const QUrl &url);
    // nullptr: the desktop's handler again.
    static void setHandler(Handler handler);
};
