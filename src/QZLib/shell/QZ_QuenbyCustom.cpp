#include "QZ_QuenbyCustom.h"

#include "QZ_DeploymentConfig.h"
#include "QZ_Reachability.h"
#include "QZ_SharedInstance.h"
#include "QZ_TransferTimeout.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslConfiguration>

namespace {
// Kept at exit: its network manager must not be destroyed after the application object.
using SharedPartner = QZ_SharedInstance<QZ_QuenbyCustom, QZ_AtExit::Keep>;
} // namespace

QZ_QuenbyCustom *QZ_QuenbyCustom::shareInstance()
{
    return SharedPartner::get([] { return new QZ_QuenbyCustom; });
}

void QZ_QuenbyCustom::destoryInstance()
{
    SharedPartner::destroy();
}

QZ_QuenbyCustom::QZ_QuenbyCustom() : mServiceUrl(defaultServiceUrl()), mNetwork(new QNetworkAccessManager(this))
{
}

QUrl QZ_QuenbyCustom::defaultServiceUrl()
{
    const QZ_DeploymentConfig &deployment = QZ_DeploymentConfig::shared();
    if (deployment.host(QStringLiteral("Q1")).isEmpty())
        return {};
    return QUrl(deployment.url(QStringLiteral("Q1"), QStringLiteral("https"), 0, QStringLiteral("/quenbyS/watch/bind.do")));
}

QJsonObject QZ_QuenbyCustom::bindBody(const QVariantMap &device)
{
    static const QList<QPair<QString, QString>> copied{
        {QStringLiteral("nickname"), QStringLiteral("wearName")}, {QStringLiteral("height"), QStringLiteral("height")},
        {QStringLiteral("weight"), QStringLiteral("weight")},     {QStringLiteral("birth"), QStringLiteral("birthDay")},
        {QStringLiteral("imei"), QStringLiteral("imei")},         {QStringLiteral("watch_phone"), QStringLiteral("mobile")},
        {QStringLiteral("phone"), QStringLiteral("userMobile")},  {QStringLiteral("relation"), QStringLiteral("relationshipName")},
    };
    QJsonObject body;
    for (const auto &[bodyKey, recordKey] : copied) {
        if (device.contains(recordKey))
            body.insert(bodyKey, QJsonValue::fromVariant(device.value(recordKey)));
    }
    if (device.contains(QStringLiteral("gender"))) {
        const QVariant gender = device.value(QStringLiteral("gender"));
        bool numeric = false;
        const int value = gender.toInt(&numeric);
        body.insert(QStringLiteral("gender"), !numeric ? 0 : value == 0 ? 2 : value == 1 ? 1 : 0);
    }
    return body;
}

void QZ_QuenbyCustom::postNewBindToQuenby(const QVariantMap &device)
{
    if (!QZ_Reachability::shared()->isReachable())
        return;
    mNewBindDevice_ = device;
    mUploadTime_ = 0;
    ++mBinding;
    post();
}

void QZ_QuenbyCustom::post()
{
    if (mServiceUrl.scheme() != QLatin1String("https") || mServiceUrl.host().isEmpty()) {
        qWarning("partner binding not posted: no https address for the partner service");
        return;
    }
    QNetworkRequest request(mServiceUrl);
    request.setRawHeader("Content-Type", "application/json; encoding=utf-8");
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!mExtraCas.isEmpty())
        tls.addCaCertificates(mExtraCas);
    request.setSslConfiguration(tls);
    QNetworkReply *reply =
        mNetwork->post(request, QJsonDocument(bindBody(mNewBindDevice_)).toJson(QJsonDocument::Compact));
    QZ_TransferTimeout::watch(reply, kTimeoutMsecs);
    const quint64 binding = mBinding;
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, binding] { postNewBindToQuenby_requestFinished(reply, binding); });
}

void QZ_QuenbyCustom::postNewBindToQuenby_requestFinished(QNetworkReply *reply, quint64 binding)
{
    reply->deleteLater();
    // A reply for an earlier binding neither resets nor spends the current one's retries.
    if (binding != mBinding)
        return;
    bool success = false;
    if (reply->error() == QNetworkReply::NoError) {
        const QJsonValue errnoValue = QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("errno"));
        success = errnoValue.isDouble() && errnoValue.toInt() == 0;
    } else {
        qWarning().noquote() << "partner binding post failed:" << reply->errorString();
    }
    emit postFinished(success);
    if (success)
        mUploadTime_ = 0;
    else
        postDeviceInfoAgain();
}

void QZ_QuenbyCustom::postDeviceInfoAgain()
{
    const int reposts = mUploadTime_;
    mUploadTime_ = reposts + 1;
    if (reposts < kMaxReposts && !mNewBindDevice_.isEmpty())
        post();
}
