/*
 * Finds the guide's screens under a window and builds the tour steps that act on them. The lookups
 * run when they are called, and the tap and back steps capture the window and not a screen, so
 * they see whatever list is there when they run. A hidden list counts as none: rowState then gives
 * -1, the tap finds no target and the wait after the back button ends. The silent audio backend is
 * one shared object that the players made by the list's factory point to.
 */
#include "QZ_GuideTourSteps.h"

#include "BTGVMatchPlayer.h"
#include "BTMachineCGCell.h"
#include "BTMachineGuideCGViewController.h"
#include "BTMachineGuideViewController.h"
#include "QZ_MainViewController.h"
#include "QZ_OnDemandStreamAudio.h"
#include "QZ_RecordingPcmOutput.h"
#include "QZ_RecycledRowList.h"
#include "QZ_ShortcutButton.h"

#include <memory>
#include <optional>

namespace {
constexpr int kGuideButtonId = 1103;

// The sound library's decoder, and an output that plays in real time on no device.
class SilentStreamAudio : public QZ_StreamAudioBackend {
public:
    std::unique_ptr<QZ_Mp3StreamDecoder> createDecoder() override { return QZ_OnDemandStreamAudio::instance().createDecoder(); }
    std::unique_ptr<QZ_PcmStreamOutput> createOutput() override { return std::make_unique<QZ_RecordingPcmOutput>(); }
};

SilentStreamAudio &silentAudio()
{
    // The player factory hands out this object's address, so it has to outlive the players. A
    // function-local static is built on the first call and lasts until the program exits.
    static SilentStreamAudio audio;
    return audio;
}
} // namespace

QZ_ShortcutButton *QZ_GuideTourSteps::guideButton(QWidget *window)
{
    // The button is looked up by its object name, function_1103, below the home controller, so a
    // widget of that name elsewhere in the window is not taken for it.
    auto *home = window->findChild<QZ_MainViewController *>();
    return home ? home->findChild<QZ_ShortcutButton *>(QStringLiteral("function_%1").arg(kGuideButtonId)) : nullptr;
}

BTMachineGuideViewController *QZ_GuideTourSteps::guide(QWidget *window)
{
    // findChild returns hidden children too; the visibility test is what makes null mean that the
    // guide is not on screen.
    auto *screen = window->findChild<BTMachineGuideViewController *>();
    return screen && screen->isVisible() ? screen : nullptr;
}

BTMachineGuideCGViewController *QZ_GuideTourSteps::storyList(QWidget *window)
{
    auto *list = window->findChild<BTMachineGuideCGViewController *>();
    return list && list->isVisible() ? list : nullptr;
}

int QZ_GuideTourSteps::rowState(QWidget *window, int row)
{
    BTMachineGuideCGViewController *list = storyList(window);
    BTMachineCGCell *cell = list ? list->cellAt(row) : nullptr;
    return cell ? cell->audioState() : -1;
}

void QZ_GuideTourSteps::playOnSilentOutput(BTMachineGuideCGViewController *list)
{
    // The factory captures nothing, so it stays valid whatever becomes of the window or of this
    // list.
    list->mpm()->setPlayerFactory([] { return new BTGVMatchPlayer(nullptr, {}, &silentAudio()); });
}

QZ_DemoTour QZ_GuideTourSteps::tapStory(QWidget *window, int row)
{
    return QZ_DemoTour(QString()).tapAt(
        QStringLiteral("the story in row %1").arg(row),
        [window]() -> QWidget * {
            BTMachineGuideCGViewController *list = storyList(window);
            return list ? list->tableView()->viewport() : nullptr;
        },
        [window, row](QWidget *viewport) -> std::optional<QPoint> {
            BTMachineGuideCGViewController *list = storyList(window);
            // The cell is asked for again when the tap is due. A row out of sight has no cell, and
            // the tap then gets no point instead of a wrong one.
            BTMachineCGCell *cell = list ? list->cellAt(row) : nullptr;
            if (!cell)
                return std::nullopt;
            // The point must be in the viewport's coordinates; mapTo works here because the cell
            // lies inside the viewport.
            return cell->mapTo(viewport, cell->rect().center());
        });
}

QZ_DemoTour QZ_GuideTourSteps::backFromStoryList(QWidget *window)
{
    return QZ_DemoTour(QStringLiteral("back"))
        .tap(QStringLiteral("the story list's back button"),
             [window]() -> QWidget * {
                 BTMachineGuideCGViewController *list = storyList(window);
                 return list ? list->backButton() : nullptr;
             })
        .waitFor(QStringLiteral("the screen under the story list"), [window] { return !storyList(window); });
}
