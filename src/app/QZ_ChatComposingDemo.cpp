/*
 * Drives the chat screen through one long chain of callbacks, first on one watch and then on the
 * next. Each method acts on the live screen and hands its follow-up to mSteps, which runs it after
 * a pause or once a condition holds. The screen is looked up through chat() at each step and not
 * kept, because the second watch's chat is opened after the first one's has been dismissed. The
 * chain ends in mSteps->finish(), with a reason as its argument where a watch or its text button
 * is lacking.
 */
#include "QZ_ChatComposingDemo.h"

#include "QZLib.h"
#include "QZ_ChatBottomBar.h"
#include "QZ_ChatMessageTable.h"
#include "QZ_DemoPointer.h"
#include "QZ_DemoSteps.h"
#include "QZ_GlobalData.h"
#include "QZ_NavigationController.h"
#include "QZ_TellCpatureView.h"
#include "QZ_VoiceViewController.h"

#include <QLineEdit>
#include <QPushButton>
#include <utility>

QZ_ChatComposingDemo::QZ_ChatComposingDemo(QWidget *window, Screenshot screenshot, std::function<void()> done,
                                           QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)),
      mSteps(new QZ_DemoSteps(QStringLiteral("chat composing"), std::move(done), this))
{
}

void QZ_ChatComposingDemo::shoot(const QString &name)
{
    // The living world's alerts (a fence crossed, say) would cover the bar.
    QZ_Demo::dismissAlerts(mWindow);
    mScreenshot(name);
}

// Null when there is no navigation or when another screen is on top, so the wait conditions test
// it before they ask the screen for anything.
QZ_VoiceViewController *QZ_ChatComposingDemo::chat() const
{
    QZ_NavigationController *navigation = QZLib::shareQZ()->getLibNavi();
    return navigation ? qobject_cast<QZ_VoiceViewController *>(navigation->topViewController()) : nullptr;
}

void QZ_ChatComposingDemo::start()
{
    openChat(0, [this] { showEmoticons(); });
}

// The watch is an index from zero: with a single watch, openChat(1) finds 1 <= 1 and finishes with
// "no watch 2". Otherwise the follow-up waits until the chat is both on top and visible.
void QZ_ChatComposingDemo::openChat(int watch, std::function<void()> then)
{
    const QVariantList devices = QZ_GlobalData::shareQZData()->getTotalDeviceArray();
    if (devices.size() <= watch) {
        mSteps->finish(QStringLiteral("no watch %1").arg(watch + 1));
        return;
    }
    QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(QZ_FunctionId::VoiceChat), mWindow,
                                                                devices.at(watch).toMap());
    mSteps->waitFor(QStringLiteral("the chat screen"), [this] { return chat() && chat()->isVisible(); }, std::move(then));
}

void QZ_ChatComposingDemo::closeChat()
{
    // Tested first so that a different screen on top is not dismissed in its place.
    if (chat())
        QZLib::shareQZ()->getLibNavi()->dismissViewController();
}

void QZ_ChatComposingDemo::showEmoticons()
{
    // The pack the screen asks for at load rebuilds the bar with its emoticon button.
    mSteps->waitFor(QStringLiteral("the emoticon pack"), [this] { return chat() && chat()->bottomView()->emoticonButton(); }, [this] {
        chat()->bottomView()->emoticonButton()->click();
        mSteps->later([this] {
            shoot(QStringLiteral("110-chat-emoticon-panel.png"));
            // Calls the screen's action directly instead of clicking in the panel, so this step
            // does not depend on where the panel lays out its emoticons.
            chat()->sendEmojiBtnAction(0);
            mSteps->later([this] {
                shoot(QStringLiteral("111-chat-emoticon-sent.png"));
                recordBriefly();
            });
        });
    });
}

void QZ_ChatComposingDemo::recordBriefly()
{
    // A press let go at once: too short a voice, or no microphone on this machine. Either way
    // the guardian is told why nothing was sent.
    QZ_DemoPointer::tap(chat()->bottomView()->recordButton());
    const auto told = [this] {
        return QZ_Demo::shownAlert(mWindow, "语音最短时长一秒") || QZ_Demo::shownAlert(mWindow, "无法录音");
    };
    mSteps->waitFor(QStringLiteral("the recording's alert"), told, [this] {
        // Taken directly and not through shoot(), which would dismiss the very alert this picture
        // is for.
        mScreenshot(QStringLiteral("111a-chat-recording-alert.png"));
        QZ_Demo::dismissAlerts(mWindow);
        closeChat();
        // chat() cannot tell one watch's screen from another's. Were the first chat still on top,
        // the wait in openChat() would pass on it at once, hence the pause between closing and
        // opening.
        mSteps->later([this] { openChat(1, [this] { typeText(); }); });
    });
}

void QZ_ChatComposingDemo::typeText()
{
    // This pointer serves the calls made right here; the delayed steps below ask chat() for the
    // bar again.
    QZ_ChatBottomBar *bar = chat()->bottomView();
    if (!bar->chatTypeButton()) {
        mSteps->finish(QStringLiteral("the second watch has no text functions"));
        return;
    }
    bar->chatTypeButton()->click();
    bar->textField()->setText(QStringLiteral("放学在校门口等你"));
    bar->moreButton()->click();
    mSteps->later([this] {
        shoot(QStringLiteral("112-chat-text-and-function-panel.png"));
        // setText() sends no key events, so the field's own signal is raised in place of an Enter
        // press.
        emit chat()->bottomView()->textField()->returnPressed();
        mSteps->waitFor(QStringLiteral("the text in the conversation"), [this] {
            // The newest message must be a text and an outgoing one. A text that arrives from the
            // watch has mIsRecieved set and does not satisfy the wait.
            const auto &messages = chat()->tableView()->messages();
            return !messages.isEmpty() && messages.last().mSourceType == QLatin1String("TX") && !messages.last().mIsRecieved;
        }, [this] {
            shoot(QStringLiteral("113-chat-text-sent.png"));
            askSnapshot();
        });
    });
}

void QZ_ChatComposingDemo::askSnapshot()
{
    chat()->cameraAction();
    // Looks the hint up anew on each call, so one lambda serves both waits: the first for the hint
    // to appear, the second for it to be gone from the window's children after closeAction().
    const auto hint = [this] { return mWindow->findChild<QZ_TellCpatureView *>(); };
    mSteps->waitFor(QStringLiteral("the snapshot hint"), [hint] { return hint() != nullptr; }, [this, hint] {
        shoot(QStringLiteral("114-chat-snapshot-request-hint.png"));
        hint()->closeAction();
        // Shot once the hint has shrunk away, with the request's busy indicator still up.
        mSteps->waitFor(QStringLiteral("the snapshot hint gone"), [hint] { return hint() == nullptr; }, [this] {
            shoot(QStringLiteral("115-chat-snapshot-requested.png"));
            closeChat();
            mSteps->later([this] { mSteps->finish(); });
        });
    });
}
