#include "QZ_StoryPanelDemo.h"

#include "BTLECentralManager.h"
#include "QZ_DemoPointer.h"
#include "QZ_DemoSteps.h"
#include "QZ_DeviceTabStrip.h"
#include "QZ_HomeDeviceEntries.h"
#include "QZ_Localizable.h"
#include "QZ_MainViewController.h"
#include "QZ_ScriptedAudioRoute.h"
#include "QZ_ShortcutButton.h"
#include "QZ_StoryToy.h"

#include <QAbstractButton>
#include <QPushButton>

namespace {
constexpr int kConnectButtonId = 1100;
} // namespace

QZ_StoryPanelDemo::QZ_StoryPanelDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)),
      mSteps(new QZ_DemoSteps(QStringLiteral("story panel"), std::move(done), this))
{
    mSteps->setBeforeEachStep([this] { QZ_Demo::answerWorldAlerts(mWindow); });
}

QZ_MainViewController *QZ_StoryPanelDemo::home() const
{
    return mWindow ? mWindow->findChild<QZ_MainViewController *>() : nullptr;
}

QWidget *QZ_StoryPanelDemo::connectButton() const
{
    QZ_MainViewController *tab = home();
    return tab ? tab->findChild<QZ_ShortcutButton *>(QStringLiteral("function_%1").arg(kConnectButtonId)) : nullptr;
}

QString QZ_StoryPanelDemo::connectTitle() const
{
    auto *button = qobject_cast<QZ_ShortcutButton *>(connectButton());
    return button && button->isVisible() ? button->text() : QString();
}

void QZ_StoryPanelDemo::start()
{
    auto *route = dynamic_cast<QZ_ScriptedAudioRoute *>(&QZ_AudioRoute::instance());
    QZ_MainViewController *tab = home();
    if (!route || !QZ_StoryToy::installed() || !tab || !tab->mIconScrollview()) {
        mSteps->finish(QStringLiteral("no story toy facade, scripted sound route or home tab"));
        return;
    }
    // The toy of the tour before goes; the sound stays on it, as a guardian leaves it.
    BTLECentralManager::shared()->stopConnectBT();
    route->routeTo(QStringLiteral("VedeVeve"));
    const auto buttons = tab->mIconScrollview()->buttons();
    for (int i = 0; i < tab->mWearArray().size() && i < buttons.size(); ++i)
        if (QZ_HomeDeviceEntries::type(tab->mWearArray().at(i).toMap()) == QZ_HomeDeviceEntries::StoryToy) {
            // The strip scrolls: a guardian with many devices brings the toy's tab into view first.
            tab->mIconScrollview()->ensureWidgetVisible(buttons.at(i));
            QZ_DemoPointer::tap(buttons.at(i));
        }
    mSteps->waitFor(QStringLiteral("the story panel"),
                    [this] { return connectTitle() == QZ_Localizable::text(QStringLiteral("连接故事机")); },
                    [this] {
                        mScreenshot(QStringLiteral("280-story-panel-connect.png"));
                        pressConnect();
                    });
}

void QZ_StoryPanelDemo::pressConnect()
{
    QZ_DemoPointer::tap(connectButton());
    mSteps->setStepMsecs(QZ_DemoSteps::kPollMsecs); // the link connects within a second or two
    mSteps->waitFor(QStringLiteral("the panel connecting"),
                    [this] { return connectTitle() == QZ_Localizable::text(QStringLiteral("连接中")); },
                    [this] {
                        mScreenshot(QStringLiteral("281-story-panel-connecting.png"));
                        mSteps->waitFor(
                            QStringLiteral("the panel connected"),
                            [this] { return connectTitle() == QZ_Localizable::text(QStringLiteral("连接成功")); },
                            [this] {
                                mScreenshot(QStringLiteral("282-story-panel-connected.png"));
                                mSteps->finish();
                            },
                            QZ_DemoSteps::kAttempts);
                    },
                    QZ_DemoSteps::kAttempts);
}
