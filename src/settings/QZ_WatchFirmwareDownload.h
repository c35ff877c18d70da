#pragma once

#include "QZ_HttpJob.h"

#include <QFile>

// Downloads a firmware image into its temporary file, resuming after the bytes a cut download
// left there (a "Range" request; a server that ignores it sends the whole image again). The body
// streams into the file, uncompressed, and is refused beyond the image size cap. complete() tells
// whether the file holds the whole image of the length the server announced.
class QZ_WatchFirmwareDownload : public QZ_HttpJob {
    Q_OBJECT
public:
    QZ_WatchFirmwareDownload(const QUrl &url, const QString &temporaryPath, QObject *parent = nullptr);

    QString temporaryPath() const { return mFile.fileName(); }
    qint64 resumedFrom() const { return mResumedFrom; }
    bool complete() const { return mTotal > 0 && mFile.size() == mTotal; }

protected:
    Status streamArrived(QNetworkReply *reply) override;
    Status prepareResult(const QByteArray &body) override;

private:
    Status begin(QNetworkReply *reply);

    QFile mFile;
    qint64 mResumedFrom = 0;
    qint64 mTotal = -1; // the whole image's announced length; -1 until known
    bool mBegun = false;
};
