#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QQueue>
#include <QString>

class QHttpServer;
class QHttpServerRequest;

// The picture upload service on the web server: a multipart post to
// "/drovel-resource/file/upImages" is answered {"code": "success", "data": [{"master": <path>,
// "thumb": <path>}]} and the file is kept, to be fetched back at that path. Every post is recorded
// part by part; tests script the next reply body.
class DevServerPortraitUploads {
public:
    struct Part {
        QString name;
        QString fileName;    // empty for a plain field
        QByteArray contentType;
        QByteArray body;
    };
    struct Received {
        QByteArray contentType;
        QList<Part> parts;
        const Part *part(const QString &name) const;
    };

    void registerRoutes(QHttpServer &server);
    void scriptReply(const QByteArray &body) { mScripted.enqueue(body); }

    const QList<Received> &received() const { return mReceived; }
    void clearReceived() { mReceived.clear(); }
    QByteArray stored(const QString &path) const { return mStored.value(path); }

    // The parts of a multipart body; empty when the content type names no boundary.
    static QList<Part> parse(const QByteArray &contentType, const QByteArray &body);

private:
    QByteArray answer(const QHttpServerRequest &request);

    QList<Received> mReceived;
    QQueue<QByteArray> mScripted;
    QHash<QString, QByteArray> mStored;
};
