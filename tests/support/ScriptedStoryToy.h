#pragma once

#include "QZ_StoryToy.h"

#include <QStringList>

// Story-toy facade double: the link state, name and MAC are what the test scripts; every call is
// remembered by its operation's name ("startConnectBTWithWaitingFlg:1").
class ScriptedStoryToy : public QZ_StoryToy {
public:
    enum Link { Idle, Connecting, Connected, Failed };
    Link link = Idle;
    QString btName;
    QString mac;
    QStringList calls;
    QZ_StoryToyDelegate *delegate = nullptr;

    // Moves the link and tells the delegate, as the facade does on every change.
    void changeLink(Link state)
    {
        link = state;
        if (delegate)
            delegate->updateState();
    }

    void initVedeVeve() override { calls << "initVedeVeve"; }
    void setMyDelegate(QZ_StoryToyDelegate *d) override { delegate = d; }
    QZ_StoryToyDelegate *myDelegate() const override { return delegate; }
    void monitorVedeVeve() override { calls << "monitorVedeVeve"; }
    void unmonitorVedeVeve() override { calls << "unmonitorVedeVeve"; }
    void autoConn() override { calls << "autoConn"; }
    bool isConnectBT() override { return link == Connected; }
    bool isConnectBTFailed() override { return link == Failed; }
    bool isBTConnecting() override { return link == Connecting; }
    void startConnectBTWithWaitingFlg(bool showWaiting) override
    {
        calls << QStringLiteral("startConnectBTWithWaitingFlg:%1").arg(showWaiting);
    }
    void stopConnectBT() override { calls << "stopConnectBT"; }
    QString getBtName() override { return link == Connected ? btName : QString(); }
    QString getMac() override { return link == Connected ? mac : QString(); }
};
