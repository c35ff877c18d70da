/*
 * Walks the first watch's conversation in a fixed order: open, play a voice, view a snapshot, show
 * the request hint, close. The steps are spaced by set delays and do not test whether the screen
 * is ready, so a step looks the chat up again and has a way on when it is absent. Views that may
 * be destroyed during a delay are held in a QPointer. The early exits as well as the full walk end
 * in mDone(), which lets the caller carry on.
 */
#include "QZ_ChatScreenDemo.h"

#include "QZLib.h"
#include "QZ_ChatMessageTable.h"
#include "QZ_CheckCaptureView.h"
#include "QZ_GlobalData.h"
#include "QZ_NavigationController.h"
#include "QZ_TellCpatureView.h"
#include "QZ_VoiceCapturePicCell.h"
#include "QZ_VoiceViewController.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace {
constexpr int kStepMsecs = 1200;

QZ_VoiceViewController *chatScreen()
{
    QZ_NavigationController *navigation = QZLib::shareQZ()->getLibNavi();
    return navigation ? qobject_cast<QZ_VoiceViewController *>(navigation->topViewController()) : nullptr;
}

// The last row of that kind (the newest, in view), received or not; -1 when there is none.
int lastRowOf(const QZ_VoiceViewController *chat, const QString &type)
{
    // Searches upwards from the bottom. For rows of type DF, DI, DF the answer is 2 for "DF", 1
    // for "DI" and -1 for "TX".
    for (int row = chat->tableView()->numberOfRows() - 1; row >= 0; --row)
        if (chat->tableView()->messageAt(row).mSourceType == type)
            return row;
    return -1;
}
} // namespace

QZ_ChatScreenDemo::QZ_ChatScreenDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)), mDone(std::move(done))
{
}

// Passing this as the timer's context drops the pending step if the demo is destroyed first; the
// steps capture this and would otherwise run on a dead object.
void QZ_ChatScreenDemo::later(std::function<void()> step)
{
    QTimer::singleShot(kStepMsecs, this, std::move(step));
}

void QZ_ChatScreenDemo::start()
{
    const QVariantList devices = QZ_GlobalData::shareQZData()->getTotalDeviceArray();
    if (devices.isEmpty()) {
        mDone();
        return;
    }
    QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(QZ_FunctionId::VoiceChat), mWindow,
                                                                devices.first().toMap());
    later([this] {
        mScreenshot(QStringLiteral("52-chat-conversation.png"));
        playFirstVoice();
    });
}

void QZ_ChatScreenDemo::playFirstVoice()
{
    QZ_VoiceViewController *chat = chatScreen();
    if (!chat) {
        mDone();
        return;
    }
    chat->tableViewDidSelectRow(lastRowOf(chat, QStringLiteral("DF")));
    // A shorter wait than the usual 1200 ms, since the picture has to be taken while the voice is
    // still playing.
    QTimer::singleShot(700, this, [this] {
        mScreenshot(QStringLiteral("53-chat-voice-playing.png"));
        showSnapshot();
    });
}

// Without a chat screen or a snapshot cell the viewer is skipped and the walk goes on with the
// hint, so picture 54 is then absent between 53 and 55.
void QZ_ChatScreenDemo::showSnapshot()
{
    QZ_VoiceViewController *chat = chatScreen();
    const int row = chat ? lastRowOf(chat, QStringLiteral("DI")) : -1;
    if (chat)
        chat->tableView()->scrollToRow(row); // only a row in sight has a cell
    auto *cell = chat ? qobject_cast<QZ_VoiceCapturePicCell *>(chat->tableView()->cellAt(row)) : nullptr;
    if (!cell) {
        showHint();
        return;
    }
    // A QPointer, because the viewer may be gone by the time the delayed step runs; the tap is
    // then left out.
    QPointer<QZ_CheckCaptureView> viewer = cell->clickBtnAction();
    later([this, viewer] {
        mScreenshot(QStringLiteral("54-chat-snapshot-viewer.png"));
        if (viewer) {
            // A tap on the picture closes the viewer and keeps the snapshot.
            const QPointF centre = viewer->imageView()->geometry().center();
            // The event goes straight to the viewer, so its position must be in the viewer's
            // coordinates. geometry() is relative to the parent, which makes this point right as
            // long as the image view is a direct child of the viewer. The pressed buttons are
            // empty because a release reports the state after the button is up.
            QMouseEvent tap(QEvent::MouseButtonRelease, centre, viewer->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
            QCoreApplication::sendEvent(viewer, &tap);
        }
        later([this] { showHint(); });
    });
}

void QZ_ChatScreenDemo::showHint()
{
    auto *hint = new QZ_TellCpatureView(mWindow);
    hint->popShow();
    // The window owns the hint, but the hint may go before the delay ends, so it is checked again
    // before closeAction().
    QPointer<QZ_TellCpatureView> shown(hint);
    later([this, shown] {
        mScreenshot(QStringLiteral("55-chat-snapshot-hint.png"));
        if (shown)
            shown->closeAction();
        later([this] { closeChat(); });
    });
}

void QZ_ChatScreenDemo::closeChat()
{
    // mDone() runs whether or not there was a chat to dismiss, otherwise the caller would wait for
    // ever.
    if (chatScreen())
        QZLib::shareQZ()->getLibNavi()->dismissViewController();
    mDone();
}
