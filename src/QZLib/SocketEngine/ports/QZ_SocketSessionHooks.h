#pragma once

#include <QString>
#include <functional>

// The session operations the engine triggers but does not own: the login command sends the login
// line, the session state hides its busy indicator, resets or restores the login, and the facade
// logs out. Whoever owns an operation installs it; an operation left empty falls back to the
// engine's own minimal step (see QZ_SocketEngine).
struct QZ_SocketSessionHooks {
    std::function<void(const QString &userName, const QString &password)> sendLogin;
    std::function<void()> hideLoginHud;
    std::function<void()> resetLoginInfo;
    std::function<void()> autoLogin;
    std::function<void()> sureLogout;
    std::function<bool()> isApplicationInBackground;
};
