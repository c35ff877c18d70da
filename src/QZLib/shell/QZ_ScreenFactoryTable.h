#pragma once

#include "QZ_FunctionId.h"

#include <QHash>
#include <QString>
#include <QVariantMap>
#include <functional>

class QZ_BaseViewController;

// What an opener gives the page screen: an address, else a text file of the application; a
// title (empty: the page's own) and a show type (0 plain, 1 bar hidden, 2 share, 3 bottom mask).
// Openers below the page screen's floor name a page of the news web host by newsPage instead of
// an address.
struct QZ_WebPage {
    QString url{};
    QString title{};
    int showType = 0;
    QString localFile{};
    QString newsPage{};

    // The user agreement, as registration and the about screen open it: the application's own
    // text abroad, the news host's page at home.
    static QZ_WebPage userAgreement();
    // The application's own agreement text in the language the application shows.
    static QString agreementText();
};

// The screens the facade opens, registered by the features at start-up, so the core never
// includes a feature screen. Function screens are registered per function id with the guard that
// decides whether the function can open for the current watch and the factory that builds the
// screen for it; screens opened by name, the login screen and the web page have slots of their
// own. An id without a registration has no screen yet: the router then answers as for a watch
// that lacks the function.
class QZ_ScreenFactoryTable {
public:
    // Whether the function can open for the current watch record. A guard that refuses tells the
    // user why when there is something to tell.
    using Guard = std::function<bool(const QVariantMap &currentDevice)>;
    using FunctionFactory = std::function<QZ_BaseViewController *(const QVariantMap &currentDevice)>;
    struct FunctionScreen {
        QZ_FunctionId id;
        Guard guard; // none: the function opens for every watch
        FunctionFactory factory;
    };
    using NamedFactory = std::function<QZ_BaseViewController *(const QVariantMap &args)>;
    using LoginFactory = std::function<QZ_BaseViewController *()>;
    using WebPageFactory = std::function<QZ_BaseViewController *(const QZ_WebPage &page)>;

    static QZ_ScreenFactoryTable &shared();

    // A registration without a factory removes the id's screen.
    void registerFunctionScreen(FunctionScreen screen);
    bool hasFunctionScreen(QZ_FunctionId id) const { return mFunctions.contains(id); }
    // The guard's answer; true for a screen registered without one, false for an id without a screen.
    bool guardAllows(QZ_FunctionId id, const QVariantMap &currentDevice) const;
    // nullptr when no factory is registered for the id. The guard is the caller's to ask.
    QZ_BaseViewController *createFunctionScreen(QZ_FunctionId id, const QVariantMap &currentDevice) const;

    // A registration without a factory removes the name.
    void registerNamedScreen(const QString &name, NamedFactory factory);
    bool hasNamedScreen(const QString &name) const { return mNamed.contains(name); }
    // nullptr when no factory is registered under the name.
    QZ_BaseViewController *createNamedScreen(const QString &name, const QVariantMap &args = {}) const;

    void registerLoginScreen(LoginFactory factory) { mLogin = std::move(factory); }
    QZ_BaseViewController *createLoginScreen() const { return mLogin ? mLogin() : nullptr; }

    void registerWebPage(WebPageFactory factory) { mWebPage = std::move(factory); }
    // nullptr while no page screen is registered.
    QZ_BaseViewController *createWebPage(const QZ_WebPage &page) const
    {
        return mWebPage ? mWebPage(page) : nullptr;
    }
    QZ_BaseViewController *createWebPage(const QString &url, const QString &title) const
    {
        return createWebPage(QZ_WebPage{url, title, 0, {}, {}});
    }

    void clear();

private:
    QHash<QZ_FunctionId, FunctionScreen> mFunctions;
    QHash<QString, NamedFactory> mNamed;
    LoginFactory mLogin;
    WebPageFactory mWebPage;
};
