/*
 * Turns a device record into a JSON body and posts it, with a new QZ_PartnerBindPost for each
 * attempt. A new binding stores its record, resets the repost count and takes a new number before
 * the first post starts. Each post sends the record stored at that moment, and its reply either
 * clears the count or asks for another attempt. The binding number ties a reply to the record and
 * count it belongs to.
 */
#include "QZ_QuenbyCustom.h"

#include "QZ_DeploymentConfig.h"
#include "QZ_JsonNumber.h"
#include "QZ_PartnerBindPost.h"
#include "QZ_Reachability.h"
#include "QZ_SharedInstance.h"

namespace {
// Kept at exit: a post in flight must not outlive the application's network manager.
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

QZ_QuenbyCustom::QZ_QuenbyCustom() : mServiceUrl(defaultServiceUrl()) {}

// Without a host for the role the URL is empty, which post() refuses, so nothing is sent unless
// setServiceUrl supplies an address.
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
    // Only keys the record holds are copied, under their new names: wearName becomes nickname, and
    // a record without height gives a body without height.
    for (const auto &[bodyKey, recordKey] : copied) {
        if (device.contains(recordKey))
            body.insert(bodyKey, QJsonValue::fromVariant(device.value(recordKey)));
    }
    if (device.contains(QStringLiteral("gender"))) {
        const QVariant gender = device.value(QStringLiteral("gender"));
        const std::optional<qint64> value = QZ_JsonNumber::integerOf(gender);
        // The body numbers gender differently from the record: 0 becomes 2, 1 stays 1, and
        // anything else, including a value that is no integer, becomes 0.
        body.insert(QStringLiteral("gender"), value == 0 ? 2 : value == 1 ? 1 : 0);
    }
    return body;
}

void QZ_QuenbyCustom::postNewBindToQuenby(const QVariantMap &device)
{
    // An unreachable network drops the binding instead of queueing it; the stored record, count
    // and number stay those of the binding before.
    if (!QZ_Reachability::shared()->isReachable())
        return;
    mNewBindDevice_ = device;
    mUploadTime_ = 0;
    // The new number makes replies to posts still in flight stale, so they cannot touch the count
    // just reset.
    ++mBinding;
    post();
}

void QZ_QuenbyCustom::post()
{
    // This exit starts no job, so postFinished is not emitted and no repost follows.
    if (mServiceUrl.scheme() != QLatin1String("https") || mServiceUrl.host().isEmpty()) {
        qWarning("partner binding not posted: no https address for the partner service");
        return;
    }
    auto *post = new QZ_PartnerBindPost(mServiceUrl, bindBody(mNewBindDevice_), this);
    // Copied now because mBinding may have moved on by the time the reply arrives.
    const quint64 binding = mBinding;
    connect(post, &QZ_HttpJob::finished, this, [this, post, binding] {
        // The deletion waits for the event loop, so the handler called next can still read the
        // post's status.
        post->deleteLater();
        postNewBindToQuenby_requestFinished(*post, binding);
    });
    post->start();
}

void QZ_QuenbyCustom::postNewBindToQuenby_requestFinished(const QZ_PartnerBindPost &post, quint64 binding)
{
    // A reply for an earlier binding neither resets nor spends the current one's retries.
    if (binding != mBinding)
        return;
    const bool success = post.status().good();
    // Emitted for each post of the current binding, not once per binding: one that keeps failing
    // can signal false three times.
    emit postFinished(success);
    if (success)
        mUploadTime_ = 0;
    else
        postDeviceInfoAgain();
}

void QZ_QuenbyCustom::postDeviceInfoAgain()
{
    // The count before this call decides: 0 and 1 post again, 2 stops, which makes three posts in
    // all. The count rises even when nothing is sent, so it ends at 3.
    const int reposts = mUploadTime_;
    mUploadTime_ = reposts + 1;
    if (reposts < kMaxReposts && !mNewBindDevice_.isEmpty())
        post();
}
