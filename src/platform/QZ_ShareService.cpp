/*
 * Records the keys and shares it is given and answers requests from scripted values. Each answer
 * is fixed when the request is made and delivered by a zero-delay timer, so a completion never
 * runs inside the call that asked for it. Scripts for authorisation, Sina user info and shares
 * serve one request each, after which the unavailable code returns.
 */
#include "QZ_ShareService.h"

#include "QZ_Localizable.h"
#include "QZ_Notifier.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <utility>

QZ_ShareService *QZ_ShareService::shared()
{
    static QZ_ShareService service;
    return &service;
}

void QZ_ShareService::setWXAppIdWithSecretWithUrl(const QString &appId, const QString &secret, const QString &url)
{
    mPlatforms.insert(QStringLiteral("wechat"), QVariantMap{{QStringLiteral("appId"), appId},
                                                            {QStringLiteral("secret"), secret},
                                                            {QStringLiteral("url"), url}});
}

void QZ_ShareService::setQQWithAppIdWithAppKeyWithUrl(const QString &appId, const QString &appKey, const QString &url)
{
    mPlatforms.insert(QStringLiteral("qq"), QVariantMap{{QStringLiteral("appId"), appId},
                                                        {QStringLiteral("appKey"), appKey},
                                                        {QStringLiteral("url"), url}});
}

QString QZ_ShareService::standardSinaCallback()
{
    return QStringLiteral("https://sns.share.example/sina2/callback");
}

bool QZ_ShareService::handleOpenURL(const QString &url)
{
    mHandledUrls.append(url);
    // The address is recorded, but false tells the caller that it was not claimed here.
    return false;
}

void QZ_ShareService::authorize(Platform platform, QObject *presenter, AuthCompletion completion)
{
    // take() uses the script up: a second call without a new script gets a default Answer, code
    // 501 and an empty user id.
    const Answer answer = mScripted.take(platform);
    // Turns null if the presenter is destroyed before the timer fires, and the completion is then
    // dropped. A null presenter gets no answer either.
    QPointer<QObject> alive(presenter);
    QTimer::singleShot(0, this, [alive, answer, completion = std::move(completion)] {
        if (alive && completion)
            completion(answer.code, answer.userId);
    });
}

void QZ_ShareService::requestSinaUserInfo(UserInfoCompletion completion)
{
    // Copied before the members are reset, so a script set before the timer fires serves the next
    // request, not this one.
    const int code = mSinaInfoCode;
    const QVariantMap info = mSinaInfo;
    mSinaInfoCode = kResponseUnavailable;
    mSinaInfo.clear();
    QTimer::singleShot(0, this, [code, info, completion = std::move(completion)] {
        if (completion)
            completion(code, info);
    });
}

void QZ_ShareService::presentSnsIconSheetView(QObject *presenter, const QString &appKey, const QString &shareText,
                                              const QString &shareImage, const QStringList &platforms,
                                              const QVariantMap &content, ShareCompletion completion)
{
    mShares.append(QVariantMap{{QStringLiteral("appKey"), appKey},
                               {QStringLiteral("text"), shareText},
                               {QStringLiteral("image"), shareImage},
                               {QStringLiteral("platforms"), platforms},
                               {QStringLiteral("content"), content}});
    // Emptied as it is read. A scripted code wins over the clipboard, which then stays untouched.
    const std::optional<int> scripted = std::exchange(mShareCode, std::nullopt);
    int code = kResponseUnavailable;
    if (scripted)
        code = *scripted;
    else if (mClipboardShare && shareThroughClipboard(shareText, content))
        code = kResponseSuccess;
    // The clipboard and toast are already done here; a presenter that dies now loses just the
    // completion.
    QPointer<QObject> alive(presenter);
    QTimer::singleShot(0, this, [alive, code, completion = std::move(completion)] {
        if (alive && completion)
            completion(code);
    });
}

bool QZ_ShareService::shareThroughClipboard(const QString &text, const QVariantMap &content)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    const QString link = content.value(QStringLiteral("wechatSessionUrl")).toString();
    // Text "Join me" with link L becomes "Join me L"; a text that already contains L is copied as
    // it is.
    clipboard->setText(link.isEmpty() || text.contains(link) ? text : text + QLatin1Char(' ') + link);
    QZ_Notifier::instance().showToast(QZ_Localizable::text("分享内容已复制，可粘贴给好友"));
    return true;
}

void QZ_ShareService::scriptAuthorization(Platform platform, int responseCode, const QString &userId)
{
    mScripted.insert(platform, Answer{responseCode, userId});
}

void QZ_ShareService::scriptSinaUserInfo(int responseCode, const QVariantMap &info)
{
    mSinaInfoCode = responseCode;
    mSinaInfo = info;
}

// Answers already queued on a timer still arrive, with the values captured when they were
// requested.
void QZ_ShareService::reset()
{
    mAppKey.clear();
    mPlatforms.clear();
    mSinaRedirect.clear();
    mQQWebView = false;
    mWXInstalled = false;
    mQQInstalled = false;
    mSinaRevocations = 0;
    mHandledUrls.clear();
    mScripted.clear();
    mSinaInfoCode = kResponseUnavailable;
    mSinaInfo.clear();
    mShareCode.reset();
    mClipboardShare = false;
    mShares.clear();
}
