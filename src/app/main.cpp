#include "QZ_LoginScreenTiming.h"
#include "QZ_PhoneApplication.h"
#include "QZ_SingleInstance.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char *argv[])
{
    // The web engine, loaded with the first page, shares its GL contexts with the application's.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QZ_PhoneApplication::describe(app);

    QCommandLineParser parser;
    const QCommandLineOption timingOption(QStringLiteral("timing-login-screen"),
                                          QStringLiteral("Open the login screen at once, paint it and end (start-up timing)."));
    parser.addOption(timingOption);
    if (!QZ_PhoneApplication::Options().process(parser, app))
        return 1;

    // A second start on a profile in use hands over to the running one.
    QZ_SingleInstance profile(QZ_PhoneApplication::profileFolder());
    if (profile.claim() == QZ_SingleInstance::Claim::HandedOver)
        return 0;

    QZ_PhoneApplication phone;
    phone.launch();
    phone.showOnRequest(profile);
    if (parser.isSet(timingOption))
        QZ_LoginScreenTiming::start(&phone.delegate());
    return app.exec();
}
