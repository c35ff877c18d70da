// The phone book of a watch with 600 contacts and 20 friends: the R_MG_ALL_CTTS reply decoded, its
// record cached and the phone book reloaded from the cache and painted, against
// QJsonDocument::fromJson of the same reply bytes. Prints both times and the ratio
// screen / fromJson (lower is better) of the medians of several alternating rounds. Goal: at most 9.
#include "BenchVerdict.h"
#include "BenchTiming.h"
#include "BenchWorld.h"
#include "QZ_ContactViewController.h"
#include "QZ_KeyWindow.h"
#include "QZ_RecycledRowList.h"
#include "QZ_SocketFamilyNum.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr double kGoal = 9; // decode, cache and show / fromJson
constexpr int kRounds = 7;
constexpr qint64 kRoundNanos = 300'000'000;
constexpr int kContacts = 600;
constexpr int kFriends = 20;
const QString kImei = QStringLiteral("860000000000029");

QString replyOf()
{
    QJsonArray contacts;
    for (int i = 0; i < kContacts; ++i)
        contacts.append(QJsonObject{{"no", i + 1},
                                    {"name", QStringLiteral("联系人%1").arg(i)},
                                    {"mobile", QStringLiteral("137%1").arg(i, 8, 10, QLatin1Char('0'))},
                                    {"familyMobile", QString::number(6000 + i)},
                                    {"picId", i % 12},
                                    {"source", i % 3}});
    QJsonArray friends;
    for (int i = 0; i < kFriends; ++i)
        friends.append(QJsonObject{{"id", 900 + i},
                                   {"imei", QStringLiteral("8600000000001%1").arg(i, 2, 10, QLatin1Char('0'))},
                                   {"name", QStringLiteral("小伙伴%1").arg(i)},
                                   {"friendMobile", QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0'))}});
    const QJsonArray records{QJsonObject{{"imei", kImei}, {"imageServer", ""}, {"ctts", contacts}, {"friends", friends}}};
    return QStringLiteral("R_MG_ALL_CTTS&0&20261214000000000&") + QString::fromUtf8(QJsonDocument(records).toJson(QJsonDocument::Compact));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    useBenchWorld(dir);
    QWidget window;
    window.resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
    QZ_KeyWindow::setWindow(&window);
    QZ_ContactViewController screen;
    screen.setMHandleDevice({{QStringLiteral("imei"), kImei}});
    screen.resize(window.size());
    screen.loadViewIfNeeded();
    QImage target(screen.size(), QImage::Format_ARGB32_Premultiplied);

    const QString payload = replyOf();
    const QByteArray body = payload.section(QLatin1Char('&'), 3).toUtf8();
    std::vector<double> screenTimes;
    std::vector<double> jsonTimes;
    for (int round = 0; round < kRounds; ++round) {
        jsonTimes.push_back(nanosPerRun(kRoundNanos, [&] {
            if (QJsonDocument::fromJson(body).array().isEmpty())
                std::abort();
        }));
        screenTimes.push_back(nanosPerRun(kRoundNanos, [&] {
            // The reply reaches the open phone book, which reloads from the record just cached.
            QZ_SocketFamilyNum::applyContacts(QZ_SocketFamilyNum::decodeQueryCombineContactList(payload).record);
            screen.render(&target);
        }));
    }
    const double ours = median(screenTimes);
    const double json = median(jsonTimes);
    std::printf("phone book of %d contacts and %d friends: decode, cache and show %.3f ms, QJsonDocument::fromJson %.3f ms, "
                "ratio %.2f (%d rows, %d cells)\n",
                kContacts, kFriends, ours / 1e6, json / 1e6, ours / json, screen.rowCount(),
                screen.mContactTableView()->cellCount());
    printVerdict(ours / json <= kGoal, "decode, cache and show / QJsonDocument::fromJson <= %.0f (%.2f)", kGoal, ours / json);
    return 0;
}
