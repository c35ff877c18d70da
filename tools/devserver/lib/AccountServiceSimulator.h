#pragma once

#include "DevServerAccountFlows.h"
#include "DevServerMemberProfiles.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QTcpSocket>
#include <memory>

// The account service on 127.0.0.1 over TLS, with the shared test CA's server certificate: checks each post's check value
// with its own verify key, answers scripted replies per operation and remembers what it received.
// A post whose check value does not verify gets "ret" -107 with the service's current key, as the
// real service renews a client's stale key. Plain posts (no "opt") carry no check value. Once it
// serves a world, registration, password reset and the guardians' profiles are answered from that
// world (DevServerAccountFlows, DevServerMemberProfiles) unless a reply is scripted.
class AccountServiceSimulator : public QAbstractHttpServer {
    Q_OBJECT
public:
    struct Received {
        QString path;
        QList<QPair<QString, QString>> fields; // in the order posted
        QJsonObject auth;
        QByteArray infoText;
        bool crcValid = false;

        QString field(const QString &name) const;
        int opt() const; // -1 when the post has no "opt"
    };

    explicit AccountServiceSimulator(QObject *parent = nullptr);
    ~AccountServiceSimulator() override;

    bool start(const QHostAddress &address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 port() const { return mPort; }
    // "https://127.0.0.1:<port>"
    QString baseUrl() const;

    void setVerifyKey(const QString &key) { mVerifyKey = key; }
    QString verifyKey() const { return mVerifyKey; }

    // Registration and password reset answered from the world (which must outlive the service).
    void serveWorld(DevServerWorld &world);
    // Those flows, for the codes they "sent"; nothing before serveWorld().
    DevServerAccountFlows *flows() const { return mFlows.get(); }
    // The guardians' profiles and number changes of that world; nothing before serveWorld().
    DevServerMemberProfiles *profiles() const { return mProfiles.get(); }

    // Replies for the next posts of an operation, in order; afterwards the world's answer or
    // {"ret":0,"msg":""}. Plain posts carry no operation number: their replies are scripted under
    // opt -1, or under their path ("/img_code") for that path alone, which is asked first.
    void scriptReply(int opt, const QJsonObject &reply);
    void scriptRawReply(int opt, const QByteArray &body);
    void scriptReply(const QString &path, const QJsonObject &reply);
    void scriptRawReply(const QString &path, const QByteArray &body, const QByteArray &contentType = "application/json");
    // From now on every post of the operation gets its connection closed without an answer (the
    // HTTP client re-sends a post once on a closed connection, so a single drop would be hidden).
    void dropConnections(int opt);
    // The next post of the operation is never answered (its connection stays open).
    void scriptStall(int opt);

    const QList<Received> &received() const { return mReceived; }
    void clearReceived() { mReceived.clear(); }

    // The check value the service expects for a post (the client's formula, written independently).
    static QString expectedCrc(const QJsonObject &auth, const QByteArray &infoText, const QString &verifyKey);
    // The formula itself, also the second family's service's: the MD5 in hex of the time stamp, the
    // device id, the uid, the verify key's own MD5 in hex and the info record's text.
    static QString signedCrc(const QString &stamp, const QString &deviceId, const QString &uid, const QString &verifyKey,
                             const QByteArray &infoText);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    enum class Action { Reply, Drop, Stall };
    struct Scripted {
        Action action = Action::Reply;
        QByteArray body;
        QByteArray contentType = "application/json";
    };
    QQueue<Scripted> *scriptFor(const Received &in);
    // The client's session, from its cookie; empty for a client that has none yet.
    static QByteArray sessionOf(const QHttpServerRequest &request);
    static inline const QByteArray kSessionCookie = QByteArrayLiteral("qzsid");
    static QList<QPair<QString, QString>> parseForm(const QByteArray &body);

    QString mVerifyKey;
    quint16 mPort = 0;
    QHash<int, QQueue<Scripted>> mScripts;
    QHash<QString, QQueue<Scripted>> mPathScripts;
    std::unique_ptr<DevServerAccountFlows> mFlows;
    std::unique_ptr<DevServerMemberProfiles> mProfiles;
    QList<Received> mReceived;
    QList<QPointer<QTcpSocket>> mStalled;
};
