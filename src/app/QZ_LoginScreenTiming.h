#pragma once

class AppDelegate;

// Start-up timing (--timing-login-screen): opens the login screen over the launched window at once
// and, as soon as the event loop runs (as the bare window of the start-up benchmark does), renders
// the window once (the first painted login screen), writes the line "painted" to the standard
// output and ends the application.
namespace QZ_LoginScreenTiming {
void start(AppDelegate *app);
} // namespace QZ_LoginScreenTiming
