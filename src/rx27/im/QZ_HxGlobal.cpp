#include "QZ_HxGlobal.h"

#include <memory>

namespace {
std::unique_ptr<QZ_HxGlobal> &instance()
{
    static std::unique_ptr<QZ_HxGlobal> shared;
    return shared;
}
} // namespace

QZ_HxGlobal *QZ_HxGlobal::shared()
{
    if (!instance())
        instance() = std::make_unique<QZ_HxGlobal>();
    return instance().get();
}

void QZ_HxGlobal::destoryInstance()
{
    instance().reset();
}

void QZ_HxGlobal::initWithApplicationDidFinishLaunching()
{
    mCalls << QStringLiteral("launch");
}

void QZ_HxGlobal::emobLoginWithUsernamePassword(const QString &userName, const QString &password)
{
    Q_UNUSED(password) // the cloud's secret: never kept
    mUser = userName;
    mCalls << QStringLiteral("login ") + userName;
}

void QZ_HxGlobal::logout()
{
    mUser.clear();
    mCalls << QStringLiteral("logout");
}

void QZ_HxGlobal::applicationDidEnterBackground()
{
    mCalls << QStringLiteral("background");
}

void QZ_HxGlobal::applicationWillEnterForeground()
{
    mCalls << QStringLiteral("foreground");
}
