#pragma once

#include <QtGlobal>

// The one busy indicator a screen keeps while its request runs: a new one replaces the
// old, and it hides itself after 60 s when no reply comes.
class QZ_NetHud {
public:
    static constexpr qint64 kTimeoutMsecs = 60 * 1000;

    ~QZ_NetHud() { hide(); }
    void show();
    void hide();
    bool isShown() const { return mBusyId != 0; }

private:
    int mBusyId = 0;
};
