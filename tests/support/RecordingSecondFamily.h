#pragma once

#include "QZ_SecondFamily.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

// Second-family double: remembers each call by its operation's name, and the root it was
// launched with.
class RecordingSecondFamily : public QZ_SecondFamily {
public:
    QStringList calls;
    QPointer<QWidget> launchedWith;
    QPointer<QWidget> appRootController;

    void rx27DidFinishLaunching(QWidget *root) override
    {
        calls << "rx27DidFinishLaunching";
        launchedWith = root;
    }
    void rx27DidEnterBackground() override { calls << "rx27DidEnterBackground"; }
    void rx27WillEnterForeground() override { calls << "rx27WillEnterForeground"; }
    void rx27WillTerminate() override { calls << "rx27WillTerminate"; }
    void logoutForRX27() override { calls << "logoutForRX27"; }
    void emobLogout() override { calls << "emobLogout"; }
    void loadRX27Array() override { calls << "loadRX27Array"; }
    void reLoginEmob() override { calls << "reLoginEmob"; }
    void setAppRootController(QWidget *controller) override
    {
        calls << "setAppRootController";
        appRootController = controller;
    }
};
