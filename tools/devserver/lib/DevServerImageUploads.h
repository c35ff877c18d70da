#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QQueue>
#include <QString>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponse;

// The image service on the web server: "/drovel-resource/file/upImages" takes a multipart form
// with one file part, keeps the file under a new name and answers
// {"code": "success", "data": [{"master": "<name>"}]}; the kept pictures are served under
// imageServer() + name. Answers can be scripted (another code with its "desc", or any body);
// every upload is recorded.
class DevServerImageUploads {
public:
    static constexpr char kUploadPath[] = "/drovel-resource/file/upImages";
    static constexpr char kImagesPath[] = "/drovel-resource/images/";
    // A photo the demo world's contacts name, there from the start.
    static constexpr char kDemoPhoto[] = "contact-photo-1.png";

    struct Upload {
        QList<QPair<QString, QString>> fields; // the plain fields, in order
        QString fileField;
        QString fileName;
        QString fileType;
        QByteArray file;
    };

    DevServerImageUploads();

    void registerRoutes(QHttpServer &server);
    // The server's own address ("https://127.0.0.1:<port>").
    void setBaseUrl(const QString &base) { mBase = base; }
    // The prefix of a kept picture's address.
    QString imageServer() const { return mBase + QLatin1String(kImagesPath); }

    void scriptReply(const QByteArray &body) { mScripts.enqueue(body); }
    QList<Upload> uploads() const { return mUploads; }
    QByteArray picture(const QString &name) const { return mPictures.value(name); }
    // A picture served from the start under imageServer() + name.
    void addPicture(const QString &name, const QByteArray &bytes) { mPictures.insert(name, bytes); }
    // Forgets the uploads and scripts; new names count from 1 again.
    void clearRecords();

    // The parts of a multipart form body; false when it is not one.
    static bool parseForm(const QByteArray &contentType, const QByteArray &body, Upload *upload);

private:
    QHttpServerResponse upload(const QHttpServerRequest &request);
    QHttpServerResponse servePicture(const QString &name) const;

    QString mBase;
    QQueue<QByteArray> mScripts;
    QList<Upload> mUploads;
    QHash<QString, QByteArray> mPictures;
    int mNextName = 1;
};
