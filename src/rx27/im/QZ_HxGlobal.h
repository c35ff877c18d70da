#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

// The second family's instant-messaging cloud link. Linux has no client of that cloud, so the link
// records what it was asked (never a password) and answers as a client that is always reachable:
// the calls arrive with a later issue, and until then a login only marks the user as logged in.
class QZ_HxGlobal {
public:
    static QZ_HxGlobal *shared();
    static void destoryInstance();

    void initWithApplicationDidFinishLaunching();
    void emobLoginWithUsernamePassword(const QString &userName, const QString &password);
    // Logs the client out; the push token stays bound.
    void logout();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    // The controller that presents call screens.
    QPointer<QWidget> mRootVC;

    QString loggedInUser() const { return mUser; }
    // One entry per call: "launch", "login <user>", "logout", "background", "foreground".
    const QStringList &calls() const { return mCalls; }

private:
    QString mUser;
    QStringList mCalls;
};
