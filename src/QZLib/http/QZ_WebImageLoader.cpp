#include "QZ_WebImageLoader.h"

#include "QZ_WebImageCache.h"
#include "QZ_WebImageJob.h"

#include <QPointer>
#include <QUrl>

bool QZ_WebImageLoader::isLoadable(const QString &url)
{
    const QUrl address(url, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    return address.isValid() && !address.host().isEmpty()
           && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

bool QZ_WebImageLoader::isCached(const QString &url)
{
    return isLoadable(url) && QZ_WebImageCache::shared().contains(url);
}

void QZ_WebImageLoader::loadImage(const QString &url, QObject *context, Done done)
{
    loadImage(url, QZ_WebImageCache::shared(), context, std::move(done));
}

void QZ_WebImageLoader::loadImage(const QString &url, const QZ_WebImageCache &cache, QObject *context, Done done)
{
    QPointer<QObject> guard(context);
    auto answer = [guard, done = std::move(done)](const QImage &image) {
        if (guard)
            done(image);
    };
    if (!isLoadable(url)) {
        QMetaObject::invokeMethod(context, [answer] { answer({}); }, Qt::QueuedConnection);
        return;
    }
    const QImage cached = cache.image(url);
    if (!cached.isNull()) {
        QMetaObject::invokeMethod(context, [answer, cached] { answer(cached); },
                                  Qt::QueuedConnection);
        return;
    }
    // The job dies with the context, so a screen that goes takes its downloads with it.
    auto *job = new QZ_WebImageJob(QUrl(url, QUrl::StrictMode), cache.limits(), context);
    QObject::connect(job, &QZ_HttpJob::finished, job, [job, url, cache, answer] {
        QImage image;
        if (job->status().good()) {
            cache.store(url, job->bytes());
            image = job->image();
        }
        job->deleteLater();
        answer(image);
    });
    job->start();
}
