#pragma once

#include <QObject>
#include <QSet>

// Keeps the screen from dimming and locking while something that must stay in sight holds it:
// the desktop's screen saver is inhibited (org.freedesktop.ScreenSaver over the session bus)
// from the first holder to the last one's release. A holder that dies releases itself.
class QZ_ScreenAwake : public QObject {
    Q_OBJECT
public:
    static QZ_ScreenAwake *shared();

    void hold(QObject *holder);
    void release(QObject *holder);
    bool isHeld() const { return !mHolders.isEmpty(); }
    // Whether the session's screen saver has granted the inhibit (its cookie is kept).
    bool isInhibited() const { return mCookie != 0; }

private:
    QZ_ScreenAwake() = default;
    void inhibit();
    void uninhibit();

    QSet<QObject *> mHolders;
    quint32 mCookie = 0;
    bool mAsking = false;
};
