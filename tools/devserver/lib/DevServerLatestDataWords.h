#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariantMap>

class DevServer;
struct DevServerFrame;

// Teaches a DevServer the latest-data words, answered from its world's watch reports:
//   Q_TLD&<stamp>              R_Q_TLD&0&<stamp>&[every report of the world]
//   Q_TLD&<stamp>&{"imei"}     R_Q_TLD&0&<stamp>&[that watch's report] (E003 for an unknown watch)
//   Q_TLL&<stamp>              R_Q_TLL&0&<stamp>&[{imei, time, lon, lat, t} of every report]
//   SET_LOCATE_ACTION&..&{imei,..}  no reply; the watch "locates" and its report comes back to the
//                              connection that asked as a TLD push
// and the pushes a test or the demo sends on demand:
//   pushLatestData(imei)       TLD&{"data":[report]} to every connected client
//   pushMemberNotice(notice)   P_TRACKER_NOTICE_TO_MEMBER&<notice> to every connected client
//
//   DevServer server; DevServerLatestDataWords latest(server);
//   server.world().setLatestData(imei, report);   // the wire form: imei, st, lct, act, hit, ...
//   latest.pushLatestData(imei);
class DevServerLatestDataWords : public QObject {
    Q_OBJECT
public:
    explicit DevServerLatestDataWords(DevServer &server);

    void pushLatestData(const QString &imei);
    void pushMemberNotice(const QVariantMap &notice);

    // The payloads as they are sent (for byte-exact checks).
    QByteArray latestDataPush(const QString &imei) const;
    static QByteArray memberNoticePush(const QVariantMap &notice);

private:
    QByteArray latestData(const DevServerFrame &frame) const;
    QByteArray latestLocations(const DevServerFrame &frame) const;
    QByteArray locate(const DevServerFrame &frame) const;

    DevServer &mServer;
};
