#pragma once

class AppDelegate;

// Start-up timing (--timing-login-screen): as soon as the event loop runs, opens the login screen
// over the launched window, renders the window once (the first painted login screen), writes the
// line "painted" to the standard output and ends the application.
namespace QZ_LoginScreenTiming {
void start(AppDelegate *app);
} // namespace QZ_LoginScreenTiming
