#pragma once

#include <QByteArray>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <optional>

class QHttpServer;
class QHttpServerResponse;

// The voice wishes on the web server: GET /wishes/<id>.amr answers a real AMR file (a short tone)
// for any whole-number id. A test scripts the next answers (a 404, a body that is no AMR file)
// and reads which files were asked for.
//
//   services.wishVoices().scriptNext(404);
//   services.wishVoices().scriptNext(200, "<html>moved</html>");
class DevServerWishVoices {
public:
    static constexpr char kPathPrefix[] = "wishes/";

    void registerRoutes(QHttpServer &server);
    void scriptNext(int status, const QByteArray &body = {});
    QStringList fetched() const { return mFetched; }
    void clearFetched() { mFetched.clear(); }

private:
    struct Scripted {
        int status;
        QByteArray body;
    };
    QHttpServerResponse answer(const QString &name);

    QQueue<Scripted> mScripted;
    QStringList mFetched;
};
