#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

// The social share and login service (WeChat, QQ, Sina Weibo). Linux has no vendor library for
// it: this layer keeps the keys it is given and answers an authorisation with what was scripted
// for that platform (a test, or the demo), and with a failure code otherwise. Answers arrive
// later on the main loop, as the real service's completions do.
class QZ_ShareService : public QObject {
    Q_OBJECT
public:
    enum Platform { WeChat, QQ, Sina };
    static constexpr int kResponseSuccess = 200;
    static constexpr int kResponseUnavailable = 501;
    using AuthCompletion = std::function<void(int responseCode, const QString &userId)>;
    using UserInfoCompletion = std::function<void(int responseCode, const QVariantMap &info)>;
    using ShareCompletion = std::function<void(int responseCode)>;

    static QZ_ShareService *shared();

    void setAppKey(const QString &appKey) { mAppKey = appKey; }
    void setWXAppIdWithSecretWithUrl(const QString &appId, const QString &secret, const QString &url);
    void setQQWithAppIdWithAppKeyWithUrl(const QString &appId, const QString &appKey, const QString &url);
    void openNewSinaSSOWithRedirectURL(const QString &redirectUrl) { mSinaRedirect = redirectUrl; }
    void setSupportWebView(bool support) { mQQWebView = support; }
    // The share service's own Sina callback address, used when the deployment names none.
    static QString standardSinaCallback();
    // An address handed back to the application by another one; this layer claims none.
    bool handleOpenURL(const QString &url);

    // Whether the WeChat and QQ applications are installed: never on a desktop, unless a test or
    // a demo says otherwise.
    bool isWXAppInstalled() const { return mWXInstalled; }
    bool isQQInstalled() const { return mQQInstalled; }
    void setAppsInstalled(bool wechat, bool qq)
    {
        mWXInstalled = wechat;
        mQQInstalled = qq;
    }

    // Starts the platform's authorisation, presented from the screen.
    void authorize(Platform platform, QObject *presenter, AuthCompletion completion);
    void requestSinaUserInfo(UserInfoCompletion completion);
    void revokeSinaAuthorization() { ++mSinaRevocations; }

    // Presents the platform sheet with the content (its text, picture and per-platform items);
    // the completion gets the scripted code, else on a desktop sharing through the clipboard
    // kResponseSuccess, else kResponseUnavailable. Each share is recorded as
    // {appKey, text, image, platforms, content}.
    void presentSnsIconSheetView(QObject *presenter, const QString &appKey, const QString &shareText,
                                 const QString &shareImage, const QStringList &platforms,
                                 const QVariantMap &content, ShareCompletion completion = {});

    // A desktop has no share sheet: an unscripted share puts its text and link on the clipboard,
    // says so in a toast and succeeds.
    void setSharesThroughClipboard(bool clipboard) { mClipboardShare = clipboard; }

    // Scripted answers.
    void scriptShareResponse(int responseCode) { mShareCode = responseCode; }
    void scriptAuthorization(Platform platform, int responseCode, const QString &userId);
    void scriptSinaUserInfo(int responseCode, const QVariantMap &info);

    QString appKey() const { return mAppKey; }
    QVariantMap configuredPlatforms() const { return mPlatforms; }
    QString sinaRedirect() const { return mSinaRedirect; }
    bool qqWebViewAllowed() const { return mQQWebView; }
    int sinaRevocations() const { return mSinaRevocations; }
    QStringList handledUrls() const { return mHandledUrls; }
    QList<QVariantMap> shares() const { return mShares; }
    void reset();

private:
    QZ_ShareService() = default;
    static bool shareThroughClipboard(const QString &text, const QVariantMap &content);

    struct Answer {
        int code = kResponseUnavailable;
        QString userId;
    };
    QString mAppKey;
    QVariantMap mPlatforms;
    QString mSinaRedirect;
    bool mQQWebView = false;
    bool mWXInstalled = false;
    bool mQQInstalled = false;
    int mSinaRevocations = 0;
    QStringList mHandledUrls;
    QHash<int, Answer> mScripted;
    int mSinaInfoCode = kResponseUnavailable;
    QVariantMap mSinaInfo;
    std::optional<int> mShareCode;
    bool mClipboardShare = false;
    QList<QVariantMap> mShares;
};
