#pragma once

#include "QZ_ImCloud.h"

#include <QList>
#include <QObject>
#include <memory>

// The IM cloud through the IM library (qz_imcloud beside qzwatch), loaded at the first login so
// that start-up never pays for its WebSocket and media stacks. Until then, and without the
// library, nobody is logged in and no call can be placed.
class QZ_OnDemandImCloud : public QZ_ImCloud {
public:
    QZ_OnDemandImCloud();
    ~QZ_OnDemandImCloud() override;

    void start(const QZ_ImCloudOptions &options) override;
    void addDelegate(QZ_ImCloudDelegate *delegate) override;
    void removeDelegate(QZ_ImCloudDelegate *delegate) override;
    bool isLoggedIn() const override;
    QString currentUserName() const override;
    void login(const QString &userName, const QString &password, Completion done) override;
    void setAutoLogin(bool autoLogin) override;
    void migrateData() override;
    void fetchPushOptions() override;
    void logout() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    QZ_ImCall placeCall(const QString &userName, bool video, bool receiveOnly) override;
    int callStatus(const QString &callId) const override;
    void endCall(const QString &callId, int reason) override;
    void answerCall(const QString &callId, Completion done) override;
    void pauseVoiceAndVideo(const QString &callId) override;
    void resumeVoiceAndVideo(const QString &callId) override;
    void setMuted(const QString &callId, bool muted) override;
    void switchCamera(const QString &callId, bool back) override;
    void setCamera(QZ_CameraCapture *camera) override;

    static bool isLibraryLoaded();

private:
    QZ_ImCloud *load();

    std::unique_ptr<QZ_ImCloud> mCloud;
    QZ_ImCloudOptions mOptions;
    bool mStarted = false;
    QZ_CameraCapture *mCamera = nullptr;
    QObject mQuitContext; // the quit's connection ends with this cloud
    QList<QZ_ImCloudDelegate *> mDelegates;
};
