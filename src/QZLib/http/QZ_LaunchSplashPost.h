#pragma once

#include "QZ_HttpJob.h"

#include <QString>

// Asks the TMS service for the current launch picture: a form post of "mobileType" and
// "imageRatio" to "/splash". A reply must be a JSON object with an integer "ret"; another "ret"
// than 0 is a service error, and a "ret" 0 without a "data" record carries no splash.
class QZ_LaunchSplashPost : public QZ_HttpJob {
    Q_OBJECT
public:
    explicit QZ_LaunchSplashPost(const QString &imageRatio, QObject *parent = nullptr);

    bool hasSplash() const { return mHasSplash; }
    QString appVersion() const { return mAppVersion; } // "" when the reply names none
    QString fileUrl() const { return mFileUrl; }       // "" when the reply names none

protected:
    Status prepareResult(const QByteArray &body) override;

private:
    bool mHasSplash = false;
    QString mAppVersion;
    QString mFileUrl;
};
