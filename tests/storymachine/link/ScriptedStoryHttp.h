/*
 * A test fills replyBody and replyHeaders, sends its requests to url() and then inspects sent. The
 * script is read again for each request, so it may change between requests, but it does not depend
 * on path or method.
 */
#pragma once

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpSocket>

// A plain HTTP server on 127.0.0.1 that answers every request with the scripted reply and keeps
// what it was sent: the story channel's other end, with headers of the test's choosing.
class ScriptedStoryHttp : public QAbstractHttpServer {
public:
    struct Sent {
        QByteArray method;
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;

        // Gives the first match, ignoring case. A missing header and one with an empty value both
        // come back empty; has() tells them apart.
        QByteArray header(const QByteArray &name) const
        {
            for (const auto &[key, value] : headers)
                if (key.compare(name, Qt::CaseInsensitive) == 0)
                    return value;
            return {};
        }
        bool has(const QByteArray &name) const
        {
            return std::any_of(headers.cbegin(), headers.cend(),
                               [&](const auto &h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
        }
    };

    QByteArray replyBody;
    QList<std::pair<QByteArray, QByteArray>> replyHeaders;
    QList<Sent> sent;

    // Port 0 lets the system pick a free port, and listen returns the one chosen for url() to use.
    ScriptedStoryHttp() { mPort = listen(QHostAddress::LocalHost, 0); }
    QUrl url(const QString &path = QStringLiteral("/")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(mPort).arg(path));
    }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        Sent in;
        // Everything that is not a POST is recorded as "GET".
        in.method = request.method() == QHttpServerRequest::Method::Post ? "POST" : "GET";
        for (const auto &[name, value] : request.headers())
            in.headers.append({name, value});
        in.body = request.body();
        sent.append(in);
        QHttpServerResponder responder = makeResponder(request, socket);
        responder.writeStatusLine(QHttpServerResponder::StatusCode::Ok);
        for (const auto &[name, value] : replyHeaders)
            responder.writeHeader(name, value);
        // Computed from the body, so replyHeaders should not carry a Content-Length of its own; it
        // would be written as a second header.
        responder.writeHeader("Content-Length", QByteArray::number(replyBody.size()));
        responder.writeBody(replyBody);
        return true;
    }
    // handleRequest returns true on every path, so there is nothing left to do here.
    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override {}

private:
    quint16 mPort = 0;
};
