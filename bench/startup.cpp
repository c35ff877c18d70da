// Start-up: the wall time from starting the application (qzwatch --timing-login-screen, offscreen)
// until it has painted its login screen once and says so, against bare Qt window processes that
// paint one window the same way: one showing the login form's widgets (the goal's floor: at most
// 1.5 times it) and an empty one (for information: what Qt alone costs). Runs the three in turn,
// after one warm-up each, and prints the minimum and median of each and the ratios. All three run
// in the same C locale, so the application shows its English texts as the form window does.
// Usage: bench_startup [runs]   (default 10)
#include "BenchVerdict.h"
#include "DevServerDeployment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr double kGoal = 1.5;

// Milliseconds from starting the process to its line "painted" (what it does after, closing down,
// is not start-up); negative when it failed.
double runOnce(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    process.start();
    qint64 paintedAt = -1;
    while (paintedAt < 0 && process.waitForReadyRead(60000)) {
        if (process.readAllStandardOutput().contains("painted\n"))
            paintedAt = timer.nsecsElapsed();
    }
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0
        || paintedAt < 0) {
        std::fprintf(stderr, "%s failed: %s (exit %d)\n%s\n", qPrintable(program), qPrintable(process.errorString()),
                     process.exitCode(), process.readAllStandardError().constData());
        return -1;
    }
    return paintedAt / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 10;

    // Every server role at a closed port on this machine: nothing is reached before the login
    // screen, and nothing outside could be.
    QTemporaryDir work;
    const QString deployment = work.filePath(QStringLiteral("deployment.json"));
    QString error;
    const QJsonObject base = DevServerDeployment::readBase(QStringLiteral(QZ_SHIPPED_DEPLOYMENT), &error);
    if (base.isEmpty()
        || !DevServerDeployment::write(deployment, DevServerDeployment::make(base, "127.0.0.1:9", QString(), QString()),
                                       &error)) {
        std::fprintf(stderr, "deployment: %s\n", qPrintable(error));
        return 1;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.remove(QStringLiteral("LANGUAGE"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), work.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), work.filePath(QStringLiteral("config")));
    const QStringList appArguments{QStringLiteral("--deployment"), deployment, QStringLiteral("--preferences"),
                                   work.filePath(QStringLiteral("preferences.ini")),
                                   QStringLiteral("--timing-login-screen")};
    const QString appProgram = QStringLiteral(QZ_APP_EXECUTABLE);
    const QString bareProgram = QStringLiteral(QZ_BARE_WINDOW_EXECUTABLE);

    // The warm-up fills the file caches and leaves the preferences of a returning user.
    const QStringList formArguments{QStringLiteral("--form")};
    if (runOnce(appProgram, appArguments, environment) < 0 || runOnce(bareProgram, formArguments, environment) < 0
        || runOnce(bareProgram, {}, environment) < 0)
        return 1;
    std::vector<double> appTimes, formTimes, emptyTimes, ratios;
    for (int i = 0; i < runs; ++i) {
        const double appMs = runOnce(appProgram, appArguments, environment);
        const double formMs = runOnce(bareProgram, formArguments, environment);
        const double emptyMs = runOnce(bareProgram, {}, environment);
        if (appMs < 0 || formMs < 0 || emptyMs < 0)
            return 1;
        appTimes.push_back(appMs);
        formTimes.push_back(formMs);
        emptyTimes.push_back(emptyMs);
        ratios.push_back(appMs / formMs);
    }
    const double ratio = median(appTimes) / median(formTimes);
    const auto print = [](const char *what, const std::vector<double> &times) {
        std::printf("  %-43s min %6.1f ms, median %6.1f ms\n", what, *std::min_element(times.begin(), times.end()),
                    median(times));
    };
    std::printf("start-up to the first painted screen, offscreen, %d runs each, in turn\n", runs);
    print("application to its login screen:", appTimes);
    print("bare window with the login form's widgets:", formTimes);
    print("empty bare window:", emptyTimes);
    std::printf("  ratio application / empty window: %.2f (medians; for information)\n",
                median(appTimes) / median(emptyTimes));
    std::printf("  ratio application / form window: %.2f (medians), %.2f (median of the pairs' ratios)\n", ratio,
                median(ratios));
    printVerdict(ratio <= kGoal, "application / form window at most %.1f (%.2f)", kGoal, ratio);
    return 0;
}
