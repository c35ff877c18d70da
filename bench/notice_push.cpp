// Notices pushed while the notice list is open: 2,000 member notices, each through the socket's
// decoder and applier into the signed-in account's store and one row more on the open list, offscreen,
// in the application's look, the list opened on a page of the day's earlier notices.
// Each push is one main-thread block (the push, then the events it posted), timed alone: its wall
// time, and its own time, the wall time less what the thread spent waiting for a CPU while other
// programs held them all. Prints the fastest, median, 99th percentile and slowest of both, with how
// many went over the goal, and whether the goal holds: no push's own time over 5 ms, and all 2,000
// listed.
#include "BenchNotice.h"
#include "BenchTiming.h"
#include "BenchVerdict.h"
#include "BenchWorld.h"
#include "QZ_CorePorts.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationController.h"
#include "QZ_Notifier.h"
#include "QZ_PushMsgViewController.h"
#include "QZ_RecordingNotifier.h"
#include "QZ_SocketTLD.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr int kNotices = 2000;
// A pushed notice shares the main thread with everything else the socket brings.
constexpr double kGoalPushMsecs = 5;
} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    useBenchWorld(dir);
    useAppLook();
    QZ_CorePorts::install(); // the database's account is the data facade's, as in the application
    QZ_RecordingNotifier notifier;
    QZ_Notifier::setInstance(&notifier);
    QZ_GlobalData::shareQZData()->setMLoginUidStr(QStringLiteral("10001"));
    QWidget window;
    window.resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
    QZ_KeyWindow::setWindow(&window);
    window.show();
    for (int n = 1; n <= kEarlierBenchNotices; ++n)
        pushBenchNotice(n);

    auto *list = new QZ_PushMsgViewController;
    auto *navigation = new QZ_NavigationController(list, &window);
    navigation->resize(window.size());
    navigation->show();
    QCoreApplication::processEvents();

    std::vector<double> walls;
    std::vector<double> owns;
    for (int n = kEarlierBenchNotices + 1; n <= kEarlierBenchNotices + kNotices; ++n) {
        const qint64 waitedBefore = runQueueWaitNanos();
        QElapsedTimer timer;
        timer.start();
        pushBenchNotice(n);
        QCoreApplication::sendPostedEvents();
        const qint64 wall = timer.nsecsElapsed();
        walls.push_back(wall / 1e6);
        owns.push_back((wall - (runQueueWaitNanos() - waitedBefore)) / 1e6);
        notifier.clear();
        QCoreApplication::processEvents();
    }
    const qsizetype listed = list->mMsgArr().size();
    delete navigation;
    QZ_KeyWindow::setWindow(nullptr);

    std::printf("%d earlier notices, %d pushed, %lld listed\n", kEarlierBenchNotices, kNotices, qint64(listed));
    const auto report = [](const char *what, std::vector<double> msecs) {
        std::sort(msecs.begin(), msecs.end());
        const auto over = std::count_if(msecs.begin(), msecs.end(), [](double each) { return each > kGoalPushMsecs; });
        std::printf("%-9s fastest %.3f ms, median %.3f ms, 99th percentile %.3f ms, slowest %.3f ms; %lld over %.0f ms\n",
                    what, msecs.front(), msecs[msecs.size() / 2], msecs[msecs.size() * 99 / 100], msecs.back(),
                    qint64(over), kGoalPushMsecs);
        return msecs.back();
    };
    report("wall:", walls);
    const double worst = report("own:", owns);
    printVerdict(worst <= kGoalPushMsecs && listed == kEarlierBenchNotices + kNotices,
                 "every push <= %.0f ms (slowest %.3f ms) and all %d listed (%lld)", kGoalPushMsecs, worst,
                 kEarlierBenchNotices + kNotices, qint64(listed));
    return 0;
}
