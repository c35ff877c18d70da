// The start-up baselines: a bare Qt window the application's size, shown, rendered once as soon as
// the event loop runs (its first painted frame), announced with the line "painted" and closed, as
// qzwatch --timing-login-screen does with the login screen. With --form the window shows the
// login form's widgets (a label, two line edits and two buttons, no logic), so it loads the fonts
// and styles that any login screen needs: the floor the application is held to. Without it the
// window is empty, the floor of Qt itself.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    const bool form = argc > 1 && std::strcmp(argv[1], "--form") == 0;
    QApplication app(argc, argv);
    QWidget window;
    window.resize(375, 667);
    if (form) {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Log in")));
        auto *name = new QLineEdit;
        name->setPlaceholderText(QStringLiteral("2-20 characters"));
        layout->addWidget(name);
        auto *password = new QLineEdit;
        password->setEchoMode(QLineEdit::Password);
        password->setPlaceholderText(QStringLiteral("6-16 characters"));
        layout->addWidget(password);
        layout->addWidget(new QPushButton(QStringLiteral("Log in")));
        layout->addWidget(new QPushButton(QStringLiteral("Register")));
        layout->addStretch();
    }
    window.show();
    QTimer::singleShot(0, &window, [&window] {
        window.grab();
        std::fputs("painted\n", stdout);
        std::fflush(stdout);
        QApplication::exit(0);
    });
    return QApplication::exec();
}
