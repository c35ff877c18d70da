// The chat screen's bottom bar: hold to talk, text, emoticons and the function panel.
#include "QZ_VoiceViewController.h"

#include "QZ_ChatBottomBar.h"
#include "QZ_EmoticonPack.h"
#include "QZ_GlobalData.h"
#include "QZ_HoldToTalk.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_PhotoPicking.h"
#include "QZ_Preferences.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketObject.h"
#include "QZ_SocketWatchDo.h"
#include "QZ_SystemConfig.h"
#include "QZ_TellCpatureView.h"
#include "QZ_Timer.h"
#include "QZ_ViewStyle.h"
#include "QZ_VoiceFrameHandler.h"
#include "QZ_VoiceManagerment.h"
#include "QZ_WatchCapabilities.h"
#include "RVZPromptView.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>

namespace {
constexpr int kIndicatorSide = 120;
constexpr int kMicrophoneFrames = 6;

QString imeiOf(const QVariantMap &device)
{
    return device.value(QStringLiteral("imei")).toString();
}
} // namespace

bool QZ_VoiceViewController::hasTextFunctions(const QVariantMap &device)
{
    return QZ_WatchCapabilities::watchIsProductIdAndLargerThanVerNumWithWatchInfo(QString::fromLatin1(kTextProductId), 0,
                                                                             device);
}

// The list is tested first, so the watch's record is not looked at while no emoticon names are
// loaded. That is the state before the first emoticon reply.
bool QZ_VoiceViewController::hasEmoticons(const QVariantMap &device, const QStringList &emoticonNames)
{
    return !emoticonNames.isEmpty() && QZ_SystemConfig::shareSystemConfig()->watchHasChatEmoFunction(device);
}

// Builds the bar from the current watch record and emoticon names. Both go in through the
// constructor, so a change in either needs a new bar, and this method can run again at any time
// after the table exists.
void QZ_VoiceViewController::initBottomView()
{
    // A rebuilt bar keeps the text being typed.
    const QString typing = mBottomView && mBottomView->textField() ? mBottomView->textField()->text() : QString();
    // The typed text has to be read before this line. Deleting the old bar also drops its signal
    // connections, so the connects below do not pile up when the bar is rebuilt.
    delete mBottomView;
    const QStringList emoticons = hasEmoticons(mDeviceDic_, mEmoticonNames) ? mEmoticonNames : QStringList();
    mBottomView = new QZ_ChatBottomBar(hasTextFunctions(mDeviceDic_), emoticons, QZ_GlobalData::shareQZData()->getChatEmoPath(),
                                       this);
    if (QLineEdit *field = mBottomView->textField()) {
        field->setText(typing);
        connect(mBottomView, &QZ_ChatBottomBar::textEditingEnded, this, &QZ_VoiceViewController::textFieldEditingEnded);
    }
    // The recorder outlives the bar: it is made once, with the watch's imei at that moment, and
    // its own signals are connected once. Moving these connects out of the block would make a
    // rebuilt bar show the indicator and the in-flight state twice per recording.
    if (!mHoldToTalk) {
        mHoldToTalk = new QZ_HoldToTalk(this);
        mHoldToTalk->setImei(imeiOf(mDeviceDic_));
        connect(mHoldToTalk, &QZ_HoldToTalk::recordingChanged, this, &QZ_VoiceViewController::showRecordingIndicator);
        connect(mHoldToTalk, &QZ_HoldToTalk::voiceSent, this, &QZ_VoiceViewController::showInFlight);
    }
    connect(mBottomView, &QZ_ChatBottomBar::recordPressed, this, &QZ_VoiceViewController::startRecordAction);
    connect(mBottomView, &QZ_ChatBottomBar::recordReleasedInside, mHoldToTalk, &QZ_HoldToTalk::endRecording);
    connect(mBottomView, &QZ_ChatBottomBar::recordReleasedOutside, mHoldToTalk, &QZ_HoldToTalk::cancelRecordAction);
    connect(mBottomView, &QZ_ChatBottomBar::emoticonTapped, this, &QZ_VoiceViewController::sendEmojiBtnAction);
    connect(mBottomView, &QZ_ChatBottomBar::cameraTapped, this, &QZ_VoiceViewController::cameraAction);
    connect(mBottomView, &QZ_ChatBottomBar::locationTapped, this, &QZ_VoiceViewController::sendLocAction);
    connect(mBottomView, &QZ_ChatBottomBar::pictureTapped, this, &QZ_VoiceViewController::sendPicAction);
    connect(mBottomView, &QZ_ChatBottomBar::heightChanged, this, &QZ_VoiceViewController::initSubViewFrame);
    mBottomView->show();
    initSubViewFrame();
}

