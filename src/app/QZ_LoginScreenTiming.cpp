#include "QZ_LoginScreenTiming.h"

#include "AppDelegate.h"
#include "QZLib.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

void QZ_LoginScreenTiming::start(AppDelegate *app)
{
    QTimer::singleShot(0, qApp, [app] {
        QZLib::shareQZ()->gotoLoginWithLastUI(app->rootViewController());
        QWidget *window = app->window();
        const bool painted = window && !window->grab().isNull();
        QApplication::exit(painted ? 0 : 1);
    });
}
