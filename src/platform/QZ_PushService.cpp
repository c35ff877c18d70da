/*
 * Each call overwrites what the one before it stored, and the header's getters hand the values
 * back. The feed calls only emit signals, so a fed token reaches registeredToken() only once
 * someone passes it to registerDeviceToken().
 */
#include "QZ_PushService.h"

#include <QDebug>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcPush, "qz.push", QtWarningMsg)
} // namespace

QZ_PushService *QZ_PushService::shared()
{
    static QZ_PushService service;
    return &service;
}

void QZ_PushService::startWithAppKey(const QString &appKey, const QVariantMap &launchOptions)
{
    Q_UNUSED(launchOptions);
    mAppKey = appKey;
    qCDebug(lcPush).noquote() << "push service: started";
}

void QZ_PushService::registerForRemoteNotifications(int types, const QString &category, const QList<Action> &actions)
{
    mTypes = types;
    mCategory = category;
    mActions = actions;
}

void QZ_PushService::setLogEnabled(bool enabled)
{
    mLogEnabled = enabled;
}

void QZ_PushService::registerDeviceToken(const QByteArray &token)
{
    mToken = token;
}

// Signal connections survive this; just the recorded values return to their defaults.
void QZ_PushService::reset()
{
    mAppKey.clear();
    mTypes = 0;
    mCategory.clear();
    mActions.clear();
    mLogEnabled = false;
    mToken.clear();
}
