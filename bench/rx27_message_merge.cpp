// A second-family device's message list at its 250th page of 20: the cost of merging that last
// page (repeats found, each new message inserted at its place by time) against the bare floor of
// the same work, inserting the page's 20 ids into a QSet<qint64> and its 20 times into a sorted
// std::vector. Goal: at most 3x.
#include "BenchVerdict.h"
#include "BenchTiming.h"
#include "QZ_RX27MessageList.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
constexpr double kGoal = 3; // merge / bare inserts
constexpr int kPages = 250;
constexpr int kPageSize = 20;
constexpr int kTrials = 300;

struct Message {
    qint64 id;
    qint64 startTime;
};

// The pages as the service sends them and the reply reads them: times scattered (pages out of
// order), every third one as digits, each page repeating the last message of the one before.
std::vector<QList<QZ_RX27Message>> pagesOf(const std::vector<Message> &messages)
{
    std::vector<QList<QZ_RX27Message>> pages;
    for (int p = 0; p < kPages; ++p) {
        QList<QZ_RX27Message> page;
        for (int i = qMax(0, p * kPageSize - 1); i < (p + 1) * kPageSize; ++i) {
            const Message &m = messages[size_t(i)];
            const QJsonValue time = i % 3 == 0 ? QJsonValue(QString::number(m.startTime)) : QJsonValue(m.startTime);
            page << QZ_RX27Message::fromJson({{"id", m.id},
                                              {"startTime", time},
                                              {"lastUpdatedTime", "2026-12-01 08:00:00.0"},
                                              {"message", "乐乐 到达学校"}});
        }
        pages.push_back(page);
    }
    return pages;
}

// Nanoseconds of the timed step, the median of kTrials runs each set up afresh (untimed).
template <typename State>
double medianNanos(const std::function<State()> &setUp, const std::function<void(State &)> &timed)
{
    std::vector<double> times;
    for (int trial = 0; trial < kTrials; ++trial) {
        State state = setUp();
        QElapsedTimer timer;
        timer.start();
        timed(state);
        times.push_back(double(timer.nsecsElapsed()));
    }
    return median(times);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QRandomGenerator random(7315);
    std::vector<Message> messages;
    for (int i = 0; i < kPages * kPageSize; ++i)
        messages.push_back({1000 + i, 1700000000000 + qint64(random.bounded(1000000000))});
    const std::vector<QList<QZ_RX27Message>> pages = pagesOf(messages);

    const double ours = medianNanos<QZ_RX27MessageList>(
        [&] {
            QZ_RX27MessageList list;
            for (int p = 0; p < kPages - 1; ++p)
                list.merge(pages[size_t(p)]);
            return list;
        },
        [&](QZ_RX27MessageList &list) {
            if (list.merge(pages.back()).size() != kPageSize)
                std::abort();
        });

    struct Floor {
        QSet<qint64> ids;
        std::vector<qint64> times;
    };
    const int lastStart = (kPages - 1) * kPageSize;
    const double floor = medianNanos<Floor>(
        [&] {
            Floor bare;
            for (int i = 0; i < lastStart; ++i) {
                bare.ids.insert(messages[size_t(i)].id);
                bare.times.insert(std::upper_bound(bare.times.begin(), bare.times.end(), messages[size_t(i)].startTime,
                                                   std::greater<>()),
                                  messages[size_t(i)].startTime);
            }
            return bare;
        },
        [&](Floor &bare) {
            for (int i = lastStart; i < lastStart + kPageSize; ++i) {
                bare.ids.insert(messages[size_t(i)].id);
                bare.times.insert(std::upper_bound(bare.times.begin(), bare.times.end(), messages[size_t(i)].startTime,
                                                   std::greater<>()),
                                  messages[size_t(i)].startTime);
            }
        });
    std::printf("message list at page %d of %d: merging the last page %.1f us, QSet<qint64> and sorted vector inserts "
                "of its %d keys %.1f us, ratio %.2f\n",
                kPages, kPageSize, ours / 1e3, kPageSize, floor / 1e3, ours / floor);
    printVerdict(ours / floor <= kGoal, "merge / bare inserts <= %.0f (%.2f)", kGoal, ours / floor);
    return 0;
}
