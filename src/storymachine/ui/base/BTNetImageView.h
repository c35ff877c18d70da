#pragma once

#include "BTImageView.h"
#include "BTTingImageRequest.h"

#include <QPointer>
#include <QRect>

#include <optional>

class BTNetImageView;
#include "QZ_BaseViewController.h"

// Each step of a net picture view, all optional.
class BTNetImageViewDelegate {
public:
    virtual ~BTNetImageViewDelegate() = default;
    virtual void netImageViewDidStartLoad(BTNetImageView *view) { Q_UNUSED(view) }
    virtual void netImageViewWillSendARequest(BTNetImageView *view, BTTingImageRequest *request)
    {
        Q_UNUSED(view) Q_UNUSED(request)
    }
    virtual void netImageViewFinishShowImage(BTNetImageView *view, const QImage &image) { Q_UNUSED(view) Q_UNUSED(image) }
    virtual void netImageViewDidLoadImage(BTNetImageView *view, const QImage &image) { Q_UNUSED(view) Q_UNUSED(image) }
    // No error: the request was cancelled.
    virtual void netImageViewDidFailLoadWithError(BTNetImageView *view, const std::optional<BTImageError> &error)
    {
        Q_UNUSED(view) Q_UNUSED(error)
    }
};

// A small white spinner for a picture that is on its way.
class BTActivityIndicatorView : public QWidget {
    Q_OBJECT
public:
    explicit BTActivityIndicatorView(QWidget *parent = nullptr);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    class QVariantAnimation *mTurn = nullptr;
    int mStep = 0;
};

// Size: one view because loading, fading, blurring, the indicator and the delegate calls all follow the one
// request for the one address; each option is a flag and a few lines.
// A picture by its web address: the default picture until the real one is there, the loader's
// cache first, else one request; a newly loaded picture fades in over half a second (not when it
// came from the cache, nor outside a view tree). It can blur what it shows, load only when tapped,
// spin an indicator while loading, and tell a delegate each step. "bundle://" and "documents://"
// addresses are read from the cache alone.
class BTNetImageView : public BTImageView, public BTTingImageRequestDelegate {
    Q_OBJECT
public:
    static constexpr int kFadeMsecs = 500;
    static inline const QRect kBlurRegion{0, 0, 1160, 760};

    explicit BTNetImageView(const QRect &frame = {}, QWidget *parent = nullptr);
    ~BTNetImageView() override;

    QString urlPath() const { return mUrlPath; }
    void setUrlPath(const QString &url);
    QImage defaultImage() const { return mDefaultImage; }
    void setDefaultImage(const QImage &image);
    void reload();
    bool sendRequest();
    void stopLoading();
    void unsetImage();
    bool isLoading() const { return mRequest != nullptr; }
    // A picture is shown and it is not the default one.
    bool isLoaded() const;

    BTNetImageViewDelegate *delegate() const { return mDelegate; }
    void setDelegate(BTNetImageViewDelegate *delegate) { mDelegate = delegate; }
    bool sendRequestOnClick() const { return mSendRequestOnClick; }
    void setSendRequestOnClick(bool onClick);
    bool autoDisplayActivityIndicator() const { return mAutoDisplayActivityIndicator; }
    void setAutoDisplayActivityIndicator(bool display);
    BTActivityIndicatorView *activityIndicatorView();
    QString suffix() const { return mSuffix; }
    void setSuffix(const QString &suffix) { mSuffix = suffix; }
    bool needAnimation() const { return mNeedAnimation; }
    void setNeedAnimation(bool animate) { mNeedAnimation = animate; }
    bool blur() const { return mBlur; }
    void setBlur(bool blur) { mBlur = blur; }
    bool isFinish() const { return mIsFinish; }
    QRect defaultFrame() const { return mDefaultFrame; }
    BTTingImageRequest *request() const { return mRequest; }

    // The screen the view is shown on: the one it was given, else the first screen up its parents.
    QZ_BaseViewController *viewController() const;
    void setViewController(QZ_BaseViewController *screen) { mViewController = screen; }
    // A screen's appearance and disappearance: reload or stop when it is this view's screen.
    void viewAppear(QZ_BaseViewController *screen);
    void viewDisappear(QZ_BaseViewController *screen);

    // The overlay of the running fade, or nullptr.
    QLabel *fadeOverlay() const { return mFadeOverlay; }

    // BTTingImageRequestDelegate
    void requestDidStartLoad(BTTingImageRequest *request) override;
    void requestDidFinishLoad(BTTingImageRequest *request) override;
    void requestDidFailLoadWithError(BTTingImageRequest *request, const BTImageError &error) override;
    void requestDidCancelLoad(BTTingImageRequest *request) override;

protected:
    virtual void imageViewDidStartLoad();
    virtual void imageViewDidLoadImage(const QImage &image);
    virtual void imageViewDidFailLoadWithError(const std::optional<BTImageError> &error);
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void failed(BTTingImageRequest *request, const std::optional<BTImageError> &error);
    void releaseRequest();
    void showDefaultIfEmpty();
    void fadeIn(const QImage &image);

    QPointer<BTTingImageRequest> mRequest;
    QString mUrlPath;
    QImage mDefaultImage;
    BTNetImageViewDelegate *mDelegate = nullptr;
    QPointer<BTActivityIndicatorView> mActivityIndicatorView;
    QPointer<QZ_BaseViewController> mViewController;
    QPointer<QLabel> mFadeOverlay;
    QRect mDefaultFrame;
    QString mSuffix;
    bool mAutoDisplayActivityIndicator = false;
    bool mSendRequestOnClick = false;
    bool mNeedReloadForHighlight = false;
    bool mNeedAnimation = true;
    bool mIsFinish = false;
    bool mBlur = false;
    bool mPressed = false;
};
