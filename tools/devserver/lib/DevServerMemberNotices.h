#pragma once

#include <QByteArray>
#include <QObject>
#include <QVariantMap>

class DevServer;
class DevServerAccountWords;

// The notices a guardian's watches have for them: shortly after each login (ARE&0 to the phone)
// the guardian's first watch sends its kNoticeCount notices as P_TRACKER_NOTICE_TO_MEMBER
// pushes, a minute apart and every fifth one with the position it happened at. Their ids are
// fixed, so a phone that already has them keeps one copy.
class DevServerMemberNotices : public QObject {
public:
    static constexpr int kNoticeCount = 35;
    static constexpr int kDelayMs = 1500;

    DevServerMemberNotices(DevServer &server, DevServerAccountWords &accounts);

    static QList<QVariantMap> noticesOf(const QString &imei, qint64 newestMsecs);

private:
    void frameLogged(int connectionId, bool incoming, const QByteArray &payload);

    DevServer &mServer;
    DevServerAccountWords &mAccounts;
};
