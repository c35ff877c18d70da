#pragma once

#include "DevServerDeviceMessages.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QQueue>
#include <QString>
#include <QStringList>

// The second device family's service on a loopback port of its own, over TLS with the shared test
// CA: form posts to "/story-teller/api" with exactly "opt", "auth" and "info" in that order. Each
// post's info keys and their JSON types are checked against the operation (a mismatch answers
// error 90 and is kept in problem), and so is the auth block's check value once a test hands over
// the phone's device id and verify key (the uid taken as "-1" or any guardian's). Operations 1
// (bind by IMEI) and 2 (the member's devices) are answered from the world:
//
//   {"devices": [{"imei", "nickName", "sex", "birthday", "mobile", "chatId"}, ...],
//    "relations": [{"imei", "memberId", "relationshipName", "relationshipMobile",
//                   "relationshipPicture", "relationshipEnable", "isAdmin"}, ...],
//    "spareImei": "<an IMEI bound to nobody>"}
//
// A bind to a device with an administrator awaits approval (enable 0) and puts an "RX27Auth" push
// for the administrator in the outbox; the first guardian of a device administers it. The world's
// changes through control commands (approve, unbind, transfer, video) queue their pushes there too.
// The anti-addiction sets (opt 12 reads, opt 11 stores one set of nine keys) and the habit
// categories every device starts with (opt 16 lists them; opt 17 adds to and opt 18 deletes from a
// category of type above 0, the latter for the administrator only; opt 19 sends a habit) come from
//
//   {"antiAddiction": {"<imei>": {"id", "enable", "usingStart", "usingEnd", "onceTime", "restTime",
//                                 "addictedPassword", "type"}},
//    "habits": [{"id", "title", "type", "detailList": [{"id", "habitName"}, ...]}, ...]}
//
// Operation 10 pages a device's messages, newest first ("firstResult" to "maxResults", each page
// after the first opening with the previous page's last message again, as a service whose list
// moved meanwhile would), the child's days up to now (DevServerDeviceMessages tells the form); operation 22 answers the day totals of the week ending "queryDate" (and
// whatever else the world dates near it; today's total is the minutes of today's uses so far, and
// no day after today has one), operation 23 the day's records, the same uses every day, those
// that had ended by now:
//
//   {"messages": {"<imei>": {"who", "count", "schoolDay": [{"time", "text"}, ...], "restDay": [...]}},
//    "usage": {"<imei>": [{"daysAgo", "total"}, ...]},
//    "dayRecords": [{"start": "HH:mm:ss", "end", "functionName", "title"}, ...]}
//
// Chats (opt 4) need an approved relation, and for monitoring (chat type 2) the device's monitor
// password, which its administrator sets (opt 7) and which only the administrator's records carry
// ("chatPassword"; a world device may bring one). Call results (opt 31) are kept.
//
// A device's relations are its guardians (type 1, as above) and its contacts: friends (type 2) and
// phone contacts (type 3), relations without a "memberId" whose "id" is their relation id as a
// number (a world contact may bring its own "id"). Operation 3 lists them all to any guardian of
// the device; the administrator approves a waiting guardian (opt 6), removes a guardian (opt 9,
// which a guardian may also do to their own relation) or a contact (opt 27), adds a phone contact
// (opt 25) and hands the role to an approved guardian (opt 15); any guardian changes a phone
// contact (opt 26); opt 8 edits the caller's relation and, for the administrator, the device.
// Approvals, removals and hand-overs queue their pushes in the outbox. Portraits are served by the
// image host set with setImageServer(), which the relations' "imgServer" names.
//
// The plans every device starts with (opt 32 lists them, 33 adds, 34 changes, 35 deletes):
//
//   {"plans": [{"id", "title", "executionTime": "HH:mm", "frequency": "1111100"}, ...]}
//
// Tests script raw reply bodies and HTTP failure statuses per operation.
class DevServerSecondFamily : public QAbstractHttpServer {
    Q_OBJECT
public:
    struct Received {
        QStringList fieldNames; // in the order posted
        int opt = -1;
        QJsonObject auth;
        QByteArray infoText;
        QJsonObject info;
        QString problem; // empty when the post is well formed
        bool crcChecked = false;
    };
    struct Push {
        QString memberId;
        QJsonObject payload; // {"aps": {"alert"}, "key1": "go_custom", "key2": "RX27Auth:<imei>"}
    };

    static constexpr int kErrorBadRequest = 90;

    explicit DevServerSecondFamily(QObject *parent = nullptr);

    bool start(const QHostAddress &address = QHostAddress::LocalHost);
    quint16 port() const { return mPort; }

    // The world section, replacing the current one; demoSection() is the demo world's.
    void serveWorld(const QJsonObject &section);
    static QJsonObject demoSection();
    QString spareImei() const { return mSpareImei; }

    // The check value is verified from now on with these (the demo leaves it unchecked).
    void checkCrc(const QString &deviceId, const QString &verifyKey);

    // The next post of the operation gets this body, or this HTTP status with a plain-text body.
    void scriptRawReply(int opt, const QByteArray &body);
    void scriptHttpStatus(int opt, int status);

    const QList<Received> &received() const { return mReceived; }
    void clearReceived() { mReceived.clear(); }

    // ---- The world's changes, as the control channel makes them; each answers its pushes ----
    // The administrator approves (1) or refuses (2) the member's pending binding.
    QList<Push> approve(const QString &imei, const QString &memberId, int enable);
    QList<Push> unbind(const QString &imei, const QString &memberId);
    QList<Push> transferAdmin(const QString &imei, const QString &toMemberId);
    QList<Push> videoCall(const QString &imei);
    // Pushes queued by binds and not yet taken.
    QList<Push> takeOutbox();

