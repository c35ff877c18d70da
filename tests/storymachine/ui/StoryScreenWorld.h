/*
 * Puts the process-wide hooks a story screen depends on in place and takes them away again.
 * setUp() comes first: it resets the test world, installs the simulated Bluetooth, the sound route
 * and the dialog presenter, writes the list and the tips, and shows the window last. A test then
 * puts its screen on the stack with push() and can bring the link up with connectToy(). What came
 * of it is read through the presenter's calls, intervalsWritten(), dialogs() and toasts().
 * tearDown() has to run before the struct goes, because the hooks point at objects it owns.
 */
#pragma once

#include "QZTest.h"
// A phone-sized window with a navigation stack, the story toy in a loopback world behind the
// shared link, the phone's sound on the toy, the radish tips in place, the device-name list fresh,
// and the link's dialogs recorded: the world the module's screens are driven in, on virtual time.

#include "BTHelper.h"
#include "BTLECentralManager.h"
#include "BTLinkPresenter.h"
#include "BTMachineDownData.h"
#include "BTMachineDownloadManager.h"
#include "BTPopupDialog.h"
#include "BTSettingKeys.h"
#include "BTUserDefaults.h"
#include "BTUtilityClass.h"
#include "QZTestWorld.h"
#include "QZ_BaseViewController.h"
#include "QZ_Clock.h"
#include "QZ_KeyWindow.h"
#include "QZ_LoopbackBleWorld.h"
#include "QZ_LoopbackStoryToy.h"
#include "QZ_NavigationController.h"
#include "QZ_ScriptedAudioRoute.h"
#include "QZ_Timing.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

// Notes the name of each request and shows nothing. The callbacks passed in are dropped without
// being called, so a question such as askDisconnect stays unanswered.
class RecordingStoryPresenter : public BTLinkPresenter {
public:
    QStringList calls;
    // The flag becomes part of the entry, as "bluetooth:1" for an open door and "bluetooth:0" for
    // a closed one.
    void showBluetoothDialog(bool doorOpen) override { calls << QStringLiteral("bluetooth:%1").arg(doorOpen); }
    void showWaitingDialog(std::function<void()>) override { calls << "waiting"; }
    void removeWaitingDialog() override { calls << "removeWaiting"; }
    void showA2dpOffDialog(std::function<void()>) override { calls << "a2dpOff"; }
    void showDontSupportDialog(const QString &) override { calls << "dontSupport"; }
    void showDisconnectHelpDialog() override { calls << "disconnectHelp"; }
    void askDisconnect(std::function<void()>) override { calls << "askDisconnect"; }
};

struct StoryScreenWorld {
    std::unique_ptr<QZ_LoopbackBleWorld> ble;
    // Built on the pointer to ble, so ble has to outlive it; the order of these two members
    // ensures that on destruction as well.
    std::unique_ptr<QZ_LoopbackStoryToy> toy;
    QZ_ScriptedAudioRoute route;
    RecordingStoryPresenter presenter;
    std::unique_ptr<QWidget> window;
    // The layout makes it a child of window, which deletes it, so the pointer is of use only
    // between setUp() and tearDown().
    QZ_NavigationController *navigation = nullptr;

    // Passing false for tips leaves the radish files unwritten, for tests that need them absent.
    void setUp(const QZ_LoopbackStoryToy::Options &toyOptions = {}, bool tips = true)
    {
        QZTestWorld::reset();
        // Fixed before writeList() runs, because the list's time is taken from this clock: with
        // both at 1765000000 s the list has no age.
        QZ_Clock::setFixedNow(QDateTime::fromMSecsSinceEpoch(1765000000000LL));
        BTUserDefaults::setBool(true, BTSettingKeys::doorOpen);
        ble = std::make_unique<QZ_LoopbackBleWorld>();
        toy = std::make_unique<QZ_LoopbackStoryToy>(ble.get(), toyOptions);
        // Installed before connectToy() or a screen asks for the shared link, so that the link
        // finds the simulated radio.
        QZ_BleCentralSource::install(ble.get());
        route.routeTo(QStringLiteral("VedeVeve"));
        QZ_AudioRoute::setInstance(&route);
        BTLinkPresenter::install(&presenter);
        writeList(QStringLiteral("https://127.0.0.1:9/radishTip.zip"));
        if (tips)
            writeTips();

        window = std::make_unique<QWidget>();
        window->resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
        QZ_KeyWindow::setWindow(window.get());
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto *root = new QZ_BaseViewController;
        root->setObjectName(QStringLiteral("root"));
        root->setTitle(QStringLiteral("root"));
        navigation = new QZ_NavigationController(root);
        layout->addWidget(navigation);
        // The helper keeps the stack for the whole process, so each setUp() has to hand it the new
        // one.
        BTHelper::getInstance()->setSelectedNav(navigation);
        window->show();
        // Exposure depends on the window system and needs a real wait; dialogs() and busy() rely
        // on visibility inside this window.
        QVERIFY(QTest::qWaitForWindowExposed(window.get(), QZTest::kEventMsecs));
    }

