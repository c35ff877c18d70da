// qzdevserver: the simulated device server and HTTP services for the demo run. Generates its
// certificates, writes the CA file and, on request, a deployment file that points the application
// at itself over TLS (https for every HTTP role).

#include "DevServer.h"
#include "DevServerAccountWords.h"
#include "DevServerDeployment.h"
#include "DevServerHttpServices.h"
#include "DevServerLatestDataWords.h"
#include "DevServerPeoplePlaces.h"
#include "DevServerSettingsWords.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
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
    const QCommandLineOption baseOption(QStringLiteral("base-deployment"),
                                        QStringLiteral("Deployment whose other values the written file keeps."),
                                        QStringLiteral("file"), QStringLiteral(QZ_DEFAULT_DEPLOYMENT));
    const QCommandLineOption verboseOption(QStringLiteral("verbose"), QStringLiteral("Print every frame received."));
    parser.addOptions({addressOption, portOption, caOption, deploymentOption, baseOption, verboseOption});
    parser.process(app);

    QTextStream err(stderr);
    QTextStream out(stdout);
    const QHostAddress address(parser.value(addressOption));
    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (address.isNull() || !address.isLoopback() || !portOk || port > 65535) {
        err << "qzdevserver: --address must be a loopback address and --port 0..65535\n";
        return 2;
    }

    DevServer server;
    server.setRecording(false); // a demo runs for hours; nothing reads the record
    DevServerSettingsWords settingsWords(server);
    DevServerLatestDataWords latestData(server);
    DevServerPeoplePlaces peoplePlaces(server);
    DevServerAccountWords accountWords(server);
    if (!server.listen(address, quint16(port))) {
        err << "qzdevserver: " << server.errorString() << "\n";
        return 1;
    }

    QString baseError;
    const QJsonObject base = DevServerDeployment::readBase(parser.value(baseOption), &baseError);
    DevServerHttpServices httpServices(base.value(QStringLiteral("httpVerifyKey")).toString());
    if (!httpServices.start(address)) {
        err << "qzdevserver: " << httpServices.errorString() << "\n";
        return 1;
    }

    const QString deploymentPath = parser.value(deploymentOption);
    QString caPath = parser.value(caOption);
    if (caPath.isEmpty()) {
        caPath = deploymentPath.isEmpty()
                     ? QDir::temp().filePath(QStringLiteral("qzdevserver-ca.pem"))
                     : QFileInfo(deploymentPath).absoluteDir().filePath(QFileInfo(deploymentPath).completeBaseName()
                                                                          + QStringLiteral("-ca.pem"));
    }
    caPath = QFileInfo(caPath).absoluteFilePath();
    if (!server.certificates().writeCaFile(caPath)) {
        err << "qzdevserver: cannot write the CA file " << caPath << "\n";
        return 1;
    }

    if (!deploymentPath.isEmpty()) {
        QString error;
        if (base.isEmpty())
            err << "qzdevserver: base deployment not read (" << baseError << "); writing hosts only\n";
        const QJsonObject deployment = DevServerDeployment::make(base, server.hostPort(), caPath,
                                                                 server.address().toString(), httpServices.roleHosts());
        if (!DevServerDeployment::write(deploymentPath, deployment, &error)) {
            err << "qzdevserver: cannot write " << deploymentPath << ": " << error << "\n";
            return 1;
        }
    }

    if (parser.isSet(verboseOption)) {
        QObject::connect(&server, &DevServer::frameReceived, &server, [&out](const QByteArray &payload) {
            out << "frame: " << (payload.isEmpty() ? QStringLiteral("(heartbeat)") : QString::fromUtf8(payload.left(200)))
                << "\n";
            out.flush();
        });
    }
    out << "qzdevserver listening on " << server.hostPort() << ", CA " << caPath;
    if (!deploymentPath.isEmpty())
        out << ", deployment " << QFileInfo(deploymentPath).absoluteFilePath();
    out << "\n";
    out.flush();
    return app.exec();
}
