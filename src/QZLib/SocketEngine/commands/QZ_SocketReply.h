#pragma once

#include "QZ_SocketDecoded.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// The record shape every reply decoder builds and the one applier most words need: show the
// record's "alert", post its result notification. A word with caches or follow-up requests does
// those in its own applier and then calls post().
class QZ_SocketReply {
public:
    static constexpr char kAlert[] = "alert";

    // {cmd, id, para}; without an id (an invalid QVariant) {cmd, para}.
    static QVariantMap record(const QString &cmd, const QVariant &id, const QVariantMap &para);
    static QVariantMap record(const QString &cmd, const QVariantMap &para) { return record(cmd, QVariant(), para); }
    // The record with the message to show.
    static QVariantMap withAlert(QVariantMap record, const QString &message);
    // The server's message of a reply (its failure, or the confirmation a few replies carry): it
    // goes into para as "msg" and is shown.
    static QVariantMap withReplyMessage(QVariantMap record, const QString &message);
    // The record of a reply that answers with its status alone ("<word>&<status>&<echo>&<message>",
    // at least two fields): para {status}, plus the message as withReplyMessage puts it when the
    // status is not "0". A failure when the payload has fewer than two fields.
    static QZ_SocketDecoded decodeStatusOnly(const QString &payload, const QVariant &id = QVariant());

    // Per-watch settings a reply or push carries for the cache: "deviceSettings" is a list of
    // {imei, set: [{key, value}, …]}.
    static constexpr char kDeviceSettings[] = "deviceSettings";
    static QVariantMap setting(const QString &key, const QVariant &value);
    static void addDeviceSettings(QVariantMap &record, const QString &imei, const QVariantList &settings);
    // Saves the record's device settings, then shows and posts.
    static QVariantMap saveSettingsAndPost(const QVariantMap &record);

    // A reading that is posted as an empty notification: a waiting screen still hears back.
    static QVariantMap emptyNotice() { return {{QString::fromLatin1(kEmptyNotice), true}}; }

    // Shows the record's alert and posts its {cmd, id, para} as "QZ_SocketReadData"; returns what it
    // posted. A record without cmd posts nothing (a reading that only stores, or a reply that is
    // dropped on purpose), unless it is the empty notice.
    static QVariantMap post(const QVariantMap &record);
    // The same with an object on the notification (bytes that do not belong in the record's para).
    static QVariantMap postWithObject(const QVariantMap &record, const QVariant &object);

private:
    static constexpr char kEmptyNotice[] = "emptyNotice";
};
