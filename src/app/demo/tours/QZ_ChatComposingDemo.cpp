/*
 * Plays a guardian composing messages in two chats: emoticon and voice with the first watch, then
 * text, photo, position, a refused text and a snapshot request with the second. Small lookup
 * functions fetch the chat, its bar and the pop-ups anew for each step, so no step holds a widget
 * that has since been replaced. Most sends are followed by a wait on the newest message in the
 * table, by its kind and sometimes its state, before the screenshot. The chat is closed and
 * reopened between the watches, and the photo is written to a temporary folder before the album
 * step needs it.
 */
#include "QZ_ChatComposingDemo.h"

#include "QZLib.h"
#include "QZ_ChatBottomBar.h"
#include "QZ_ChatMessageTable.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_Demo.h"
#include "QZ_GlobalData.h"
#include "QZ_NavigationController.h"
#include "QZ_TellCpatureView.h"
#include "QZ_VoiceViewController.h"

#include "QZ_ArrivalMarkLocationViewController.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

namespace {
// Long enough for a voice the chat sends and for the microphone's pictures to cycle.
constexpr int kTalkMsecs = 2500;

// Null whenever another screen is on top of the flow, such as the position picker, so a wait on it
// also tells that the chat is back in front.
QZ_VoiceViewController *chat()
{
    return QZ_Demo::topOf<QZ_VoiceViewController>(QZLib::shareQZ()->getLibNavi());
}

// Must not be cached: the bar is rebuilt when the emoticon pack arrives, and buttons taken before
// that may be gone.
QZ_ChatBottomBar *bar()
{
    return chat() ? chat()->bottomView() : nullptr;
}

// The watch is a zero-based index into the bound watches, shown as 1 or 2 in the step's name. It
// must be within the list, which the tour ensures for 0 and 1 by requiring two watches at its
// start.
QZ_DemoTour openChat(QWidget *window, int watch)
{
    return QZ_DemoTour(QStringLiteral("open a chat"))
        .act(QStringLiteral("open the chat of watch %1 by its function").arg(watch + 1),
             [window, watch] {
                 // The list is read when the step runs, so the chat gets the watch's data as it is
                 // then.
                 QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(
                     int(QZ_FunctionId::VoiceChat), window, QZ_GlobalData::shareQZData()->getTotalDeviceArray().at(watch).toMap());
             })
        .waitFor(QStringLiteral("the chat screen"), [] { return chat() && chat()->isVisible(); });
}

// Dismisses the flow only with the chat itself on top; under another screen it leaves the flow as
// it is.
void closeChat()
{
    if (chat())
        QZLib::shareQZ()->getLibNavi()->dismissViewController();
}

// A press let go at once: too short a voice, or no microphone on this machine. Either way the
// guardian is told why nothing was sent.
QZ_CustomTitleAlertView *recordingAlert(QWidget *window)
{
    // One of the two alerts is enough. Null means neither is up, so the same lookup serves to wait
    // for the alert, to find its button and to wait until it has gone.
    QZ_CustomTitleAlertView *alert = QZ_Demo::shownAlert(window, "语音最短时长一秒");
    return alert ? alert : QZ_Demo::shownAlert(window, "无法录音");
}

// Tests for an empty table before last(), which needs at least one message. Only the newest
// message counts: a reply from the watch arriving after the guardian's message makes this false.
bool newestIsSent(const char *sourceType)
{
    const auto &messages = chat()->tableView()->messages();
    return !messages.isEmpty() && messages.last().mSourceType == QLatin1String(sourceType) && !messages.last().mIsRecieved;
}

// The newest message is the guardian's of that kind, in that state.
bool newestSentIs(const char *sourceType, QZ_LuvetraVoiceMode::State state)
{
    // The order of the tests matters: the chat must be there before newestIsSent reads its table,
    // and that in turn ensures there is a last message to take the state from. Unlike newestIsSent
    // alone, this tells a message that is merely in the conversation from one that was sent or has
    // failed.
    return chat() && newestIsSent(sourceType) && chat()->tableView()->messages().last().mVoiceState == state;
}

// The album the guardian picks the chat's photo from.
struct ChatAlbum {
    // The folder and the photo in it are removed when this object is destroyed, so the steps hold
    // it by shared pointer and it lasts as long as they do.
    QTemporaryDir pictures;
    // Gives a path only; the file is there once the step that saves the portrait has run.
    QString photoPath() const { return pictures.filePath(QStringLiteral("chat-photo.png")); }
};

// What the server answers a message it refuses (the simulator's words).
constexpr auto kChatRefusal = "手表不在线,请稍后再试";

QZ_ArrivalMarkLocationViewController *chatPositionPicker()
{
    // The picker is looked for on the same flow as the chat, so chat() is null while this is not.
    return QZ_Demo::topOf<QZ_ArrivalMarkLocationViewController>(QZLib::shareQZ()->getLibNavi());
}

// The sheet the picture button raises: camera or album.
QZ_CustomTitleAlertView *chatPhotoSheet(QWidget *window)
{
    // Found by object name, and a sheet that exists but is hidden counts as absent.
    auto *sheet = window->findChild<QZ_CustomTitleAlertView *>(QStringLiteral("mPhotoSheet"));
    return sheet && sheet->isVisible() ? sheet : nullptr;
}

// Visibility is not asked, so the hint counts as there until it is destroyed. That is what lets
// the wait for its end outlast the shrinking.
QZ_TellCpatureView *snapshotHint(QWidget *window)
{
    return window->findChild<QZ_TellCpatureView *>();
}
} // namespace

