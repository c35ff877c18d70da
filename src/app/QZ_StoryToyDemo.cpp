/*
 * Starts the toy's link twice over a scripted sound route: with the sound on the phone, which
 * brings the Bluetooth dialog, then with the toy as output, which brings the waiting dialog and
 * the connection. start() leads to connectWithTheToyAsOutput() and that to showConnected(),
 * through callbacks of mSteps. Both dialogs have the same class, so they are told apart by the
 * object name of the view inside. The check at the top of start() also covers the later reference
 * cast, which would throw on another kind of route.
 */
#include "QZ_StoryToyDemo.h"

#include "BTLECentralManager.h"
#include "BTLinkDialogs.h"
#include "BTPopupDialog.h"
#include "BTSettingKeys.h"
#include "BTUserDefaults.h"
#include "QZ_DemoSteps.h"
#include "QZ_LoopbackBleWorld.h"
#include "QZ_ScriptedAudioRoute.h"

#include <QPushButton>

namespace {
constexpr int kWaitingShotMsecs = 900; // the waiting dialog is up from 0.5 s until the toy answers

BTPopupDialog *shownDialog(QWidget *window)
{
    // Child order puts the widget added or raised last at the end, so the backward walk finds the
    // topmost dialog first. Those that let mouse events through are passed over, as nobody could
    // press their buttons.
    const QList<BTPopupDialog *> dialogs = window->findChildren<BTPopupDialog *>();
    for (auto dialog = dialogs.crbegin(); dialog != dialogs.crend(); ++dialog)
        if ((*dialog)->isVisible() && !(*dialog)->testAttribute(Qt::WA_TransparentForMouseEvents))
            return *dialog;
    return nullptr;
}
} // namespace

QZ_StoryToyDemo::QZ_StoryToyDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)),
      mSteps(new QZ_DemoSteps(QStringLiteral("story toy"), std::move(done), this))
{
    mSteps->setBeforeEachStep([this] { QZ_Demo::answerWorldAlerts(mWindow); });
}

void QZ_StoryToyDemo::start()
{
    auto *route = dynamic_cast<QZ_ScriptedAudioRoute *>(&QZ_AudioRoute::instance());
    // A dynamic_cast of null is null, so having no Bluetooth source installed stops the demo here
    // as well.
    if (!route || !dynamic_cast<QZ_LoopbackBleWorld *>(QZ_BleCentralSource::installed())) {
        mSteps->finish(QStringLiteral("no scripted Bluetooth or audio route in the deployment"));
        return;
    }
    // The module's switch is on, as the story facade sets it; the sound still plays on the phone.
    BTUserDefaults::setBool(true, BTSettingKeys::doorOpen);
    BTUserDefaults::setBool(false, BTSettingKeys::a2dpConnected);
    route->routeTo({});
    // The route must be set before this call: with the toy already the output, the link would go
    // on to the waiting dialog and the wait below would miss its picture.
    BTLECentralManager::shared()->startConnectBT();
    mSteps->waitFor(QStringLiteral("the Bluetooth dialog"), [this] {
        BTPopupDialog *dialog = shownDialog(mWindow);
        return dialog && dialog->btOtherView() && dialog->btOtherView()->objectName() == QLatin1String("BTGuidePicture");
    }, [this] {
        mScreenshot(QStringLiteral("250-story-toy-bluetooth-dialog.png"));
        connectWithTheToyAsOutput();
    });
}

void QZ_StoryToyDemo::connectWithTheToyAsOutput()
{
    // Answered first, so that shownDialog() does not come upon this dialog again when the waiting
    // one is looked for.
    if (BTPopupDialog *dialog = shownDialog(mWindow))
        dialog->buttons().constFirst()->click(); // "稍后再说"
    // The guardian picks the toy as the phone's speaker in the system's Bluetooth settings.
    dynamic_cast<QZ_ScriptedAudioRoute &>(QZ_AudioRoute::instance()).routeTo(QStringLiteral("VedeVeve"));
    mSteps->later([this] {
        BTLECentralManager::shared()->startConnectBT();
        // The waiting dialog shows from 500 ms on, so a look at 900 ms comes 400 ms after it
        // appeared.
        mSteps->later([this] {
            BTPopupDialog *dialog = shownDialog(mWindow);
            if (!dialog || !dialog->btOtherView() || dialog->btOtherView()->objectName() == QLatin1String("BTGuidePicture")) {
                mSteps->finish(QStringLiteral("the waiting dialog did not show"));
                return;
            }
            mScreenshot(QStringLiteral("251-story-toy-waiting.png"));
            showConnected();
        }, kWaitingShotMsecs);
    });
}

void QZ_StoryToyDemo::showConnected()
{
    // With checks further apart than that second, the toast could be gone before the connection
    // was noticed.
    mSteps->setStepMsecs(QZ_DemoSteps::kPollMsecs); // the success toast lasts one second
    mSteps->waitFor(QStringLiteral("the toy connected"), [] { return BTLECentralManager::shared()->isConnectBTCanPlay(); },
                    [this] {
                        mScreenshot(QStringLiteral("252-story-toy-connected.png"));
                        mSteps->finish();
                    }, QZ_DemoSteps::kAttempts);
}
