/*
 * Opens the login screen, grabs the window on the first pass of the event loop and ends the
 * application with status 0, or 1 when there is no window or the grab is empty.
 */
#include "QZ_LoginScreenTiming.h"

#include "AppDelegate.h"
#include "QZLib.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

void QZ_LoginScreenTiming::start(AppDelegate *app)
{
    QZLib::shareQZ()->gotoLoginWithLastUI(app->rootViewController());
    QTimer::singleShot(0, qApp, [app] {
        QWidget *window = app->window();
        const bool painted = window && !window->grab().isNull();
        if (painted) {
            std::fputs("painted\n", stdout);
            // Flushed at once, because standard output into a pipe is buffered and a reader timing
            // the line would get it late.
            std::fflush(stdout);
        }
        QApplication::exit(painted ? 0 : 1);
    });
}
