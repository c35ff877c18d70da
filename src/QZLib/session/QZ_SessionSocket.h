#pragma once

#include <QString>

// What the session needs of the device-server connection to log in. The socket engine implements
// it (or is adapted to it) and installs itself with QZ_SocketSession::setSessionSocket().
class QZ_SessionSocket {
public:
    virtual ~QZ_SessionSocket() = default;

    // The device-server host is reachable.
    virtual bool getNetReachability() = 0;
    // The socket is connected.
    virtual bool getSocketConnectable() = 0;
    // Sends the login line with these credentials.
    virtual void socketLoginWithPassword(const QString &loginName, const QString &password) = 0;
    // Connects; once connected the engine sends the login line itself while credentials are held.
    virtual void connectSocket() = 0;
};
