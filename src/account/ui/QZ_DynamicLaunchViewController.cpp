/*
 * Shows a splash picture from a stored record and refreshes that record from the server. The
 * constructor reads the stored url into the label; separately, httpCall_getLaunchVersion() sends a
 * request whose finished handler compares versions before it rewrites record and label. Both paths
 * set mImgUrlStr_, which hasDownloadLaunchImage() checks against the image cache.
 */
#include "QZ_DynamicLaunchViewController.h"

#include "QZ_FirstFrame.h"
#include "QZ_KeyWindow.h"
#include "QZ_LaunchSplashPost.h"
#include "QZ_Preferences.h"
#include "QZ_Reachability.h"
#include "QZ_WebImageLoader.h"
#include "QZ_WebImageView.h"

#include <QLabel>
#include <QPointer>
#include <QResizeEvent>

QZ_DynamicLaunchViewController::QZ_DynamicLaunchViewController(QWidget *parent) : QZ_LaunchImageScreen(parent)
{
    setObjectName(QStringLiteral("QZ_DynamicLaunchViewController"));
    // The answer is for the next launch: asked once a shown window has painted this one's first
    // screen.
    QWidget *window = QZ_KeyWindow::window();
    if (window && window->isVisible())
        QZ_FirstFrame::afterFirstPaint(window, [alive = QPointer(this)] {
            if (alive)
                alive->httpCall_getLaunchVersion();
        });
    else
        httpCall_getLaunchVersion();
    // A widget not yet shown gets its resize event on being shown. That matters here:
    // resizeEvent() uses the label without a null check, and the label is created on the next
    // line.
    resize(QZ_KeyWindow::screenSize());
    mLaunchImgview_ = new QLabel(this);
    mLaunchImgview_->setObjectName(QStringLiteral("mLaunchImgview"));
    mLaunchImgview_->setGeometry(rect());
    const QString url = QZ_Preferences::standard().mapValue(kRecordKey).value(QStringLiteral("url")).toString();
    if (!url.isEmpty()) {
        mImgUrlStr_ = url;
        QZ_WebImageView::setImageWithURL(mLaunchImgview_, url);
    }
}

void QZ_DynamicLaunchViewController::resizeEvent(QResizeEvent *event)
{
    QZ_LaunchImageScreen::resizeEvent(event);
    mLaunchImgview_->setGeometry(rect());
}

bool QZ_DynamicLaunchViewController::hasDownloadLaunchImage() const
{
    return !mImgUrlStr_.isEmpty() && QZ_WebImageLoader::isCached(mImgUrlStr_);
}

void QZ_DynamicLaunchViewController::httpCall_getLaunchVersion()
{
    if (!QZ_Reachability::shared()->isReachable())
        return;
    // Deleting the earlier request also cuts its connection, so one request at a time can answer;
    // deleting null does nothing.
    delete mHttpRequest.data();
    const bool shortScreen = QZ_KeyWindow::screenSize().height() == kShortScreenHeight;
    mHttpRequest = new QZ_LaunchSplashPost(shortScreen ? QStringLiteral("4:3") : QStringLiteral("16:9"), this);
    connect(mHttpRequest, &QZ_HttpJob::finished, this, [this](QZ_HttpJob *job) {
        getLaunchVersion_requestFinished(static_cast<QZ_LaunchSplashPost *>(job));
    });
    mHttpRequest->start();
}

void QZ_DynamicLaunchViewController::getLaunchVersion_requestFinished(QZ_LaunchSplashPost *request)
{
    // The job is still emitting finished here, so it is freed later from the event loop, not on
    // the spot.
    request->deleteLater();
    // A failed, refused or unreadable reply leaves the record as it is.
    if (!request->status().good() || !request->hasSplash())
        return;
    QZ_Preferences &prefs = QZ_Preferences::standard();
    const QString stored = prefs.mapValue(kRecordKey).value(QStringLiteral("version")).toString();
    // Versions are compared as text for equality alone, so a lower one replaces the record too.
    if (request->appVersion() == stored)
        return;
    const QString fileUrl = request->fileUrl();
    // Written even with an empty url: the picture on screen then stays for this run, and the next
    // launch finds no url to show.
    prefs.setValue(kRecordKey, QVariantMap{{QStringLiteral("version"), request->appVersion()},
                                           {QStringLiteral("url"), fileUrl}});
    if (!fileUrl.isEmpty()) {
        QZ_WebImageView::setImageWithURL(mLaunchImgview_, fileUrl);
        mImgUrlStr_ = fileUrl;
    }
}
