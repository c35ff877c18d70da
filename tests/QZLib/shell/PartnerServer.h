#pragma once

#include <QAbstractHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QTcpSocket>

// The partner's binding service over TLS: answers every post with the next scripted "errno".
class PartnerServer : public QAbstractHttpServer {
public:
    QList<QJsonObject> bodies;
    QList<int> errnos; // 1 once they run out

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        bodies << QJsonDocument::fromJson(request.body()).object();
        const int code = errnos.isEmpty() ? 1 : errnos.takeFirst();
        makeResponder(request, socket).write(QJsonDocument(QJsonObject{{"errno", code}}), QHttpServerResponder::StatusCode::Ok);
        return true;
    }
    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override {}
};
