/*
 * Walks through reading a chat: the first watch's conversation, a voice playing, a snapshot opened
 * in its viewer and the hint before a snapshot request. Messages are found by searching the table
 * from its end, pop-ups by searching the window for their type. The pause after a step is
 * shortened for the voice alone and then set back, so changing the order of the settle calls
 * changes what the pictures catch.
 */
#include "QZ_ChatScreenDemo.h"

#include "QZLib.h"
#include "QZ_ChatCellBase.h"
#include "QZ_ChatMessageTable.h"
#include "QZ_CheckCaptureView.h"
#include "QZ_Demo.h"
#include "QZ_GlobalData.h"
#include "QZ_NavigationController.h"
#include "QZ_TellCpatureView.h"
#include "QZ_VoiceCapturePicCell.h"
#include "QZ_VoiceViewController.h"

#include <QLabel>
#include <QPushButton>

namespace {
// The tour's usual pause, set at the start and again after the voice, which needs the shorter one.
constexpr int kChatStepMsecs = 1200;
// Long enough for the voice to start playing, short enough to catch it playing.
constexpr int kPlayingMsecs = 700;

QZ_VoiceViewController *chatScreen()
{
    return QZ_Demo::topOf<QZ_VoiceViewController>(QZLib::shareQZ()->getLibNavi());
}

// The cell of the newest message of that kind, received or not, scrolled into sight (only a row
// in sight has a cell); null when there is none.
QZ_ChatCellBase *newestCellOf(const QString &type)
{
    // Scrolls the table as a side effect, so calling it also changes what the next screenshot
    // shows.
    QZ_VoiceViewController *chat = chatScreen();
    if (!chat)
        return nullptr;
    QZ_ChatMessageTable *table = chat->tableView();
    // Goes from the last row up and stops at the first match. With the kinds DF, TX, DF, DI in
    // rows 0 to 3, asking for DF gives row 2. An empty table starts at -1 and skips the loop.
    for (int row = table->numberOfRows() - 1; row >= 0; --row)
        if (table->messageAt(row).mSourceType == type) {
            table->scrollToRow(row);
            return table->cellAt(row);
        }
    return nullptr;
}

// Pop needs an isClosing() of its own. A pop-up on its way out is passed over, so a tap cannot
// land on it; the waits for closing use findChild instead, which holds until the object is
// destroyed.
template<class Pop>
Pop *shownPop(QWidget *window)
{
    const QList<Pop *> pops = window->findChildren<Pop *>();
    for (Pop *pop : pops)
        if (pop->isVisible() && !pop->isClosing())
            return pop;
    return nullptr;
}
} // namespace

QZ_DemoTour QZ_ChatScreenDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    return QZ_DemoTour(QStringLiteral("chat screen"))
        .settle(kChatStepMsecs)
        .require(QStringLiteral("a bound watch"), [] { return !QZ_GlobalData::shareQZData()->getTotalDeviceArray().isEmpty(); })
        .act(QStringLiteral("open the first watch's chat by its function"),
             [window] {
                 // first() needs a watch in the list, which the requirement before this step
                 // ensures.
                 QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(
                     int(QZ_FunctionId::VoiceChat), window, QZ_GlobalData::shareQZData()->getTotalDeviceArray().first().toMap());
             })
        .waitFor(QStringLiteral("the chat screen"), [] { return chatScreen() && chatScreen()->isVisible(); })
        .shoot(QStringLiteral("52-chat-conversation.png"))
        .settle(kPlayingMsecs)
        .tap(QStringLiteral("the newest voice message"), [] { return newestCellOf(QStringLiteral("DF")); })
        .shoot(QStringLiteral("53-chat-voice-playing.png"))
        .settle(kChatStepMsecs)
        .tap(QStringLiteral("the newest snapshot"),
             []() -> QWidget * {
                 // The cast gives null both when no such message exists and when its cell is of
                 // another class, so only a snapshot cell is tapped.
                 auto *cell = qobject_cast<QZ_VoiceCapturePicCell *>(newestCellOf(QStringLiteral("DI")));
                 return cell ? cell->photoButton() : nullptr;
             })
        .waitFor(QStringLiteral("the snapshot viewer"), [window] { return shownPop<QZ_CheckCaptureView>(window) != nullptr; })
        .shoot(QStringLiteral("54-chat-snapshot-viewer.png"))
        // A tap on the picture closes the viewer and keeps the snapshot.
        .tapAt(QStringLiteral("the snapshot in the viewer"), [window] { return shownPop<QZ_CheckCaptureView>(window); },
               [](QWidget *viewer) -> std::optional<QPoint> {
                   // The cast holds because the widget passed in is the one the lookup above
                   // returned. The centre is in the coordinates of the image view's parent.
                   return static_cast<QZ_CheckCaptureView *>(viewer)->imageView()->geometry().center();
               })
        .waitFor(QStringLiteral("the viewer closed"), [window] { return !window->findChild<QZ_CheckCaptureView *>(); })
        // This watch has no snapshot button on its bar: the hint its request shows, opened as the
        // screen opens it.
        .act(QStringLiteral("show the hint before a snapshot request"), [window] { (new QZ_TellCpatureView(window))->popShow(); })
        .waitFor(QStringLiteral("the hint"), [window] { return shownPop<QZ_TellCpatureView>(window) != nullptr; })
        .shoot(QStringLiteral("55-chat-snapshot-hint.png"))
        .tap(QStringLiteral("\"知道了\" on the hint"),
             [window]() -> QWidget * {
                 // Skips a hint that is already closing, so the button tapped belongs to one still
                 // open.
                 QZ_TellCpatureView *hint = shownPop<QZ_TellCpatureView>(window);
                 return hint ? hint->closeButton() : nullptr;
             })
        .waitFor(QStringLiteral("the hint closed"), [window] { return !window->findChild<QZ_TellCpatureView *>(); })
        .act(QStringLiteral("close the chat"), [] { QZLib::shareQZ()->getLibNavi()->dismissViewController(); });
}