// Splits the screen between table and bar. With a height of 600 and a bar of 50, the table takes 0
// to 550 and the bar starts at 550. It runs again when the bar reports a new height, and qMax
// stops the table's height from going negative when the bar is taller than the screen.
void QZ_VoiceViewController::initSubViewFrame()
{
    if (!mBottomView)
        return;
    const int barHeight = mBottomView->shownHeight();
    mTable->setGeometry(0, 0, width(), qMax(0, height() - barHeight));
    mBottomView->setGeometry(0, height() - barHeight, width(), barHeight);
    mBottomView->raise();
    // Centres the square: on a width of 360 it starts at (360 - 120) / 2 = 120.
    if (mRecordingIndicator)
        mRecordingIndicator->move((width() - kIndicatorSide) / 2, (height() - kIndicatorSide) / 2);
}

// Prepares the hidden label and the timer that animates it. It must have run before a recording
// starts, because showRecordingIndicator uses both without a check.
void QZ_VoiceViewController::initRecordingIndicator()
{
    mRecordingIndicator = new QLabel(this);
    mRecordingIndicator->setObjectName(QStringLiteral("mRecordingView"));
    mRecordingIndicator->resize(kIndicatorSide, kIndicatorSide);
    mRecordingIndicator->setAlignment(Qt::AlignCenter);
    mRecordingIndicator->hide();
    // One cycle of the microphone's six pictures a second.
    mMicrophoneFrames = new QZ_Timer(this);
    connect(mMicrophoneFrames, &QZ_Timer::timeout, this, [this] {
        // The counter runs from 1 to 6 to match the picture names: 0 gives 1, 5 gives 6, and 6 % 6
        // + 1 gives 1 again.
        mMicrophoneFrame = mMicrophoneFrame % kMicrophoneFrames + 1;
        // Pixmaps share their data until one is painted on, so drawing the microphone here changes
        // this copy alone and the next frame starts from a plain background.
        QPixmap frame = QZ_ViewStyle::image(QStringLiteral("qzvoice_recording_bg.png"));
        QPainter painter(&frame);
        painter.drawPixmap(frame.rect(), QZ_ViewStyle::image(QStringLiteral("qzvoice_microphone_%1.png").arg(mMicrophoneFrame)));
        // The painter is closed before the label takes the pixmap, so the label receives a
        // finished frame.
        painter.end();
        mRecordingIndicator->setPixmap(frame);
    });
    // Places the label if the bar already exists. Without a bar the call returns early, and
    // initBottomView places the label later.
    initSubViewFrame();
}

void QZ_VoiceViewController::showRecordingIndicator(bool shown)
{
    mRecordingIndicator->setVisible(shown);
    if (shown) {
        mRecordingIndicator->raise();
        // Zero makes the next step draw picture 1, so a new recording does not resume where the
        // last one stopped.
        mMicrophoneFrame = 0;
        // Draws the first picture at once. Otherwise the label would show an old or empty frame
        // for the first 1000 / 6 = 166 milliseconds.
        emit mMicrophoneFrames->timeout();
        mMicrophoneFrames->start(1000 / kMicrophoneFrames);
    } else {
        mMicrophoneFrames->stop();
    }
}

void QZ_VoiceViewController::startRecordAction()
{
    // A touch while the emoticons are open only puts them away.
    if (mBottomView->isEmoticonPanelOpen()) {
        mBottomView->setEmoticonPanelOpen(false);
        return;
    }
    mHoldToTalk->startRecordAction();
}

// Sends what was typed and empties the field. The text is held in its own string, so clearing
// first does not lose it, and a second end-of-editing signal finds an empty field and sends
// nothing.
void QZ_VoiceViewController::textFieldEditingEnded()
{
    QLineEdit *field = mBottomView->textField();
    const QString text = field->text();
    if (text.isEmpty())
        return;
    field->clear();
    QZ_VoiceManagerment::shareInstance()->sendText(imeiOf(mDeviceDic_), text, QZ_SocketObject::getCurrentDate());
}

