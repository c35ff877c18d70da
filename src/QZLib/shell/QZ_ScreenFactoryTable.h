#pragma once

#include <QHash>
#include <QString>
#include <QVariantMap>
#include <functional>

class QZ_BaseViewController;

// The screens the facade opens, registered by the features at start-up, so the core never
// includes a feature screen. Function screens are keyed by function id and built for the current
// watch; the login screen and the web page have slots of their own. An id without a factory has
// no screen yet: the router then answers as for a watch that lacks the function.
class QZ_ScreenFactoryTable {
public:
    using FunctionFactory = std::function<QZ_BaseViewController *(const QVariantMap &currentDevice)>;
    using LoginFactory = std::function<QZ_BaseViewController *()>;
    using WebPageFactory = std::function<QZ_BaseViewController *(const QString &url, const QString &title)>;

    static QZ_ScreenFactoryTable &shared();

    void registerFunctionScreen(int functionId, FunctionFactory factory);
    bool hasFunctionScreen(int functionId) const { return mFunctions.contains(functionId); }
    // nullptr when no factory is registered for the id.
    QZ_BaseViewController *createFunctionScreen(int functionId, const QVariantMap &currentDevice) const;

    void registerLoginScreen(LoginFactory factory) { mLogin = std::move(factory); }
    QZ_BaseViewController *createLoginScreen() const { return mLogin ? mLogin() : nullptr; }

    void registerWebPage(WebPageFactory factory) { mWebPage = std::move(factory); }
    QZ_BaseViewController *createWebPage(const QString &url, const QString &title) const
    {
        return mWebPage ? mWebPage(url, title) : nullptr;
    }

    void clear();

private:
    QHash<int, FunctionFactory> mFunctions;
    LoginFactory mLogin;
    WebPageFactory mWebPage;
};
