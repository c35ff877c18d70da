#include "QZTest.h"
#include "QZTestWorld.h"

#include <QApplication>
#include <QFileInfo>
#include <map>

namespace {
std::multimap<QString, QZTest::Factory> &registry()
{
    static std::multimap<QString, QZTest::Factory> tests;
    return tests;
}
} // namespace

bool QZTest::registerTest(const char *sourceFile, Factory factory)
{
    registry().emplace(QFileInfo(QString::fromUtf8(sourceFile)).completeBaseName(), std::move(factory));
    return true;
}

// Usage: <exe> [tst_file_name] [QtTest arguments...]. Without a name every registered test runs.
int main(int argc, char *argv[])
{
    // As in the application: the web engine, loaded with the first page, shares GL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QZTestWorld world;

    QStringList args = QCoreApplication::arguments();
    QString only;
    if (args.size() > 1 && args.at(1).startsWith(QLatin1String("tst_")))
        only = args.takeAt(1);

    int failures = 0;
    bool ran = false;
    for (auto &[name, factory] : registry()) {
        if (!only.isEmpty() && name != only)
            continue;
        ran = true;
        QZTestWorld::reset();
        std::unique_ptr<QObject> test = factory();
        failures += QTest::qExec(test.get(), args);
    }
    if (!ran) {
        qCritical("no test named %s", qPrintable(only));
        return 2;
    }
    return failures == 0 ? 0 : 1;
}
