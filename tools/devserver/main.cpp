// qzdevserver: the simulated device server and HTTP services for the demo run, with the demo world
// living (watches move, run down, cross fences). Generates its certificates, writes the CA file
// and, on request, a deployment file that points the application at itself over TLS (https for
// every HTTP role), names the control channel ("simulatorControl": "127.0.0.1:<port>") and the
// watches the phone hears over Bluetooth ("bluetooth").

#include "DevServer.h"
#include "DevServerBluetooth.h"
#include "DevServerControl.h"
#include "DevServerControlChannel.h"
#include "DevServerDeployment.h"
#include "DevServerFrameLog.h"
#include "DevServerHttpServices.h"
#include "DevServerImCloud.h"
#include "DevServerMemberNotices.h"
#include "DevServerSimulation.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QDateTime>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <unistd.h>

// Starts the services one after another, writes the files that describe them, prints a summary and
// enters the event loop. Exit code 2 means a bad argument, 1 a service that did not start or a
// file that could not be written. The services live on this stack frame and refer to one another,
// so their order of declaration matters: those declared later are destroyed first.
int main(int argc, char *argv[])
{
    // A GUI application for the fonts that write names on map tiles; it shows no window.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is picked in this constructor, so the variable must be set by now; a
    // value from the environment is kept.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qzdevserver"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulated device server on loopback, over TLS."));
    parser.addHelpOption();
    const QCommandLineOption addressOption(QStringLiteral("address"), QStringLiteral("Loopback address to listen on."),
                                           QStringLiteral("ip"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port (0: any free port)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption caOption(QStringLiteral("ca-file"),
                                      QStringLiteral("Where to write the CA certificate (PEM)."), QStringLiteral("file"));
    const QCommandLineOption deploymentOption(QStringLiteral("write-deployment"),
                                              QStringLiteral("Write a deployment file pointing at this server."),
                                              QStringLiteral("file"));
    // The default comes from the build through QZ_DEFAULT_DEPLOYMENT, which has to be a string
    // literal.
    const QCommandLineOption baseOption(QStringLiteral("base-deployment"),
                                        QStringLiteral("Deployment whose other values the written file keeps."),
                                        QStringLiteral("file"), QStringLiteral(QZ_DEFAULT_DEPLOYMENT));
    const QCommandLineOption verboseOption(
        QStringLiteral("verbose"), QStringLiteral("Print every frame in and out: time, connection, word (secrets masked)."));
    const QCommandLineOption controlPortOption(QStringLiteral("control-port"),
                                               QStringLiteral("Port of the control channel on 127.0.0.1 (0: any free port)."),
                                               QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption controlStdinOption(QStringLiteral("control-stdin"),
                                                QStringLiteral("Also read control commands from standard input."));
    const QCommandLineOption imSoundOption(
        QStringLiteral("im-sound"),
        QStringLiteral("What the written deployment's calls sound through: \"silent\" (no microphone or speaker, the "
                       "same on every machine) or \"machine\" (the sound devices of the machine the application runs on)."),
        QStringLiteral("silent|machine"), QStringLiteral("silent"));
    parser.addOptions({addressOption, portOption, caOption, deploymentOption, baseOption, verboseOption,
                       controlPortOption, controlStdinOption, imSoundOption});
    // Must come before process(), which prints the description and exits when help is asked for.
    // It also exits on an unknown option, so nothing below runs in either case.
    parser.setApplicationDescription(parser.applicationDescription() + QStringLiteral("\n\nControl channel. ")
                                     + DevServerControl::help());
    parser.process(app);

    QTextStream err(stderr);
    QTextStream out(stdout);
    const QHostAddress address(parser.value(addressOption));
    bool portOk = false;
    // Text such as "abc" or "-1" yields 0, which is also the valid "any free port"; only the flag
    // tells them apart.
    const uint port = parser.value(portOption).toUInt(&portOk);
    bool controlPortOk = false;
    const uint controlPort = parser.value(controlPortOption).toUInt(&controlPortOk);
    // An address that does not parse is null. The upper bounds make the quint16 casts below
    // lossless: 70000 parses as a number but is turned away here.
    if (address.isNull() || !address.isLoopback() || !portOk || port > 65535 || !controlPortOk || controlPort > 65535) {
        err << "qzdevserver: --address must be a loopback address, --port and --control-port 0..65535\n";
        return 2;
    }
    const QString imSound = parser.value(imSoundOption);
    // Checked before anything starts, so the later test for "silent" can take its else branch to
    // mean "machine".
    if (imSound != QLatin1String("silent") && imSound != QLatin1String("machine")) {
        err << "qzdevserver: --im-sound is silent or machine\n";
        return 2;
    }

    DevServer server;
    server.setRecording(false); // a demo runs for hours; nothing reads the record
    DevServerSimulation simulation(server);
    DevServerMemberNotices notices(server, simulation.accounts()); // the demo's notice list
    simulation.chat().setGreeting(true); // the demo's watch speaks up after each login
    DevServerControl control(server, simulation);
    DevServerControlChannel controlChannel(control);
    if (!controlChannel.listen(quint16(controlPort))) {
        err << "qzdevserver: control channel: " << controlChannel.errorString() << "\n";
        return 1;
    }
    // The lambda keeps a reference to err, which is declared before the server and so outlives it.
    // The flush brings the line out at once instead of leaving it in the stream's buffer.
    QObject::connect(&server, &DevServer::misbehaved, &server, [&err](int connectionId, const QString &reason) {
        err << "qzdevserver: connection #" << connectionId << " closed: " << reason << "\n";
        err.flush();
    });
    // Listens before the deployment is written: with port 0 the system picks the port, and
    // hostPort() has to name the real one there.
    if (!server.listen(address, quint16(port))) {
        err << "qzdevserver: " << server.errorString() << "\n";
        return 1;
    }

    QString baseError;
    // Read even when no deployment is to be written, because the HTTP services take their verify
    // key from it. A base that cannot be read does not stop the run; baseError is reported only
    // where the file is written.
    const QJsonObject base = DevServerDeployment::readBase(parser.value(baseOption), &baseError);
    DevServerHttpServices httpServices(base.value(QStringLiteral("httpVerifyKey")).toString());
    // The HTTP account service is handed the same world the device server uses, so both start from
    // one set of guardians and watches.
    httpServices.account().serveWorld(server.world());
    if (!httpServices.start(address)) {
        err << "qzdevserver: " << httpServices.errorString() << "\n";
        return 1;
    }
    simulation.insurance().setWebBase(httpServices.webBase());
    control.setSecondFamily(&httpServices.secondFamily());
    // Declared after httpServices because it is built on that object's second family, and is
    // therefore destroyed before it.
    DevServerImCloud imCloud(httpServices.secondFamily());
    if (!imCloud.start()) {
        err << "qzdevserver: the IM service cannot listen\n";
        return 1;
    }
    // The control object was built before these services existed, so it gets them afterwards as
    // pointers. They point into main's stack frame and stay valid while the event loop runs.
    control.setImCloud(&imCloud);
    control.setStoryService(&httpServices.story());
    control.setStoryContent(&httpServices.storyContent());
    simulation.peoplePlaces().setImageServer(httpServices.imageUploads().imageServer());
    simulation.peoplePlaces().setImageServerUrl(httpServices.webBase());

    const QString deploymentPath = parser.value(deploymentOption);
    QString caPath = parser.value(caOption);
    // Without --ca-file the certificate goes beside the deployment: /tmp/demo.json gives
    // /tmp/demo-ca.pem. Only the last suffix is dropped, so demo.v2.json gives demo.v2-ca.pem.
    // With neither option it lands in the temporary directory.
    if (caPath.isEmpty()) {
        caPath = deploymentPath.isEmpty()
                     ? QDir::temp().filePath(QStringLiteral("qzdevserver-ca.pem"))
                     : QFileInfo(deploymentPath).absoluteDir().filePath(QFileInfo(deploymentPath).completeBaseName()
                                                                          + QStringLiteral("-ca.pem"));
    }
    // Made absolute because the path goes into the deployment, and the application reading it may
    // run from another directory.
    caPath = QFileInfo(caPath).absoluteFilePath();
    // Written with or without a deployment, and ahead of it, so a deployment file does not name a
    // CA file that failed to be written.
    if (!server.certificates().writeCaFile(caPath)) {
        err << "qzdevserver: cannot write the CA file " << caPath << "\n";
        return 1;
    }

    if (!deploymentPath.isEmpty()) {
        QString error;
        // Only a warning: make() then works from an empty object, and the hosts it fills in are
        // enough to write a file.
        if (base.isEmpty())
            err << "qzdevserver: base deployment not read (" << baseError << "); writing hosts only\n";
        QJsonObject deployment = DevServerDeployment::make(base, server.hostPort(), caPath,
                                                           server.address().toString(), httpServices.roleHosts());
        // Takes the port the channel really got, since --control-port may have been 0. These
        // inserts replace a key of the same name carried over from the base.
        deployment.insert(QStringLiteral("simulatorControl"), QStringLiteral("127.0.0.1:%1").arg(controlChannel.port()));
        deployment.insert(QStringLiteral("bluetooth"), DevServerBluetooth::demoDeploymentSection());
        deployment.insert(QStringLiteral("phoneMotion"), DevServerBluetooth::demoPhoneMotion());
        // Starts from the base's own section so that its other keys survive; only the endpoint and
        // the sound are decided here.
        QJsonObject im = base.value(QStringLiteral("imCloud")).toObject();
        im.insert(QStringLiteral("endpoint"), imCloud.endpoint());
        // A test bed's calls carry the simulated device's picture and tone, never this machine's
        // microphone or speaker: the same on every machine, sound server or none. A run that gives
        // the application a sound server of its own asks for the machine's devices.
        if (imSound == QLatin1String("silent"))
            im.insert(QStringLiteral("sound"), QStringLiteral("silent"));
        else
            im.remove(QStringLiteral("sound"));
        deployment.insert(QStringLiteral("imCloud"), im);
        if (!DevServerDeployment::write(deploymentPath, deployment, &error)) {
            err << "qzdevserver: cannot write " << deploymentPath << ": " << error << "\n";
            return 1;
        }
    }

    // Connected only on request, so a normal run formats no frame lines. Each line is flushed so
    // that it can be followed live through a pipe.
    if (parser.isSet(verboseOption)) {
        QObject::connect(&server, &DevServer::frameLogged, &server,
                         [&out](int connectionId, bool incoming, const QByteArray &payload) {
                             out << DevServerFrameLog::line(QDateTime::currentDateTime(), connectionId, incoming, payload) << "\n";
                             out.flush();
                         });
    }
    // Declared outside the if because the control channel receives its address; inside, it would
    // be destroyed before the event loop starts. Opening by descriptor leaves standard output open
    // when the QFile goes away.
    QFile standardOutput;
    if (parser.isSet(controlStdinOption) && standardOutput.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered))
        controlChannel.serveStandardInput(&standardOutput);
    // Printed after the CA and deployment files are written, so whoever waits for this line finds
    // them in place.
    out << "qzdevserver listening on " << server.hostPort() << ", CA " << caPath;
    if (!deploymentPath.isEmpty())
        out << ", deployment " << QFileInfo(deploymentPath).absoluteFilePath();
    out << "\ncontrol channel on 127.0.0.1:" << controlChannel.port() << " (one command a line; \"help\" lists them)\n";
    for (const DevServerWorld::Account &account : server.world().accounts())
        out << "guardian " << account.loginName << " with " << account.imeis.size() << " watches\n";
    // Lists the watches that boundImeis() would leave out: those no account has among its IMEIs.
    for (const QString &imei : server.world().imeis()) {
        bool bound = false;
        for (const DevServerWorld::Account &account : server.world().accounts())
            bound = bound || account.imeis.contains(imei);
        if (!bound)
            out << "spare watch " << imei << " is bound to no guardian\n";
    }
    for (const QString &imei : server.world().imeis()) {
        const QString familyCode = server.world().description(imei).value(QStringLiteral("familyCode")).toString();
        if (!familyCode.isEmpty())
            out << "the family QR code of watch " << imei << " carries the binding code " << familyCode << "\n";
    }
    // The demo phone's device id is its own: its check values cannot be verified here.
    out << "IM service on " << imCloud.endpoint() << "\n";
    out << "second family: crc unchecked; spare IMEI " << httpServices.secondFamily().spareImei() << "\n";
    // code() gives an empty string for a name the world does not fix, in which case the sentence
    // simply ends without a value.
    out << "the watch shows the code " << server.world().code(QStringLiteral("watchCode"))
        << "; a family binding code is " << server.world().code(QStringLiteral("bindingCode")) << "\n";
    out << "registration: the image code is " << server.world().code(QStringLiteral("imageCode")) << ", the SMS code "
        << server.world().code(QStringLiteral("smsCode")) << "; a password reset code is "
        << server.world().code(QStringLiteral("resetCode")) << "\n";
    out << "a mobile number change code is " << server.world().code(QStringLiteral("phoneCode")) << "\n";
    // The summary would otherwise sit in the stream's buffer while exec() blocks, and a script
    // waiting for it would hang.
    out.flush();
    return app.exec();
}
