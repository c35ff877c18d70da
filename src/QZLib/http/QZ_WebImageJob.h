#pragma once

#include "QZ_HttpJob.h"

#include <QImage>

// Downloads one picture (GET) under a byte cap and decodes it under the allocation limit; a reply
// that is no picture is malformed. The bytes of a good picture stay readable for the cache.
class QZ_WebImageJob : public QZ_HttpJob {
    Q_OBJECT
public:
    static constexpr qint64 kMaxPictureBytes = 8 * 1024 * 1024;

    explicit QZ_WebImageJob(const QUrl &url, QObject *parent = nullptr);

    QImage image() const { return mImage; }
    QByteArray bytes() const { return mBytes; }

protected:
    Status prepareResult(const QByteArray &body) override;

private:
    QImage mImage;
    QByteArray mBytes;
};
