#pragma once

#include "BTLECentralManager.h"
#include "BTLECentralManagerDelegate.h"
#include "BTLinkPresenter.h"
#include "BTSettingKeys.h"
#include "BTUserDefaults.h"
#include "QZTestWorld.h"
#include "QZ_AudioRoute.h"
#include "QZ_Clock.h"
#include "QZ_LoopbackBleWorld.h"
#include "QZ_LoopbackStoryToy.h"
#include "QZ_NotificationCenter.h"
#include "QZ_ScriptedAudioRoute.h"
#include "QZ_Timing.h"
#include "ToyFrames.h"

#include <QObject>
#include <memory>

// The link's dialogs as calls: "bluetooth:<door open>", "waiting", "removeWaiting", "a2dpOff",
// "dontSupport:<reason>", "disconnectHelp", "askDisconnect"; the buttons' actions kept to press.
class RecordingLinkPresenter : public BTLinkPresenter {
public:
    QStringList calls;
    std::function<void()> cancelWaiting;
    std::function<void()> acknowledgeA2dp;
    std::function<void()> confirmDisconnect;

    void showBluetoothDialog(bool doorOpen) override { calls << QStringLiteral("bluetooth:%1").arg(doorOpen); }
    void showWaitingDialog(std::function<void()> onCancel) override
    {
        calls << "waiting";
        cancelWaiting = std::move(onCancel);
    }
    void removeWaitingDialog() override { calls << "removeWaiting"; }
    void showA2dpOffDialog(std::function<void()> onAcknowledge) override
    {
        calls << "a2dpOff";
        acknowledgeA2dp = std::move(onAcknowledge);
    }
    void showDontSupportDialog(const QString &reason) override { calls << "dontSupport:" + reason; }
    void showDisconnectHelpDialog() override { calls << "disconnectHelp"; }
    void askDisconnect(std::function<void()> onDisconnect) override
    {
        calls << "askDisconnect";
        confirmDisconnect = std::move(onDisconnect);
    }
};

// What the delegate heard, in order: "state:<n>" and "msg:<message>"; the states reported (9, the
// MAC's arrival, is not one) with the virtual time of each.
class RecordingLinkDelegate : public BTLECentralManagerDelegate {
public:
    QStringList events;
    QList<qint64> states;
    QHash<qint64, qint64> stateMsecs;

    void updateState(qint64 state) override
    {
        events << QStringLiteral("state:%1").arg(state);
        if (state == BTLECentralManager::MacReceived)
            return;
        states << state;
        stateMsecs.insert(state, QZ_Clock::currentMSecsSinceEpoch());
    }
    void onReceiveMsg(const BaseProtocol &message) override { events << "msg:" + describeToyMessage(message); }
    QStringList messages() const { return events.filter(QStringLiteral("msg:")); }
};

// The link on a loopback world (adapter on) holding one "VedeVeve" toy, the module's switch on,
// the sound on the phone's speaker, and the link's dialogs and states recorded.
struct StoryLinkFixture {
    std::unique_ptr<QZ_LoopbackBleWorld> world;
    std::unique_ptr<QZ_LoopbackStoryToy> toy;
    QZ_ScriptedAudioRoute route;
    RecordingLinkPresenter presenter;
    RecordingLinkDelegate delegate;
    std::unique_ptr<BTLECentralManager> link;
    QObject observer;
    QList<qint64> posted;

    void setUp(const QZ_LoopbackStoryToy::Options &toyOptions = {}, bool withToy = true)
    {
        QZTestWorld::reset();
        QZ_Clock::setFixedNow(QDateTime::fromMSecsSinceEpoch(1765000000000LL));
        presenter = RecordingLinkPresenter();
        delegate = RecordingLinkDelegate();
        posted.clear();
        BTUserDefaults::setBool(true, BTSettingKeys::doorOpen);
        world = std::make_unique<QZ_LoopbackBleWorld>();
        if (withToy)
            toy = std::make_unique<QZ_LoopbackStoryToy>(world.get(), toyOptions);
        route.routeTo({});
        QZ_AudioRoute::setInstance(&route);
        BTLinkPresenter::install(&presenter);
        QZ_NotificationCenter::defaultCenter()->addObserver(
            &observer, BTLECentralManager::kStateNotification,
            [this](const QZ_Notification &notification) { posted << notification.object.toLongLong(); });
    }

    // Made after the test has set the world up as it wants it.
    BTLECentralManager &makeLink()
    {
        link = std::make_unique<BTLECentralManager>(world->makeCentral());
        link->setFunctionDelegate(&delegate);
        QZ_Timing::advance(0);
        return *link;
    }

    void tearDown()
    {
        QZ_NotificationCenter::defaultCenter()->removeObserver(&observer);
        link.reset();
        toy.reset();
        world.reset();
        BTLinkPresenter::install(nullptr);
        QZ_AudioRoute::setInstance(nullptr);
        QZ_Clock::reset();
    }

    static QStringList toasts() { return QZTestWorld::notifier().textsOfKind(QStringLiteral("toast")); }
};
