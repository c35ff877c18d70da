#pragma once

// Keeps the screen from dimming and locking while something must stay seen (a call, a game). Each
// holder asks and gives back under its own name; the screen may dim again when none holds it.
// The desktop's screen saver is asked over D-Bus (org.freedesktop.ScreenSaver); tests install a
// recording double.
class QZ_ScreenAwake {
public:
    virtual ~QZ_ScreenAwake() = default;
    virtual void keepAwake(const char *holder, bool awake) = 0;

    static QZ_ScreenAwake &instance();
    // Installs a layer (not owned); nullptr returns to the desktop's.
    static void setInstance(QZ_ScreenAwake *layer);
};
