#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QVariantMap>

class DevServer;
class DevServerAccountWords;

// The notices a guardian's watches have for them: shortly after each login (ARE&0 to the phone)
// the guardian's first watch sends its kNoticeCount notices as P_TRACKER_NOTICE_TO_MEMBER
// pushes: the newest of the child's week before now, a school day's arrival and leaving, the
// walk out of the school's fence, a flat battery some evenings, and one SOS pressed at the park
// on a weekend, those at a place with its position. An id is the event's day and kind, so a phone
// that already has one keeps one copy. A watch whose SOS key is pressed now sends its notice at
// once, at its own position: sosNoticeAt.
class DevServerMemberNotices : public QObject {
public:
    static constexpr int kNoticeCount = 35;
    static constexpr int kDelayMs = 1500;

    DevServerMemberNotices(DevServer &server, DevServerAccountWords &accounts);

    static QList<QVariantMap> noticesOf(const QString &imei, const QDateTime &now);
    // The SOS pressed at this time and place; its id is the minute, one notice a minute.
    static QVariantMap sosNoticeAt(const QString &imei, const QDateTime &at, double latitude, double longitude,
                                   const QString &address);

private:
    void frameLogged(int connectionId, bool incoming, const QByteArray &payload);

    DevServer &mServer;
    DevServerAccountWords &mAccounts;
};
