#include "QZ_DeploymentConfig.h"
#include "QZ_SystemConfig.h"

#include <QApplication>
#include <QDebug>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QZWatch"));
    QApplication::setApplicationVersion(QStringLiteral("4.0.0"));

    QString error;
    if (!QZ_DeploymentConfig::shared().loadFromArguments(QApplication::arguments(), &error))
        qWarning().noquote() << "deployment:" << error;
    QZ_SystemConfig::shareSystemConfig()->setVersionType(QZ_SystemConfig::kEditionMain);

    QMainWindow window;
    window.resize(375, 667);
    window.show();
    return app.exec();
}