    // Whether opt 17 answers the new habit's "id" (it does unless told otherwise).
    void setAddedHabitAnswersId(bool answersId) { mAddedHabitAnswersId = answersId; }
    // The next post of the operation is refused with error 1.
    void failNext(int opt);
    QJsonObject antiAddictionSetOf(const QString &imei) const { return mAntiAddiction.value(imei); }
    QJsonArray habitCategoriesOf(const QString &imei) const;
    // The habits sent to devices with opt 19, as "<imei> <habitId> <habitName>".
    const QStringList &sentHabits() const { return mSentHabits; }

    // The news host's "rx_instructions.html": how the second family's functions are used.
    static QByteArray instructionsPage();

    // Monitor passwords (opt 7 sets one; opt 4 with chat type 2 must bring it), and the call results
    // reported with opt 31 as "<imei> <type> <resultType>".
    QString chatPasswordOf(const QString &imei) const { return mChatPasswords.value(imei); }
    const QStringList &callResults() const { return mCallResults; }

    // The member's device records as operation 2 lists them.
    QJsonArray devicesOf(const QString &memberId) const;

    // ---- Relations and device editing (opts 3, 6, 8, 9, 15, 25-27) ----
    // The prefix of the portraits' addresses ("imgServer"); empty until set.
    void setImageServer(const QString &prefix) { mImageServer = prefix; }
    // The world's portraits by name, drawn as PNG, for the image host to serve.
    static QList<QPair<QString, QByteArray>> portraits();
    // The device's relations as operation 3 lists them, and its stored record.
    QJsonArray relationsOf(const QString &imei) const;
    QJsonObject deviceOf(const QString &imei) const { return mDevices.value(imei); }
    // Replaces the device's relations with these, in the world file's form (tests).
    void setRelationsOf(const QString &imei, const QJsonArray &relations);

    // ---- Plans ----
    QJsonArray plansOf(const QString &imei) const { return mDevicePlans.value(imei, mPlans); }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Scripted {
        QByteArray body;
        int status = 200;
    };
    QByteArray answer(Received &in);
    QByteArray bind(const QJsonObject &info);
    QJsonObject recordOf(const QJsonObject &relation) const;
    int relationIndex(const QString &imei, const QString &memberId) const;
    QString adminOf(const QString &imei) const;
    static QString infoProblem(int opt, const QJsonObject &info);
    QString crcProblem(const Received &in) const;
    QByteArray saveAntiAddiction(const QJsonObject &info);
    QByteArray addHabit(const QJsonObject &info);
    QByteArray deleteHabit(const QJsonObject &info);
    QByteArray sendHabit(const QJsonObject &info);
    QByteArray messagesPage(const QJsonObject &info) const;
    QByteArray weekUsage(const QJsonObject &info) const;
    QByteArray dayRecords(const QJsonObject &info) const;
    // The day's uses that had ended by now, start and end.
    QList<QPair<QDateTime, QDateTime>> usesOn(const QDate &day, const QDateTime &now) const;
    bool isAdminRelation(const QString &imei, const QString &relationshipId) const;
    QByteArray requestChat(const QJsonObject &info);
    QByteArray setChatPassword(const QJsonObject &info);
    static Push pushFor(const QString &memberId, const QString &key2, const QString &alert);
    // Relations and device editing.
    static QString relationInfoProblem(int opt, const QJsonObject &info);
    QByteArray answerRelations(int opt, const QJsonObject &info);
    QByteArray queryRelations(const QJsonObject &info) const;
    QByteArray approveBinding(const QJsonObject &info);
    QByteArray editInfo(const QJsonObject &info);
    QByteArray deleteRelation(const QJsonObject &info);
    QByteArray transferAdminRole(const QJsonObject &info);
    QByteArray deleteContact(const QJsonObject &info);
    int relationById(const QString &imei, const QString &relationshipId) const;

    // A world relation, a contact keeping its own "id" as its relation id.
    void addWorldRelation(QJsonObject record);

    // ---- Phone contacts and plans ----
    static const QHash<int, QList<QPair<QString, QJsonValue::Type>>> &contactAndPlanShapes();
    // The answer to a contact or plan operation; empty for any other operation.
    QByteArray contactsAndPlans(int opt, const QJsonObject &info);
    bool isAdminMember(const QString &imei, const QString &memberId) const;
    bool isGuardian(const QString &imei, const QString &memberId) const;
    QByteArray addContact(const QJsonObject &info);
    QByteArray modifyContact(const QJsonObject &info);
    QByteArray savePlan(const QJsonObject &info, bool add);
    QByteArray deletePlan(const QJsonObject &info);

    quint16 mPort = 0;
    QHash<QString, QJsonObject> mDevices;
    QList<QJsonObject> mRelations;
    QString mSpareImei;
    QString mDeviceId;
    QString mVerifyKey;
    QHash<int, QQueue<Scripted>> mScripts;
    QList<Received> mReceived;
    QList<Push> mOutbox;
    int mNextRelationId = 5001;
    QHash<QString, QJsonObject> mAntiAddiction;
    QHash<QString, DevServerDeviceMessages> mMessages;
    QJsonObject mUsage;
    QJsonArray mDayRecords;
    QJsonArray mHabits;
    QHash<QString, QJsonArray> mDeviceHabits; // a device's categories once it changed them
    QStringList mSentHabits;
    QHash<QString, QString> mChatPasswords;
    QStringList mCallResults;
    bool mAddedHabitAnswersId = true;
    int mNextHabitId = 9001;
    int mNextSetId = 7001;
    QString mImageServer;
    // ---- Plans ----
    QJsonArray mPlans;
    QHash<QString, QJsonArray> mDevicePlans; // a device's plans once they changed
    qint64 mNextPlanId = 301;
};
