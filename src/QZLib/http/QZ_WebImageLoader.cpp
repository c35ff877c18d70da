/*
 * Answers picture requests by address from the cache or through an HTTP job. The answer goes
 * through one guarded callback, queued when the result is known at once and called from the job's
 * finished signal otherwise. New jobs pass through enqueue, which starts them or parks them in a
 * process-wide waiting list until the queue resumes.
 */
#include "QZ_WebImageLoader.h"

#include "QZ_WebImageCache.h"
#include "QZ_WebImageJob.h"

#include <QList>
#include <QPointer>
#include <QUrl>

#include <utility>

namespace {
bool gSuspended = false;
// Jobs of contexts that went are dropped with them.
QList<QPointer<QZ_HttpJob>> &waiting()
{
    static QList<QPointer<QZ_HttpJob>> jobs;
    return jobs;
}
} // namespace

void QZ_WebImageLoader::setQueueSuspended(bool suspended)
{
    if (gSuspended == suspended)
        return;
    gSuspended = suspended;
    if (suspended)
        return;
    // The list is emptied before a job starts, so a start that leads back to enqueue cannot change
    // the list being walked.
    const QList<QPointer<QZ_HttpJob>> jobs = std::exchange(waiting(), {});
    for (const QPointer<QZ_HttpJob> &job : jobs)
        if (job)
            job->start();
}

bool QZ_WebImageLoader::isQueueSuspended()
{
    return gSuspended;
}

int QZ_WebImageLoader::waitingDownloads()
{
    int count = 0;
    // With three parked jobs and one context deleted since, this counts two.
    for (const QPointer<QZ_HttpJob> &job : std::as_const(waiting()))
        count += job ? 1 : 0;
    return count;
}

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
        // Queued even for a refused address, so the caller never gets its answer before loadImage
        // returns.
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
    // The cache is captured by value, since the caller's reference may be gone when the reply
    // arrives.
    QObject::connect(job, &QZ_HttpJob::finished, job, [job, url, cache, answer] {
        QImage image;
        if (job->status().good()) {
            cache.store(url, job->bytes());
            image = job->image();
        }
        // deleteLater, as the job is still emitting its signal here.
        job->deleteLater();
        answer(image);
    });
    enqueue(job);
}

void QZ_WebImageLoader::enqueue(QZ_HttpJob *job)
{
    if (gSuspended)
        waiting().append(job);
    else
        job->start();
}
