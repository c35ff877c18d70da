#pragma once

#include "QZ_SecondFamily.h"

#include <QAbstractButton>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

// Second-family double: remembers each call by its operation's name, the root it was launched
// with and the chats started; answers the scripted device list and support flag, keeps the
// scan-add flag, and builds a plain grid of nine buttons tagged 2200-2208 (object names
// "rx27_<tag>") that reports its taps.
class RecordingSecondFamily : public QZ_SecondFamily {
public:
    QStringList calls;
    QPointer<QWidget> launchedWith;
    QPointer<QWidget> appRootController;
    QVariantList devices;
    bool supported = true;
    bool scanAdd = false;
    QList<QPair<QVariantMap, int>> chats;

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
    QVariantList getRX27Array() override { return devices; }
    bool isSupportRX27() override { return supported; }
    bool mIsScanAddRX27() override { return scanAdd; }
    void setMIsScanAddRX27(bool on) override { scanAdd = on; }
    void prepareForChatWithChatType(const QVariantMap &device, int chatType) override { chats.append({device, chatType}); }
    QWidget *createShortcutView(const QRect &frame, GridTap onTap) override
    {
        auto *grid = new QWidget;
        grid->setObjectName("rx27Grid");
        grid->setGeometry(frame.x(), frame.y(), frame.width(), 351);
        for (int i = 0; i < 9; ++i) {
            auto *button = new QPushButton(grid);
            button->setObjectName(QStringLiteral("rx27_%1").arg(2200 + i));
            button->setGeometry(frame.width() / 3 * (i % 3), 117 * (i / 3), frame.width() / 3, 117);
            QObject::connect(button, &QPushButton::clicked, grid, [onTap, button, i] { onTap(2200 + i, button); });
        }
        return grid;
    }
};
