#pragma once

#include <QJsonObject>
#include <QObject>
#include <QUrl>
#include <QVariantMap>

class QZ_PartnerBindPost;

// The partner hook: every newly bound watch is posted as JSON to the partner's binding service,
// over HTTPS with the application's TLS set-up. A failed post is repeated twice; each binding
// has its own count, so one watch's failures never cost the next watch its retries.
class QZ_QuenbyCustom : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxReposts = 2;

    static QZ_QuenbyCustom *shareInstance();
    static void destoryInstance();

    // https://<partner host>/quenbyS/watch/bind.do; the host is the deployment's "Q1" role.
    static QUrl defaultServiceUrl();
    // Only an https address is used.
    void setServiceUrl(const QUrl &url) { mServiceUrl = url; }

    // The JSON body for a device record.
    static QJsonObject bindBody(const QVariantMap &device);

    void postNewBindToQuenby(const QVariantMap &device);
    void postDeviceInfoAgain();
    int mUploadTime() const { return mUploadTime_; }
    QVariantMap mNewBindDevice() const { return mNewBindDevice_; }

signals:
    // One post ended; success means "errno" 0.
    void postFinished(bool success);

private:
    QZ_QuenbyCustom();
    void post();
    void postNewBindToQuenby_requestFinished(const QZ_PartnerBindPost &post, quint64 binding);

    int mUploadTime_ = 0;
    QVariantMap mNewBindDevice_;
    quint64 mBinding = 0; // which binding a reply belongs to
    QUrl mServiceUrl;
};
