#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <optional>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponse;

// The operator's pictures on the web server: the TMS service's launch splash ("/drovel-tms/splash",
// a form post of mobileType and imageRatio answered {ret, data {appVersion, fileUrl}}) and the
// news service's ad list ("/news/api/adList", the account interface's opt 10 with an empty info
// record, its check value verified, answered {ret, msg, key, result [{imgUrl, title, link}]}),
// and the pictures they name, drawn here. Replies can be scripted; posts and picture fetches are
// recorded.
class DevServerOperatorPictures {
public:
    static constexpr char kSplashPath[] = "/drovel-tms/splash";
    static constexpr char kAdListPath[] = "/news/api/adList";
    static constexpr char kSplashVersion[] = "20261201";

    struct Post {
        QString path;
        QList<QPair<QString, QString>> fields; // in the order posted
        bool crcValid = false;                 // ad list only
        QString field(const QString &name) const;
    };

    explicit DevServerOperatorPictures(QString verifyKey);

    // The server's own address ("https://127.0.0.1:<port>"), which the pictures' addresses carry.
    void setBaseUrl(const QString &base) { mBase = base; }
    // The news server's words (the ad list, the pictures); the splash is the TMS server's.
    void registerRoutes(QHttpServer &server);
    // The TMS server's word: the splash post's answer, nothing for another request.
    std::optional<QHttpServerResponse> tmsAnswer(const QHttpServerRequest &request);

    // The address of a picture this service serves: "splash-16x9.png", "splash-4x3.png",
    // "ad-1.png" .. "ad-3.png", or "broken.png" (bytes that are no picture).
    QString pictureUrl(const QString &name) const;

    // The next replies of a path, in order; afterwards the default answers.
    void scriptReply(const QString &path, const QJsonObject &reply);
    void scriptRawReply(const QString &path, const QByteArray &body);

    const QList<Post> &posts() const { return mPosts; }
    // The pictures fetched, by name, in order.
    const QStringList &pictureFetches() const { return mPictureFetches; }
    void clearRecords();

private:
    QHttpServerResponse splash(const QHttpServerRequest &request);
    QHttpServerResponse adList(const QHttpServerRequest &request);
    QHttpServerResponse picture(const QString &name);
    bool takeScripted(const QString &path, QByteArray *body);

    QString mVerifyKey;
    QString mBase;
    QHash<QString, QByteArray> mPictures;
    QHash<QString, QQueue<QByteArray>> mScripts;
    QList<Post> mPosts;
    QStringList mPictureFetches;
};
