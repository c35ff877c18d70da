#pragma once

#include "QZ_SessionFlows.h"
#include "QZ_SessionSocket.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

class QZ_HomeSchoolQuery;
class QZ_SocketCommandTable;

// Size: one class because the login flows and the steps after a good login share the one login state and its
// timers, each step waiting on the one before it.
// The guardian's session: the login flows the data facade forwards here (automatic, device-server
// and HTTP login, the saved credentials, the login busy indicator), the login line on every
// connect, the steps after a good login (heartbeat, work-mode query and wearer list 1 s after ARE;
// home-school query and latest data 1 s after the wearer list), the queries for a watch new to the
// cache, and the engine's session hooks. The login reply and the wearer list are the command
// classes' words; the session adds its steps after their appliers.
class QZ_SocketSession : public QZ_SessionFlows, public QZ_SessionSocket {
public:
    static constexpr qint64 kFollowUpDelayMsecs = 1000;
    static constexpr qint64 kLoginHudTimeoutMsecs = 90 * 1000;

    // The names of the session's steps on the table.
    static constexpr char kAfterLoginStep[] = "session: after login";
    static constexpr char kAfterWearerListStep[] = "session: after the wearer list";

    // Installs the session: its steps after the login reply and the wearer list on the table, its
    // queries for a watch new to the cache, the data facade's login flows and, unless another one
    // is installed, the connection it logs in through (the shared engine).
    static void install(QZ_SocketCommandTable &table);
    static QZ_SocketSession &shared();

    // The home-school manager asked after every non-empty wearer list (not owned; until the
    // home-school feature installs itself, or after nullptr, the data query is sent as packed).
    static void setHomeSchoolQuery(QZ_HomeSchoolQuery *query);

    // The device-server connection used to log in (not owned; a test's double or a host
    // application's replaces the shared engine).
    static void setSessionSocket(QZ_SessionSocket *socket);
    static QZ_SessionSocket *sessionSocket();

    // The one way a device-server login starts: keeps the credentials, sends the login line
    // (connecting first when needed) and shows the login busy indicator for the time-out given.
    // False, doing nothing, when the device server cannot be reached.
    bool startLogin(const QString &name, const QString &password, qint64 hudTimeoutMsecs = kLoginHudTimeoutMsecs);

    // QZ_SessionFlows
    void autoLogin() override;
    void socketCall_login(const QString &trigger) override;
    void httpCall_LoginForUUIDWithPass(const QString &loginId, const QString &password) override;
    void loginForUid_requestFinished(const QByteArray &replyBody) override;
    void httpCall_requestFailed() override;
    void loginSuccessWithToken(const QString &token) override;
    void showLoginHud() override { showLoginHud(kLoginHudTimeoutMsecs); }
    void showLoginHud(qint64 timeoutMsecs);
    void hideLoginHud() override;
    bool isLoginHudShown() const override { return mLoginHudId != 0; }
    void readSavedPassword(std::function<void(const QString &password)> onRead) override;
    void forgetSavedPassword() override;
    void saveRegisteredAccount(const QString &loginName, const QString &password) override;
    bool hasAutoLoginCredentials() const override;
    void closeContLocSwh(std::function<void(int buttonIndex)> answer) override;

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

    // A watch new to the cache: its saved places and fence, head image, weekly silent ranges (on
    // models that keep them) and wishes (on the p3708).
    void watchJoined(const QVariantMap &device);

private:
    QZ_SocketSession() = default;
    void afterLogin();
    void afterWearerList(bool hasWearers);
    void saveLoginPassword();

    QObject mTimerContext;
    QObject mCacheSubscriber; // hears the watches the cache takes in
    QZ_HomeSchoolQuery *mHomeSchool = nullptr;
    int mLoginHudId = 0;
    quint64 mAutoLoginGeneration = 0;
    bool mKeyringFailureReported = false;
};