// Asks for the pack without waiting for it. The names reach mEmoticonNames through the handler set
// up in hearWatchReplies, which should be in place before this call.
void QZ_VoiceViewController::socketGetAllEmoticon()
{
    if (QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        QZ_EmoticonPack::requestPack();
}

void QZ_VoiceViewController::hearWatchReplies()
{
    // The pack is the same for every watch: its reply names none.
    hearReply(QZ_VoiceFrameHandler::kEmoticonPackWord, [this](const QZ_ReplyEvent &reply) {
        if (!reply.succeeded())
            return;
        // The names are read from the local emoticon folder, not from the reply, and the bar is
        // then rebuilt with them. A failed reply leaves both the names and the bar as they were.
        mEmoticonNames = QZ_GlobalData::shareQZData()->getAllEmoticonImgFileName();
        initBottomView();
    });
}

// The index counts in mEmoticonNames, the same list the bar was built from, so the two must change
// together. An index outside the list sends nothing.
void QZ_VoiceViewController::sendEmojiBtnAction(int index)
{
    if (index < 0 || index >= mEmoticonNames.size())
        return;
    mBottomView->setEmoticonPanelOpen(false);
    QString name = mEmoticonNames.at(index);
    // Works on a copy, so the list keeps its file names: "smile.png" is sent as "smile". The cut
    // is by length and relies on a four-character ending.
    name.chop(4); // ".png"
    QZ_VoiceManagerment::shareInstance()->sendExpression(imeiOf(mDeviceDic_), name, QZ_SocketObject::getCurrentDate());
    showInFlight();
}

// Once the prompt's preference is set, the snapshot request goes out directly. Until then the hint
// is shown first, and its close signal sends the request.
void QZ_VoiceViewController::cameraAction()
{
    if (QZ_Preferences::standard().boolValue(QString::fromLatin1(QZ_TellCpatureView::kPromptKey))) {
        socketCallNotifyWatchCapture();
        return;
    }
    auto *hint = new QZ_TellCpatureView(window());
    connect(hint, &QZ_TellCpatureView::tellCpatureViewClose, this, &QZ_VoiceViewController::socketCallNotifyWatchCapture);
    hint->popShow();
}

void QZ_VoiceViewController::socketCallNotifyWatchCapture()
{
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    // The waiting prompt depends on the request having been packaged, so a failed call does not
    // leave the user waiting for a picture.
    if (QZ_SocketWatchDo::packageWatchDo_Capture(imeiOf(mDeviceDic_)))
        RVZPromptView::showInfo(QZ_Localizable::text("请稍候..."), Qt::black, this, true, 0);
}

void QZ_VoiceViewController::sendLocAction()
{
    // The state tells the picker to choose a place, where openPosition's counterpart is for
    // viewing one. This screen travels along as the delegate, and the choice comes back through
    // arrivalMarkLocationBackWithFormatAddressLatitudeLongitudeView.
    const QVariantMap args{{QStringLiteral("state"), kPickPositionState},
                           {QStringLiteral("tag"), 0},
                           {QString::fromLatin1(kArgument), QZ_ArrivalMarkLocationDelegate::argument(this)}};
    openPlacePicker(args);
}

void QZ_VoiceViewController::arrivalMarkLocationBackWithFormatAddressLatitudeLongitudeView(const QString &address,
                                                                                         double latitude, double longitude,
                                                                                         QWidget *)
{
    // Both coordinates at zero count as no choice. A single zero is accepted: latitude 0 with
    // longitude 32.5 is a real point on the equator.
    if (address.isEmpty() || (latitude == 0 && longitude == 0)) {
        QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text("请选择正确的位置"),
                                          {QZ_Localizable::text("确定")});
        return;
    }
    const QVariantMap position{{QStringLiteral("address"), address},
                               {QStringLiteral("lon"), longitude},
                               {QStringLiteral("lat"), latitude}};
    QZ_VoiceManagerment::shareInstance()->sendPosition(imeiOf(mDeviceDic_), position, QZ_SocketObject::getCurrentDate());
}

// First step of sending a photo: the sheet gives the index of the chosen source, takeOnePicture
// gets the picture from it, and sendPhoto scales, stores and sends the result.
void QZ_VoiceViewController::sendPicAction()
{
    QZ_PhotoPicking::showSourceSheet(this, [this](int index) { takeOnePicture(index); });
}

void QZ_VoiceViewController::takeOnePicture(int index)
{
    QZ_PhotoPicking::takePicture(index, this, [this](const QImage &picture) { sendPhoto(picture); });
}

void QZ_VoiceViewController::sendPhoto(const QImage &image)
{
    // 90 x 90 points at the screen's scale, transparent where the picture leaves room.
    const qreal scale = devicePixelRatioF();
    // At scale 2 the 90 points become 180 pixels. A fractional scale is rounded: 90 x 1.25 = 112.5
    // gives 113.
    const int side = qRound(kPhotoSide * scale);
    QImage drawn(side, side, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(drawn.rect(), image);
    painter.end();
    // A name of our own: the picked file's name and folder are never used.
    const QString fileName = QZ_SocketObject::getCurrentDate() + QStringLiteral(".png");
    const QString folder = QZ_GlobalData::shareQZData()->getLuvetraPhotoPath();
    if (!QDir().mkpath(folder))
        return;
    // The two strings are simply joined, so the folder path has to end with its separator.
    QSaveFile file(folder + fileName);
    // QSaveFile writes to a temporary file and puts it in place on commit. If opening, encoding or
    // committing fails, no partial picture is left under the name and no message is sent.
    if (!file.open(QIODevice::WriteOnly) || !drawn.save(&file, "PNG") || !file.commit())
        return;
    QZ_VoiceManagerment::shareInstance()->sendImage(imeiOf(mDeviceDic_), fileName, QZ_SocketObject::getCurrentDate());
}