QZ_DemoTour QZ_ChatComposingDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    // Captured by value in the steps that need it, which keeps the folder alive after this
    // function returns.
    const auto album = std::make_shared<ChatAlbum>();
    // The steps are bound to their order. The refusal is switched on just before the second text
    // and off again after its failure is shown, so these two controls must stay around that text
    // if steps are moved. The function panel is reopened with the more button before the position
    // and again before the snapshot, because choosing something from it closes it.
    return QZ_DemoTour(QStringLiteral("chat composing"))
        .require(QStringLiteral("two bound watches"), [] { return QZ_GlobalData::shareQZData()->getTotalDeviceArray().size() >= 2; })
        .require(QStringLiteral("a folder for the album's photo"), [album] { return album->pictures.isValid(); })
        .append(openChat(window, 0))
        // The pack the screen asks for at load rebuilds the bar with its emoticon button.
        .waitFor(QStringLiteral("the emoticon pack"), [] { return bar() && bar()->emoticonButton(); })
        .tap(QStringLiteral("the emoticon button"), [] { return bar()->emoticonButton(); })
        .shoot(QStringLiteral("110-chat-emoticon-panel.png"))
        .tap(QStringLiteral("the first emoticon"), [] { return bar()->emoticonButtonAt(0); })
        .shoot(QStringLiteral("111-chat-emoticon-sent.png"))
        .tap(QStringLiteral("the talk button"), [] { return bar()->recordButton(); })
        .waitFor(QStringLiteral("the recording's alert"), [window] { return recordingAlert(window) != nullptr; })
        .shoot(QStringLiteral("111a-chat-recording-alert.png"))
        .tap(QStringLiteral("the alert's button"),
             [window]() -> QWidget * {
                 QZ_CustomTitleAlertView *alert = recordingAlert(window);
                 // The list is checked before constFirst(), which is not allowed on an empty one.
                 return alert && !alert->buttons().isEmpty() ? alert->buttons().constFirst() : nullptr;
             })
        .waitFor(QStringLiteral("the recording's alert gone"), [window] { return recordingAlert(window) == nullptr; })
        // Shot while the finger still holds the button: the microphone in the middle of the chat.
        .dragAndHold(QStringLiteral("the talk button, held"), [] { return bar()->recordButton(); }, QPoint(), kTalkMsecs,
                     [screenshot = stage.screenshot] { screenshot(QStringLiteral("111b-chat-recording.png")); })
        .waitFor(QStringLiteral("the voice in the conversation"), [] { return newestIsSent("DF"); })
        .shoot(QStringLiteral("111c-chat-voice-sent.png"))
        .act(QStringLiteral("close the chat"), closeChat)
        .act(QStringLiteral("a photo of the child in the album"), [album] { QZ_Demo::portraitPicture().save(album->photoPath()); })
        .append(openChat(window, 1))
        .require(QStringLiteral("the second watch's text functions"), [] { return bar()->chatTypeButton() != nullptr; })
        // The panel first: a tap on the bar while typing ends the editing, and that sends the text.
        .tap(QStringLiteral("the more button"), [] { return bar()->moreButton(); })
        .tap(QStringLiteral("the chat-type button"), [] { return bar()->chatTypeButton(); })
        .type(QStringLiteral("the text"), [] { return bar()->textField(); }, QZ_Demo::guardianText(QStringLiteral("放学在校门口等你"), QStringLiteral("I will wait at the school gate")))
        .shoot(QStringLiteral("112-chat-text-and-function-panel.png"))
        .pressKey(QStringLiteral("Return in the text field"), [] { return bar()->textField(); }, Qt::Key_Return)
        .waitFor(QStringLiteral("the text in the conversation"), [] { return newestIsSent("TX"); })
        .shoot(QStringLiteral("113-chat-text-sent.png"))
        .tap(QStringLiteral("the picture button"), [] { return bar()->pictureButton(); })
        .waitFor(QStringLiteral("the photo sheet"), [window] { return chatPhotoSheet(window) != nullptr; })
        .shoot(QStringLiteral("113a-chat-photo-sheet.png"))
        .tap(QStringLiteral("the sheet's \"从相册中选择\""),
             [window]() -> QWidget * {
                 QZ_CustomTitleAlertView *sheet = chatPhotoSheet(window);
                 // The album is the third button, index 2, so the sheet must have more than two.
                 return sheet && sheet->buttons().size() > 2 ? sheet->buttons().at(2) : nullptr;
             })
        .then(QStringLiteral("the photo chosen in the album"), [album] { return QZ_Demo::fileChosen(album->photoPath()); })
        .waitFor(QStringLiteral("the photo in the conversation, sent"),
                 [] { return newestSentIs("DI", QZ_LuvetraVoiceMode::State::Sent); })
        .shoot(QStringLiteral("113b-chat-photo-sent.png"))
        .tap(QStringLiteral("the more button for the position"), [] { return bar()->moreButton(); })
        .tap(QStringLiteral("the position button"), [] { return bar()->locationButton(); })
        .waitFor(QStringLiteral("the position picker at the phone's place"),
                 [] { return chatPositionPicker() && !chatPositionPicker()->formattedAddress().isEmpty(); })
        .shoot(QStringLiteral("113c-chat-position-picker.png"))
        .tap(QStringLiteral("the picker's save"), []() -> QWidget * { return chatPositionPicker() ? chatPositionPicker()->saveButton() : nullptr; })
        .waitFor(QStringLiteral("the position in the conversation, sent"),
                 [] { return chat() && chat()->isVisible() && newestSentIs("PO", QZ_LuvetraVoiceMode::State::Sent); })
        .shoot(QStringLiteral("113d-chat-position-sent.png"))
        // The watch is out of reach: the server refuses the next text, which stays in the
        // conversation marked as failed.
        .control(QStringLiteral("chat answer refuse"))
        .type(QStringLiteral("a text the server refuses"), [] { return bar()->textField(); },
              QZ_Demo::guardianText(QStringLiteral("记得带水杯"), QStringLiteral("Remember your water bottle")))
        .pressKey(QStringLiteral("Return in the text field"), [] { return bar()->textField(); }, Qt::Key_Return)
        .waitFor(QStringLiteral("the server's refusal"), [window] { return QZ_Demo::shownAlert(window, kChatRefusal) != nullptr; })
        .shoot(QStringLiteral("113e-chat-text-refused.png"))
        .tap(QStringLiteral("\"确定\" on the refusal"),
             [window]() -> QWidget * {
                 // The alert is looked up by the same words as the wait before it, so another
                 // alert is not dismissed by mistake.
                 QZ_CustomTitleAlertView *alert = QZ_Demo::shownAlert(window, kChatRefusal);
                 return alert && !alert->buttons().isEmpty() ? alert->buttons().constFirst() : nullptr;
             })
        .waitFor(QStringLiteral("the refusal gone and the text marked as failed"),
                 [window] {
                     // Both must hold: the alert has gone and the newest message is still the
                     // guardian's text, now in the failed state. Testing the alert alone could
                     // take the picture before the mark is there.
                     return !QZ_Demo::shownAlert(window, kChatRefusal)
                         && newestSentIs("TX", QZ_LuvetraVoiceMode::State::Failed);
                 })
        .shoot(QStringLiteral("113f-chat-text-failed.png"))
        .control(QStringLiteral("chat answer accept"))
        // A choice of the panel puts the panel away.
        .tap(QStringLiteral("the more button again"), [] { return bar()->moreButton(); })
        .tap(QStringLiteral("the snapshot button"), [] { return bar()->cameraButton(); })
        .waitFor(QStringLiteral("the snapshot hint"), [window] { return snapshotHint(window) != nullptr; })
        .shoot(QStringLiteral("114-chat-snapshot-request-hint.png"))
        .tap(QStringLiteral("\"知道了\" on the hint"),
             [window]() -> QWidget * {
                 // Fetched again at the tap; null if the hint has gone by then.
                 QZ_TellCpatureView *hint = snapshotHint(window);
                 return hint ? hint->closeButton() : nullptr;
             })
        // Shot once the hint has shrunk away, with the request's busy sign still up.
        .waitFor(QStringLiteral("the snapshot hint gone"), [window] { return snapshotHint(window) == nullptr; })
        .shootWithToast(QStringLiteral("115-chat-snapshot-requested.png"))
        .act(QStringLiteral("close the chat"), closeChat);
}
