#pragma once

#include "QZ_LatestReport.h"
#include "QZ_SocketDecoded.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>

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
    // The record with the server's message as withReplyMessage puts it when the reply's fields
    // ("<word>&<status>&<echo>&<message>") say it failed: a status other than "0" and a fourth field.
    static QVariantMap withFailureMessage(QVariantMap record, const QStringList &fields);
    // The decoded reply with the payload's echo (its third field, when it has one) as "echo", for
    // an applier that finds its request by the stamp.
    static QZ_SocketDecoded withEcho(QZ_SocketDecoded decoded, const QString &payload);
    // Reads what a successful reply's fields carry into its para.
    using BodyReader = std::function<void(QVariantMap &para, const QStringList &fields)>;
    // The record of a reply "<word>&<status>&<echo>&<message or body>" split into at most
    // fieldCount fields: para {status}; status "0" lets readBody add to para what the fields hold,
    // another status with a fourth field gets the message as withReplyMessage puts it. A failure
    // when the payload has fewer than two fields or an empty status.
    // A reply that answers with its status alone is decodeStatusReply(payload, id, 4, nullptr).
    static QZ_SocketDecoded decodeStatusReply(const QString &payload, const QVariant &id, int fieldCount,
                                              const BodyReader &readBody);

    // Per-watch settings a reply or push carries for the cache: "deviceSettings" is a list of
    // {imei, set: [{key, value}, …]}.
    static constexpr char kDeviceSettings[] = "deviceSettings";
    static QVariantMap setting(const QString &key, const QVariant &value);
    static void addDeviceSettings(QVariantMap &record, const QString &imei, const QVariantList &settings);
    // Saves the record's device settings, then shows and posts.
    static QVariantMap saveSettingsAndPost(const QVariantMap &record);

    // A reading without a status, posted as an empty notification; the subscribers of the word
    // still hear it (with no para), so a waiting screen hears back.
    static QVariantMap emptyNotice(const QString &word) { return {{QString::fromLatin1(kEmptyNotice), word}}; }

    // Shows the record's alert and posts its {cmd, id, para} as "QZ_SocketReadData"; returns what it
    // posted. A record without cmd posts nothing (a reading that only stores, or a reply that is
    // dropped on purpose), unless it is the empty notice.
    static QVariantMap post(const QVariantMap &record);
    // The same with an object on the notification (bytes that do not belong in the record's para).
    static QVariantMap postWithObject(const QVariantMap &record, const QVariant &object);
    // The same for a latest-data word: its subscribers also get the typed reports its decoder read.
    static QVariantMap postWithReports(const QVariantMap &record, const QList<QZ_LatestReport> &reports);
    // For the few words whose notification is not {cmd, id, para} (a status beside para, no para):
    // shows the record's alert and posts those of the keys named that the record has, as they
    // stand; returns what it posted.
    static QVariantMap postKeys(const QVariantMap &record, const QStringList &keys);
    // Shows the record's alert, when it has one.
    static void showAlert(const QVariantMap &record);

private:
    static QVariantMap postRecord(const QVariantMap &record, const QVariant &object, const QList<QZ_LatestReport> &reports);

    static constexpr char kEmptyNotice[] = "emptyNotice";
};
