/*
 * Runs the login sequence over the shared engine. The sendLogin hook sends the credentials, an
 * accepted ARE reply schedules the wearer list query, and the R_Q_WEARER reply schedules the Q_TLD
 * query. Replies arrive through the parsers that registerCommands() puts into the table, while
 * requests go out through the engine, which is looked up again on each call. Both
 * registerCommands() and install() are needed for the whole sequence, and both work on the one
 * object from shared().
 */
#include "QZ_SocketSession.h"

#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketLogin.h"
#include "QZ_SocketTLD.h"
#include "QZ_SocketWearer.h"
#include "QZ_Timing.h"
#include "QZ_WearerKey.h"

#include <QDebug>

namespace {
QZ_SocketEngine *engine()
{
    return QZ_SocketEngine::shareQZSocket();
}
} // namespace

QZ_SocketSession &QZ_SocketSession::shared()
{
    static QZ_SocketSession session;
    return session;
}

void QZ_SocketSession::registerCommands(QZ_SocketCommandTable &table)
{
    // The session is a function-local static, so the reference the parsers and timers capture does
    // not depend on the lifetime of the table.
    QZ_SocketSession &session = shared();
    // A refused login returns false and schedules nothing, so the sequence ends here.
    table.registerParser(QStringLiteral("ARE"), [&session](const QString &payload) {
        const bool accepted = QZ_SocketLogin::parseLoginData(payload);
        if (accepted)
            QZ_Timing::singleShot(kFollowUpDelayMsecs, &session.mTimerContext,
                                  [&session] { session.queryWearerListAfterLogin(); });
        return QVariant(accepted);
    });
    table.registerParser(QStringLiteral("R_Q_WEARER"), [&session](const QString &payload) {
        const QVariant devices = QZ_SocketWearer::parseWearerListPackage(payload);
        // Unlike the login step, this does not look at the parse result: each wearer list reply is
        // followed by a Q_TLD query.
        QZ_Timing::singleShot(kFollowUpDelayMsecs, &session.mTimerContext,
                              [&session] { session.queryTLDAfterGetWearList(); });
        return devices;
    });
}

void QZ_SocketSession::install()
{
    QZ_SocketSession &session = shared();
    QZ_SocketEngine *socket = engine();
    // Starts from the hooks the engine already has, because the whole set is handed back below and
    // any hook not assigned here would otherwise be lost.
    QZ_SocketSessionHooks hooks = socket->sessionHooks();
    hooks.sendLogin = [&session](const QString &name, const QString &password) {
        session.socketLoginWithPassword(name, password);
    };
    hooks.hideLoginHud = [] { QZ_GlobalData::shareQZData()->hideLoginHud(); };
    hooks.resetLoginInfo = [] { QZ_GlobalData::shareQZData()->resetLoginInfo(); };
    hooks.autoLogin = [] { QZ_GlobalData::shareQZData()->autoLogin(); };
    socket->setSessionHooks(hooks);
    // A connection installed before (a test's double, a host application's) stays in place.
    if (!QZ_GlobalData::sessionSocket())
        QZ_GlobalData::setSessionSocket(&session);
}

bool QZ_SocketSession::getNetReachability()
{
    return engine()->getNetReachability();
}

bool QZ_SocketSession::getSocketConnectable()
{
    return engine()->getSocketConnectable();
}

void QZ_SocketSession::connectSocket()
{
    engine()->connectSocket();
}

void QZ_SocketSession::socketLoginWithPassword(const QString &loginName, const QString &password)
{
    // Empty text means the credentials can be sent. Otherwise nothing goes out and no reply will
    // end the busy indicator, so it is hidden here before the alert. The problem text also serves
    // as the key of the localized message.
    const QString problem = QZ_SocketLogin::credentialsProblem(loginName, password);
    if (!problem.isEmpty()) {
        qWarning().noquote() << "login refused:" << problem;
        QZ_GlobalData::shareQZData()->hideLoginHud();
        QZ_Notifier::showPlainAlert(QZ_Localizable::text(problem));
        return;
    }
    qInfo() << "SocketLogin::Login:::准备登录";
    engine()->socketSendNormalData(QZ_SocketLogin::loginRecord(loginName, password));
}

void QZ_SocketSession::queryWearerListAfterLogin()
{
    engine()->socketSendPackageStr(QZ_SocketWearer::packageQWearerData());
    QZ_GlobalData::shareQZData()->showLoginHud();
}

void QZ_SocketSession::queryTLDAfterGetWearList()
{
    engine()->socketSendPackageStr(QZ_SocketTLD::packageQTLDData());
}

void QZ_SocketSession::downloadOneDeviceHead(const QVariantMap &device)
{
    const QVariant picture = device.value(QStringLiteral("wearPicID"));
    // An id that is neither a number nor a text becomes empty text, which the check below takes as
    // no picture to fetch.
    const QString pictureText = QZ_WearerKey::isNumber(picture) || QZ_WearerKey::isText(picture)
                                    ? QZ_WearerKey::keyOf(picture)
                                    : QString();
    const QVariant wearId = device.value(QStringLiteral("wearID"));
    if (pictureText.isEmpty() || !QZ_GlobalData::shareQZData()->needDownloadHeadImg(wearId))
        return;
    // The request is dropped, not queued, so the image is asked for again only by another call.
    if (!engine()->getNetcallAvailable(false))
        return;
    // The picture id only decides whether to ask. The request names the wearer alone, with the id
    // in the form the device record holds.
    engine()->socketSendNormalData({{QStringLiteral("id"), QZ_SocketWearer::kAvatarDownloadId},
                                    {QStringLiteral("cmd"), QStringLiteral("G_WEARER_AVATAR")},
                                    {QStringLiteral("para"), QVariantMap{{QStringLiteral("wearID"), wearId}}}});
}
