#pragma once

#include <QtGlobal>

// The one busy indicator a location screen keeps while a request runs: a new one replaces the
// old, and it hides itself after 60 s when no reply comes.
class QZ_LocationNetHud {
public:
    static constexpr qint64 kTimeoutMsecs = 60 * 1000;

    ~QZ_LocationNetHud() { hide(); }
    void show();
    void hide();
    bool isShown() const { return mBusyId != 0; }

private:
    int mBusyId = 0;
};