    void tearDown()
    {
        // Cleared before the window is destroyed, so that code running during its destruction does
        // not find it as the key window.
        QZ_KeyWindow::setWindow(nullptr);
        window.reset();
        // Objects given to deleteLater() are destroyed here, while the link, the toy and the radio
        // they may use still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The shared downloader lives on: its transfers end before the next test's world.
        BTMachineDownloadManager *downloads = BTMachineDownloadManager::shared();
        // Waits until none of the three downloads is queued; a transfer still running could
        // otherwise write into the next test's folder.
        QTRY_VERIFY(!downloads->isInDownloadQueue(BTMachineDownData::RadishPack)
                    && !downloads->isInDownloadQueue(BTMachineDownData::FreezePack)
                    && !downloads->isInDownloadQueue(BTMachineDownData::LinkList));
        // Asking shared() for a link that was not made yet would be the wrong way round, so its
        // existence is checked first. The link goes before the toy and the radio it works through.
        if (BTLECentralManager::isInstanceInitialized())
            delete BTLECentralManager::shared();
        toy.reset();
        // The source is uninstalled before ble is destroyed, so the hook does not point at a
        // deleted object.
        QZ_BleCentralSource::install(nullptr);
        ble.reset();
        BTLinkPresenter::install(nullptr);
        QZ_AudioRoute::setInstance(nullptr);
        QZ_Clock::reset();
    }

    static QString machineFolder() { return BTUtilityClass::machineRootFolderPath(); }

    // A fresh list naming the radish pack's address (and the freeze pack's).
    static void writeList(const QString &radishUrl, const QString &klutzUrl = QStringLiteral("https://127.0.0.1:9/klutz.zip"))
    {
        // The addresses lead to the local machine, so a download started by a test does not leave
        // it.
        const QJsonObject list{{"stamp", 1},
                               {"deviceNames", QJsonArray{"VedeVeve"}},
                               {"sleepStory", "https://127.0.0.1:9/sleep.zip"},
                               {"commonTip", "https://127.0.0.1:9/common.zip"},
                               {"radishTip", radishUrl},
                               {"klutzTip", klutzUrl}};
        QFile file(QDir(machineFolder()).filePath(BTMachineDownloadManager::kListFile));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(list).toJson());
        // The setting holds seconds, hence the division: 1765000000000 ms is stored as 1765000000.
        BTUserDefaults::setInteger(QZ_Clock::currentMSecsSinceEpoch() / 1000, BTSettingKeys::linkListTime);
    }

    static void writeTips()
    {
        QDir folder(machineFolder());
        QVERIFY(folder.mkpath(QStringLiteral("radishTip")));
        // The names are relative to the machine folder, and the radishTip folder must exist first,
        // since opening a file does not create its folder.
        for (const QString &name : BTMachineDownloadManager::radishFiles()) {
            QFile tip(folder.filePath(name));
            QVERIFY(tip.open(QIODevice::WriteOnly));
            // Three bytes are enough for a file that is present and not empty; there is no sound
            // in it to play.
            tip.write("ID3");
        }
    }

    // The freeze game's tips: the pack's files and the ones the game plays besides (1-4, the music).
    static void writeFreezeTips()
    {
        QDir folder(machineFolder());
        QVERIFY(folder.mkpath(QStringLiteral("muTouTip")));
        QStringList names = BTMachineDownloadManager::freezeFiles();
        // These names come without a folder, so muTouTip/ is put in front to match the pack's own
        // entries.
        for (const char *more : {"1.mp3", "2.mp3", "3.mp3", "4.mp3", "background.mp3"})
            names << QStringLiteral("muTouTip/") + QLatin1String(more);
        for (const QString &name : names) {
            QFile tip(folder.filePath(name));
            QVERIFY(tip.open(QIODevice::WriteOnly));
            tip.write("ID3");
        }
    }

    // Connects the shared link to the toy (the sound already on it).
    static void connectToy()
    {
        // The false asks for no waiting dialog, so a connection made here does not add that entry
        // to the presenter's calls.
        BTLECentralManager::shared()->startConnectBTWithWaitingFlg(false);
        QZ_Timing::advance(3000);
        // Being connected is not enough for this check; it also needs the sound on the toy, which
        // setUp() arranged through the route.
        QVERIFY(BTLECentralManager::shared()->isConnectBTCanPlay());
    }

    // Returns the screen with its own type, so a test can create, push and keep it in one
    // statement. Advancing by 0 runs what is due at once without moving the time on.
    template <typename Screen>
    Screen *push(Screen *screen)
    {
        navigation->pushViewController(screen);
        QZ_Timing::advance(0);
        return screen;
    }

    // The frames the phone wrote to the toy's report interval, in order.
    QList<qint32> intervalsWritten() const
    {
        QList<qint32> values;
        // The six header bytes followed by 02, the command type for the report interval.
        const QByteArray prefix = QByteArray::fromHex("54544850000102");
        // Four bytes must follow the prefix exactly, which also keeps the read below inside the
        // write. C8 00 00 00 is little-endian and gives 200.
        for (const QByteArray &write : ble->writesTo(toy->address()))
            if (write.startsWith(prefix) && write.size() == prefix.size() + 4)
                values << qFromLittleEndian<qint32>(write.constData() + prefix.size());
        return values;
    }

    QList<BTPopupDialog *> dialogs(const QString &name) const
    {
        QList<BTPopupDialog *> shown;
        // A dialog that was closed can remain a child of the window for a while, so only visible
        // ones count.
        for (BTPopupDialog *dialog : window->findChildren<BTPopupDialog *>(name))
            if (dialog->isVisible())
                shown << dialog;
        return shown;
    }

    static QStringList toasts() { return QZTestWorld::notifier().textsOfKind(QStringLiteral("toast")); }
    // The screen's busy indicator, once its fade has run.
    static bool busy(QZ_BaseViewController *screen)
    {
        // This moves the time on by a second, so other timers that fall due run as well; a test
        // that counts time has to allow for it.
        QZ_Timing::advance(1000);
        return screen->HUD() && screen->HUD()->isVisible();
    }
};
