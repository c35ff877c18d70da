#pragma once

#include "QZ_DeviceCacheServices.h"
#include "QZ_SessionSocket.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

class QZ_SocketCommandTable;

// Ties the session state (QZ_GlobalData) to the shared socket engine: the login line on every
// connect, the steps after a good login (wearer list 1 s after ARE, latest data 1 s after the
// wearer list), the head-image download of a new watch, and the engine's session hooks.
class QZ_SocketSession : public QZ_SessionSocket, public QZ_DeviceCacheServices {
public:
    static constexpr qint64 kFollowUpDelayMsecs = 1000;

    // The login reply and the wearer list, each with the step that follows it.
    static void registerCommands(QZ_SocketCommandTable &table);
    // Installs the session on the shared engine (its session hooks) and, unless another one is
    // installed, on QZ_GlobalData as the connection it logs in through. Again after the shared
    // engine is replaced.
    static void install();
    static QZ_SocketSession &shared();

    // QZ_SessionSocket, on the shared engine.
    bool getNetReachability() override;
    bool getSocketConnectable() override;
    // Sends the login record; credentials the line cannot carry are refused with an alert.
    void socketLoginWithPassword(const QString &loginName, const QString &password) override;
    void connectSocket() override;

    // Q_WEARER, with the login busy indicator until its reply.
    void queryWearerListAfterLogin();
    // Q_TLD of every watch.
    void queryTLDAfterGetWearList();
    // Asks for a watch's head image when the one on disk is not the server's current picture.
    void downloadOneDeviceHead(const QVariantMap &device);

    void downloadHeadImage(const QVariantMap &device) override { downloadOneDeviceHead(device); }

private:
    QZ_SocketSession() = default;

    QObject mTimerContext;
};
