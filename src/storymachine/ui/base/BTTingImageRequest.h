#pragma once

#include "BTURLImageResponse.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class BTTingImageRequest;
class QZ_HttpJob;

// Told of a picture request's steps, on the main thread, never inside send() for its end.
class BTTingImageRequestDelegate {
public:
    virtual ~BTTingImageRequestDelegate() = default;
    virtual void requestDidStartLoad(BTTingImageRequest *request) { Q_UNUSED(request) }
    virtual void requestDidFinishLoad(BTTingImageRequest *request) { Q_UNUSED(request) }
    virtual void requestDidFailLoadWithError(BTTingImageRequest *request, const BTImageError &error)
    {
        Q_UNUSED(request) Q_UNUSED(error)
    }
    virtual void requestDidCancelLoad(BTTingImageRequest *request) { Q_UNUSED(request) }
};

// One picture by its address through the web-image loader: answered from the loader's cache when
// the policy allows and it holds the picture, else downloaded over http(s) through the loader's
// queue (which waits while a list is dragged). Its response object makes the picture.
class BTTingImageRequest : public QObject {
    Q_OBJECT
public:
    // The policies: 3 lets the request be answered from the cache's memory or disk.
    static constexpr int kCachePolicyNone = 0;
    static constexpr int kCachePolicyMemoryAndDisk = 3;

    BTTingImageRequest(const QString &url, BTTingImageRequestDelegate *delegate, QObject *parent = nullptr);
    ~BTTingImageRequest() override;

    // Starts the request: NO when it cannot go (already sent, or an address that is neither
    // cached nor http(s)); the start is reported before it returns.
    bool send();
    // Stops it; the delegate hears of the cancel at once and of nothing after.
    void cancel();
    bool isLoading() const { return mLoading; }

    QString urlPath() const { return mUrl; }
    bool respondedFromCache() const { return mFromCache; }
    int cachePolicy() const { return mCachePolicy; }
    void setCachePolicy(int policy) { mCachePolicy = policy; }
    BTURLImageResponse *response() const { return mResponse.get(); }
    void setResponse(std::unique_ptr<BTURLImageResponse> response) { mResponse = std::move(response); }
    QString suffix() const { return mSuffix; }
    void setSuffix(const QString &suffix) { mSuffix = suffix; }
    qint32 picVersion() const { return mPicVersion; }
    void setPicVersion(qint32 version) { mPicVersion = version; }
    void setDelegate(BTTingImageRequestDelegate *delegate) { mDelegate = delegate; }

private:
    void received(const QVariant &data);
    void failed(const BTImageError &error);

    QString mUrl;
    BTTingImageRequestDelegate *mDelegate = nullptr;
    std::unique_ptr<BTURLImageResponse> mResponse;
    QPointer<QZ_HttpJob> mJob;
    QString mSuffix;
    qint32 mPicVersion = 0;
    int mCachePolicy = kCachePolicyNone;
    bool mSent = false;
    bool mLoading = false;
    bool mFromCache = false;
};
