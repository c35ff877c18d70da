// The start-up baseline: a bare Qt window the application's size, shown, rendered once as soon as
// the event loop runs (its first painted frame), announced with the line "painted" and closed, as
// qzwatch --timing-login-screen does with the login screen.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(375, 667);
    window.show();
    QTimer::singleShot(0, &window, [&window] {
        window.grab();
        std::fputs("painted\n", stdout);
        std::fflush(stdout);
        QApplication::exit(0);
    });
    return QApplication::exec();
}
