#pragma once

#include "QZ_LaunchImageScreen.h"
#include "QZ_LaunchSplashPost.h"

#include <QPointer>
#include <QString>

class QLabel;

// The launch picture the operator changes on the server. Made at every launch: it shows the
// picture an earlier launch learned (when it is on disk), and asks the TMS service for the
// current one, which it remembers ("qzDynamicLaunch": {version, url}) and downloads into the
// web-image cache for the next launch.
class QZ_DynamicLaunchViewController : public QZ_LaunchImageScreen {
    Q_OBJECT
public:
    static inline const QString kRecordKey = QStringLiteral("qzDynamicLaunch");
    static constexpr int kShortScreenHeight = 480;

    explicit QZ_DynamicLaunchViewController(QWidget *parent = nullptr);

    bool hasDownloadLaunchImage() const override;

    QLabel *mLaunchImgview() const { return mLaunchImgview_; }
    QString mImgUrlStr() const { return mImgUrlStr_; }
    QZ_LaunchSplashPost *httpRequest() const { return mHttpRequest; }

    void httpCall_getLaunchVersion();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void getLaunchVersion_requestFinished(QZ_LaunchSplashPost *request);

    QLabel *mLaunchImgview_ = nullptr;
    QString mImgUrlStr_;
    QPointer<QZ_LaunchSplashPost> mHttpRequest;
};
