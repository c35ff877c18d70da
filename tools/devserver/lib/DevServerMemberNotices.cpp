#include "DevServerMemberNotices.h"

#include "DevServer.h"
#include "DevServerAccountWords.h"
#include "DevServerLatestDataWords.h"
#include "QZ_Clock.h"
#include "QZ_Timing.h"

namespace {
struct Kind {
    const char *functionName;
    const char *content;
};
const Kind kKinds[] = {{"安全区域", "小明离开了安全区域"}, {"低电提醒", "手表电量低于20%"},
                       {"到校提醒", "小明已到达学校"},     {"离校提醒", "小明已离开学校"},
                       {"SOS求救", "手表发出了SOS求救"}};
} // namespace

DevServerMemberNotices::DevServerMemberNotices(DevServer &server, DevServerAccountWords &accounts)
    : QObject(&server), mServer(server), mAccounts(accounts)
{
    connect(&server, &DevServer::frameLogged, this, &DevServerMemberNotices::frameLogged);
}

QList<QVariantMap> DevServerMemberNotices::noticesOf(const QString &imei, qint64 newestMsecs)
{
    QList<QVariantMap> notices;
    for (int n = 1; n <= kNoticeCount; ++n) {
        const Kind &kind = kKinds[n % std::size(kKinds)];
        const bool placed = n % 5 == 0;
        notices.append({{QStringLiteral("id"), 70000 + n},
                        {QStringLiteral("imei"), imei},
                        {QStringLiteral("type"), 1},
                        {QStringLiteral("functionName"), QString::fromUtf8(kind.functionName)},
                        {QStringLiteral("title"), QString::fromUtf8(kind.functionName)},
                        {QStringLiteral("content"), QString::fromUtf8(kind.content)},
                        {QStringLiteral("address"), placed ? QStringLiteral("深圳市福田区福中路") : QString()},
                        {QStringLiteral("latitude"), placed ? 22.5400 + n * 0.0002 : 0.0},
                        {QStringLiteral("longitude"), placed ? 114.0560 + n * 0.0002 : 0.0},
                        // Milliseconds as the server writes them, the oldest first.
                        {QStringLiteral("operationTime"),
                         QString::number(newestMsecs - qint64(kNoticeCount - n) * 60000 - n * 37)}});
    }
    return notices;
}

void DevServerMemberNotices::frameLogged(int connectionId, bool incoming, const QByteArray &payload)
{
    if (incoming || !payload.startsWith("ARE&0&"))
        return;
    QZ_Timing::singleShot(kDelayMs, this, [this, connectionId] {
        for (const DevServerWorld::Account &account : mServer.world().accounts()) {
            if (!mAccounts.connectionsOf(account.loginName).contains(connectionId) || account.imeis.isEmpty())
                continue;
            for (const QVariantMap &notice : noticesOf(account.imeis.first(), QZ_Clock::now().toMSecsSinceEpoch()))
                mServer.pushTo(connectionId, DevServerLatestDataWords::memberNoticePush(notice));
            return;
        }
    });
}
