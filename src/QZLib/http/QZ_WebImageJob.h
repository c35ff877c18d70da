#pragma once

#include "QZ_HttpJob.h"
#include "QZ_WebImageLimits.h"

#include <QImage>

// Downloads one picture (GET) within its limits; a reply that is no picture within them is
// malformed. The bytes of a good picture stay readable for the cache.
class QZ_WebImageJob : public QZ_HttpJob {
    Q_OBJECT
public:
    explicit QZ_WebImageJob(const QUrl &url, const QZ_WebImageLimits &limits = {}, QObject *parent = nullptr);

    QImage image() const { return mImage; }
    QByteArray bytes() const { return mBytes; }

protected:
    Status prepareResult(const QByteArray &body) override;

private:
    QZ_WebImageLimits mLimits;
    QImage mImage;
    QByteArray mBytes;
};
