#include "QZ_ScreenAwake.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDebug>
#include <QSet>
#include <QString>

namespace {
// Inhibits the session's screen saver while any holder asks; a desktop without one is left as it is.
class DesktopScreenAwake : public QZ_ScreenAwake {
public:
    void keepAwake(const char *holder, bool awake) override
    {
        const QString name = QString::fromLatin1(holder);
        const bool wasHeld = !mHolders.isEmpty();
        if (awake)
            mHolders.insert(name);
        else
            mHolders.remove(name);
        const bool held = !mHolders.isEmpty();
        if (held == wasHeld)
            return;
        QDBusInterface saver(QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                             QStringLiteral("org.freedesktop.ScreenSaver"), QDBusConnection::sessionBus());
        if (!saver.isValid())
            return;
        if (held) {
            const QDBusReply<uint> cookie = saver.call(QStringLiteral("Inhibit"), QCoreApplication::applicationName(),
                                                       QStringLiteral("call in progress"));
            mCookie = cookie.isValid() ? cookie.value() : 0;
        } else if (mCookie != 0) {
            saver.call(QStringLiteral("UnInhibit"), mCookie);
            mCookie = 0;
        }
    }

private:
    QSet<QString> mHolders;
    uint mCookie = 0;
};

QZ_ScreenAwake *gInstalled = nullptr;
} // namespace

QZ_ScreenAwake &QZ_ScreenAwake::instance()
{
    static DesktopScreenAwake desktop;
    return gInstalled ? *gInstalled : desktop;
}

void QZ_ScreenAwake::setInstance(QZ_ScreenAwake *layer)
{
    gInstalled = layer;
}
